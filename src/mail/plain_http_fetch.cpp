#include "mail/plain_http_fetch.h"

#include "platform/tcp_socket.h"

namespace kitemail {
namespace {

struct Url {
  std::string host;
  int port = 80;
  std::string path;
};

std::optional<Url> ParseHttpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const std::size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  Url out;
  out.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  if (!authority.empty() && authority.front() == '[') {  // [IPv6]:port
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(authority.substr(1, close - 1));
    authority.remove_prefix(close + 1);
    if (!authority.empty() && authority.front() != ':') return std::nullopt;
  } else {
    const std::size_t colon = authority.find(':');
    out.host = std::string(authority.substr(0, colon));
    authority = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
  }
  if (!authority.empty()) {
    authority.remove_prefix(1);
    int port = 0;
    for (char c : authority) {
      if (c < '0' || c > '9' || port > 65535) return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port <= 0 || port > 65535) return std::nullopt;
    out.port = port;
  }
  if (out.host.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> FetchHttp(std::string_view url, const NetLimits& limits,
                                     std::optional<std::string_view> body,
                                     std::string_view content_type, std::size_t max_bytes) {
  const std::optional<Url> target = ParseHttpUrl(url);
  if (!target) return std::nullopt;
  TcpSocket socket(limits);
  if (!socket.Connect(target->host, target->port)) return std::nullopt;

  std::string request = (body ? "POST " : "GET ") + target->path +
                        " HTTP/1.0\r\nHost: " + target->host + "\r\nConnection: close\r\n";
  if (body) {
    request += "Content-Type: " + std::string(content_type) +
               "\r\nContent-Length: " + std::to_string(body->size()) + "\r\n";
  }
  request += "\r\n";
  if (body) request += *body;
  if (socket.Send(request.data(), request.size()) < 0) return std::nullopt;

  std::string response;
  char buffer[16384];
  for (;;) {
    const long n = socket.Receive(buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    response.append(buffer, static_cast<std::size_t>(n));
    if (response.size() > max_bytes + 65536) return std::nullopt;
  }
  const std::size_t head_end = response.find("\r\n\r\n");
  if (head_end == std::string::npos) return std::nullopt;
  // "HTTP/1.x 200 ..."
  const std::size_t space = response.find(' ');
  if (space == std::string::npos || response.compare(space + 1, 3, "200") != 0) return std::nullopt;
  std::string content = response.substr(head_end + 4);
  if (content.size() > max_bytes) return std::nullopt;
  return content;
}

}  // namespace kitemail
