#include "mail/plain_http_fetch.h"

#include "platform/host_port.h"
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
  const std::optional<HostPort> server = ParseHostPort(url.substr(0, slash), 80);
  if (!server) return std::nullopt;
  return Url{server->host, server->port,
             slash == std::string_view::npos ? "/" : std::string(url.substr(slash))};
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
