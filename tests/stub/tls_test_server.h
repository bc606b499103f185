// A TLS server on loopback, in this process, that runs a session function on each connection
// it accepts: for the channel's certificate checks and its record handling.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "stub/loopback_listener.h"
#include "stub/test_ca.h"

namespace kitemail::test {

class TlsTestServer {
 public:
  using Session = std::function<void(SSL* ssl, int fd)>;

  // `stapled_ocsp`: a DER OCSP answer to staple to every handshake, or empty.
  TlsTestServer(const IssuedCert& cert, Session session, std::string stapled_ocsp = {});
  ~TlsTestServer();

  int port() const { return listener_.port(); }

  // Session helpers. Write sends one record; WriteTogether puts several records into one TCP
  // segment.
  static void Write(SSL* ssl, const std::string& text);
  static void WriteTogether(SSL* ssl, int fd, const std::vector<std::string>& records);

 private:
  void Serve();

  LoopbackListener listener_;
  SSL_CTX* context_ = nullptr;
  Session session_;
  std::string stapled_ocsp_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kitemail::test
