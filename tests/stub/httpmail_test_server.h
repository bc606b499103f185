// An HTTPMail service on loopback for the tests, one connection per request. It challenges with
// Digest and checks what it receives: the response digest (recomputed), a rising nonce count,
// the cookie it set, the MOVE destination. What it finds wrong is collected in errors().
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stub/loopback_listener.h"

namespace kitemail::test {

struct TestMessage {
  std::string id;
  bool read = false;
  std::string content;  // the message as GET returns it
  int get_status = 200;
};

struct HttpMailServerOptions {
  std::string user = "taro@example.com";
  std::string password = "secret";
  std::string realm = "HTTPMail test";
  std::string algorithm = "MD5";  // as sent: "MD5", "md5-sess", "MD5-sess"
  bool quote_algorithm = true;
  std::string qop = "auth";
  std::string opaque = "0123opaque";
  bool redirect_first = false;  // the service path answers 302 to another path first
  // The deleted-items URL as a WebDAV collection, with a trailing "/"; the server does not merge
  // the slashes of a MOVE destination either way.
  bool deleted_items_slash = false;
  std::vector<TestMessage> inbox;
};

class HttpMailTestServer {
 public:
  struct Request {
    std::string method, path, head;
  };

  explicit HttpMailTestServer(HttpMailServerOptions options);
  ~HttpMailTestServer();

  int port() const { return listener_.port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  // The account's server text: host and service path.
  std::string ServerText() const;

  // The next request that carries the current nonce is refused with a new one.
  void ExpireNonce();
  void SetInbox(std::vector<TestMessage> inbox);
  void SetPassword(std::string password);

  std::vector<Request> requests();
  std::vector<std::string> moved();  // ids moved to the deleted-items folder
  std::vector<std::string> errors();

 private:
  void Serve();
  void Handle(int fd);
  std::string Answer(const Request& request, const std::string& body);
  bool Authorized(const Request& request, std::string& why);
  std::string Challenge(bool stale);
  std::string Listing();

  HttpMailServerOptions options_;
  LoopbackListener listener_;
  std::mutex mutex_;
  std::string nonce_;
  int nonce_serial_ = 0;
  long last_nc_ = 0;
  bool redirected_ = false;
  bool cookie_set_ = false;
  std::vector<Request> requests_;
  std::vector<std::string> moved_;
  std::vector<std::string> errors_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kitemail::test
