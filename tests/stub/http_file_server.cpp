/*
 * Runs one HTTP server thread on a loopback listener. Each connection is read until its head and
 * announced body have arrived. It is then answered with a copy of body_ over HTTP/1.0 and closed.
 * set_body may swap the body from the test thread at any time; the mutex makes each reply carry
 * one whole body.
 */
#include "stub/http_file_server.h"

#include <sys/socket.h>
#include <unistd.h>

namespace kitemail::test {

HttpFileServer::HttpFileServer(std::string body)
    : body_(std::move(body)), thread_([this] { Serve(); }) {}

HttpFileServer::~HttpFileServer() {
  stop_ = true;
  thread_.join();
}

void HttpFileServer::set_body(std::string body) {
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
}

std::string HttpFileServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void HttpFileServer::Serve() {
  while (!stop_) {
    const int fd = listener_.Accept(50);
    if (fd < 0) continue;
    // Read the head, and a body of the length it announces (OCSP requests are POSTed).
    std::string request;
    char buffer[4096];
    std::size_t head_end = std::string::npos;
    std::size_t wanted = 0;
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
      if (head_end == std::string::npos &&
          (head_end = request.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t at = request.find("Content-Length: ");
        // stoul reads the digits after the header name and stops at the line end. The search is
        // case-sensitive, and without the header the expected body length is zero.
        wanted = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
      }
      if (head_end != std::string::npos && request.size() >= head_end + 4 + wanted) break;
    }
    std::string body;
    {
      std::lock_guard lock(mutex_);
      body = body_;
    }
    ++requests_;
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(fd);
  }
}

}  // namespace kitemail::test
