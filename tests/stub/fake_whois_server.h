// A whois registry on loopback: answers each query with what the test's function returns, counts
// the queries, or never answers at all.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stub/loopback_listener.h"

namespace kitemail::test {

class FakeWhoisServer {
 public:
  using Answer = std::function<std::string(const std::string& query)>;
  // A server that holds every connection open without answering, when `answer` is null.
  explicit FakeWhoisServer(Answer answer, bool ipv6 = false);
  ~FakeWhoisServer();

  int port() const { return listener_.port(); }
  // "127.0.0.1:PORT", a line of the registry table.
  std::string host_line() const { return "127.0.0.1:" + std::to_string(port()); }
  std::vector<std::string> queries();

 private:
  void Serve();

  LoopbackListener listener_;
  Answer answer_;
  std::mutex mutex_;
  std::vector<std::string> queries_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kitemail::test
