// Reading one HTTP/1.1 response: the head up to its empty line, then a body of Content-Length
// bytes, a chunked body, or (with neither) everything until the server closes. Reading stops as
// soon as the response is complete, so a server that keeps the connection alive does not hold
// the reader until its idle time-out. Zero bytes in the data are kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mail/transport.h"

namespace kitemail {

struct HttpHead {
  int status = -1;  // -1: no status line could be read
  std::optional<long long> content_length;
  bool chunked = false;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value (leading blanks and CR
                                                             // kept, as the value reader expects)
};

// The status is the three characters after the first space, read as a decimal number. Lines
// after the first are "name: value"; lines without ":" are skipped.
HttpHead ParseHttpHead(std::string_view head);

struct HttpResponse {
  HttpHead head;
  std::string head_text;  // up to and including the empty line
  std::string body;       // decoded from chunks when it came chunked
};

// Reads one response from `connection`. A response cut short by the server's close or a time-out
// keeps what arrived; with nothing at all the status is -1. Lengths the server announces bound
// nothing but the wait: the response is sized by the bytes that come, at most `max_bytes`.
HttpResponse ReadHttpResponse(Transport& connection, std::size_t max_bytes = 64u << 20);

// Decodes a chunked body; nullopt while it is incomplete.
std::optional<std::string> DecodeChunked(std::string_view body);

}  // namespace kitemail
