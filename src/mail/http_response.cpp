#include "mail/http_response.h"

#include "text/cp932.h"

namespace kitemail {
namespace {

std::optional<long long> ReadLength(std::string_view value) {
  value = TrimLeft(value);
  long long n = 0;
  bool any = false;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    any = true;
    if (n > (1LL << 40)) return std::nullopt;  // absurd: treat as absent
    n = n * 10 + (c - '0');
  }
  if (!any) return std::nullopt;
  return n;
}

}  // namespace

HttpHead ParseHttpHead(std::string_view head) {
  HttpHead result;
  const std::size_t space = head.find(' ');
  if (space == std::string_view::npos) return result;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4 && i < head.size(); ++i) {
    if (head[i] < '0' || head[i] > '9') break;
    status = status * 10 + (head[i] - '0');
  }
  result.status = status;

  std::size_t pos = head.find('\n');
  while (pos != std::string_view::npos && pos + 1 < head.size()) {
    const std::size_t next = head.find('\n', pos + 1);
    const std::string_view line =
        head.substr(pos + 1, (next == std::string_view::npos ? head.size() : next) - pos - 1);
    pos = next;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 1);
    result.headers.emplace_back(name, value);
    if (EqualsNoCase(name, "Content-Length")) {
      result.content_length = ReadLength(value);
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
      result.chunked = ContainsNoCase(value, "CHUNKED");
    }
  }
  return result;
}

std::optional<std::string> DecodeChunked(std::string_view body) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t line_end = body.find("\r\n", pos);
    if (line_end == std::string_view::npos) return std::nullopt;
    std::size_t size = 0;
    std::size_t i = pos;
    for (; i < line_end; ++i) {
      const char c = body[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) break;                                     // chunk extensions follow
      if (size > (std::size_t{1} << 40)) return std::string();  // absurd: give up
      size = size * 16 + static_cast<std::size_t>(digit);
    }
    if (i == pos) return std::string();  // no size: malformed, nothing usable
    pos = line_end + 2;
    if (size == 0) return out;  // trailers, if any, are not needed
    if (body.size() < pos + size + 2) return std::nullopt;
    out.append(body.substr(pos, size));
    pos += size + 2;
  }
}

HttpResponse ReadHttpResponse(Transport& connection, std::size_t max_bytes) {
  HttpResponse response;
  std::string data;
  std::size_t head_end = std::string::npos;
  char buffer[16384];

  auto complete = [&]() -> bool {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end == std::string::npos) return false;
      response.head_text = data.substr(0, head_end + 4);
      response.head = ParseHttpHead(response.head_text);
    }
    const std::string_view body = std::string_view(data).substr(head_end + 4);
    if (response.head.chunked) return DecodeChunked(body).has_value();
    if (response.head.content_length) {
      return body.size() >= static_cast<std::size_t>(*response.head.content_length);
    }
    // 1xx, 204 and 304 carry no body; anything else without a length runs to the close.
    const int s = response.head.status;
    return (s >= 100 && s < 200) || s == 204 || s == 304;
  };

  while (!complete()) {
    const long n = connection.Receive(buffer, sizeof buffer);
    if (n <= 0) break;  // closed, failed or timed out: what arrived is used
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > max_bytes) break;
  }

  if (head_end == std::string::npos) {
    // No empty line: the whole reply is the head.
    response.head_text = data;
    response.head = ParseHttpHead(data);
    return response;
  }
  std::string_view body = std::string_view(data).substr(head_end + 4);
  if (response.head.chunked) {
    response.body = DecodeChunked(body).value_or(std::string(body));
  } else {
    if (response.head.content_length &&
        body.size() > static_cast<std::size_t>(*response.head.content_length)) {
      body = body.substr(0, static_cast<std::size_t>(*response.head.content_length));
    }
    response.body = std::string(body);
  }
  return response;
}

}  // namespace kitemail
