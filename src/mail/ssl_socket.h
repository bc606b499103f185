// A client socket that carries its data through TLS, used by the POP3 client exactly like a
// plain socket. It checks the server's certificate in a fixed order: present, within its
// validity period, a server name to check against, a chain to a trusted root, the name, and
// revocation. Trusted roots are the system's (OpenSSL's default paths, which honour
// SSL_CERT_FILE and SSL_CERT_DIR).
#pragma once

#include <openssl/ssl.h>

#include <string>
#include <string_view>

#include "mail/ssl_errors.h"
#include "platform/net_limits.h"
#include "platform/tcp_socket.h"

namespace kitemail {

class CSslSocket {
 public:
  explicit CSslSocket(NetLimits limits);
  ~CSslSocket();
  CSslSocket(const CSslSocket&) = delete;
  CSslSocket& operator=(const CSslSocket&) = delete;

  // Sets up the TLS library for this socket. Nonzero on success.
  int Create();
  // Connects, performs the handshake and checks the certificate. 1 when the secure channel
  // stands, else 0 with the reason in GetLastError().
  int Connect(std::string_view host, int port);
  // The caller's length when all was sent, -1 on a socket failure, 0 when not connected.
  int Send(const void* data, int length);
  // Plaintext bytes placed in `buffer`: what is already decrypted, or what the next records
  // bring; several records that arrived together come back in one call. 0 when nothing came:
  // the server closed, sent its closing alert, or an error or time-out occurred.
  int Receive(void* buffer, int length);
  // Sends the closing alert and closes the connection.
  void Close();

  unsigned long GetLastError() const { return last_error_; }
  // errno of the connection's last failure (ECANCELED: the checks were asked to stop).
  int socket_error() const { return socket_.last_error(); }
  const NetLimits& limits() const { return limits_; }

 private:
  SslError Handshake(std::string_view host);
  SslError CheckCertificate(std::string_view host);
  void Release();

  NetLimits limits_;
  TcpSocket socket_;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  bool secure_ = false;
  unsigned long last_error_ = kSslOk;
};

}  // namespace kitemail
