// A loopback HTTP server that answers every request with one body (a CRL, an OCSP answer) and
// counts the requests it served.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "stub/loopback_listener.h"

namespace kitemail::test {

class HttpFileServer {
 public:
  explicit HttpFileServer(std::string body = {});
  ~HttpFileServer();

  void set_body(std::string body);
  int port() const { return listener_.port(); }
  std::string url(const std::string& path) const;
  int requests() const { return requests_; }

 private:
  void Serve();

  LoopbackListener listener_;
  std::mutex mutex_;
  std::string body_;
  std::atomic<int> requests_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kitemail::test
