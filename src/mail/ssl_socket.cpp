/*
 * Carries a TcpSocket through an OpenSSL client session. Connect creates the context if needed,
 * then runs Handshake and then CheckCertificate, and marks the channel secure only when both pass.
 * Send and Receive refuse a channel that is not secure, and they turn the library's want-read and
 * want-write answers into waits bounded by io_ms. Each failure is stored as an SslError for
 * GetLastError.
 */
#include "mail/ssl_socket.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include "mail/revocation_check.h"

namespace kitemail {
namespace {

bool IsIpAddress(const std::string& host) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

CSslSocket::CSslSocket(NetLimits limits) : limits_(limits), socket_(limits) {}

CSslSocket::~CSslSocket() {
  Release();
}

void CSslSocket::Release() {
  if (ssl_ != nullptr) SSL_free(ssl_);
  if (context_ != nullptr) SSL_CTX_free(context_);
  ssl_ = nullptr;
  context_ = nullptr;
  secure_ = false;
  socket_.Close();
}

int CSslSocket::Create() {
  // Create starts from nothing, so calling it again drops any earlier session and connection.
  Release();
  IgnoreBrokenPipeSignals();
  context_ = SSL_CTX_new(TLS_client_method());
  if (context_ == nullptr) {
    last_error_ = kSslLibraryError;
    return 0;
  }
  // The certificate is checked after the handshake, by the rules of CheckCertificate; the
  // library's own verdict would not tell an expired certificate from a wrong name.
  SSL_CTX_set_verify(context_, SSL_VERIFY_NONE, nullptr);
  if (SSL_CTX_set_default_verify_paths(context_) != 1) {
    last_error_ = kSslLibraryError;
    return 0;
  }
  return 1;
}

int CSslSocket::Connect(std::string_view host, int port) {
  secure_ = false;
  if (context_ == nullptr && Create() == 0) return 0;
  if (!socket_.Connect(host, port)) {
    last_error_ = kSslSocketError;
    return 0;
  }
  ssl_ = SSL_new(context_);
  if (ssl_ == nullptr || SSL_set_fd(ssl_, socket_.fd()) != 1) {
    last_error_ = kSslLibraryError;
    socket_.Close();
    return 0;
  }
  SslError result = Handshake(host);
  if (result == kSslOk) result = CheckCertificate(host);
  if (result != kSslOk) {
    last_error_ = result;
    SSL_free(ssl_);
    ssl_ = nullptr;
    socket_.Close();
    return 0;
  }
  secure_ = true;
  last_error_ = kSslOk;
  return 1;
}

SslError CSslSocket::Handshake(std::string_view host) {
  const std::string name(host);
  // Server name indication is sent only for a host name, never for an empty host or an address
  // literal.
  if (!name.empty() && !IsIpAddress(name)) SSL_set_tlsext_host_name(ssl_, name.c_str());
  SSL_set_tlsext_status_type(ssl_, TLSEXT_STATUSTYPE_ocsp);  // ask for a stapled OCSP answer
  for (;;) {
    // Empties the library's error queue so that SSL_get_error and ERR_peek_error below judge only
    // this attempt.
    ERR_clear_error();
    const int r = SSL_connect(ssl_);
    if (r == 1) return kSslOk;
    const int error = SSL_get_error(ssl_, r);
    if (error == SSL_ERROR_WANT_READ) {
      // The handshake needs more data from the server. Each wait is bounded by io_ms, and a
      // time-out ends the handshake as a socket error.
      if (!socket_.WaitReadable(limits_.io_ms)) return kSslSocketError;
    } else if (error == SSL_ERROR_WANT_WRITE) {
      if (!socket_.WaitWritable(limits_.io_ms)) return kSslSocketError;
    } else if (error == SSL_ERROR_ZERO_RETURN || error == SSL_ERROR_SYSCALL ||
               ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
      // A clean close, a system-call failure or an unexpected end of data during the handshake all
      // count as the server closing.
      return kSslServerClosedDuringHandshake;
    } else {
      return kSslHandshakeFailed;
    }
  }
}

SslError CSslSocket::CheckCertificate(std::string_view host) {
  X509* cert = SSL_get0_peer_certificate(ssl_);
  if (cert == nullptr) return kSslWrongPrincipal;
  // X509_cmp_current_time gives 0 on error, so an unreadable time counts as outside the validity
  // period, just as a start not yet reached or an end already passed does.
  if (X509_cmp_current_time(X509_get0_notBefore(cert)) >= 0 ||
      X509_cmp_current_time(X509_get0_notAfter(cert)) <= 0) {
    return kSslCertExpired;
  }
  // With no host there is no name to match, so the certificate is refused before the chain is
  // built.
  if (host.empty()) return kSslWrongPrincipal;

  X509_STORE* trusted = SSL_CTX_get_cert_store(context_);
  X509_STORE_CTX* verify = X509_STORE_CTX_new();
  if (verify == nullptr) return kSslOutOfMemory;
  STACK_OF(X509)* chain = nullptr;
  SslError result = kSslOk;
  if (X509_STORE_CTX_init(verify, trusted, cert, SSL_get_peer_cert_chain(ssl_)) != 1) {
    result = kSslLibraryError;
  } else {
    // Verifies with the server-purpose defaults. An expired or not-yet-valid link in the chain is
    // reported as expired, and any other verify error as untrusted.
    X509_STORE_CTX_set_default(verify, "ssl_server");
    if (X509_verify_cert(verify) != 1) {
      const int reason = X509_STORE_CTX_get_error(verify);
      result = reason == X509_V_ERR_CERT_HAS_EXPIRED || reason == X509_V_ERR_CERT_NOT_YET_VALID
                   ? kSslCertExpired
                   : kSslUntrustedChain;
    } else {
      // get1 returns a chain that this function owns. It is kept for the revocation check and
      // freed at the end.
      chain = X509_STORE_CTX_get1_chain(verify);
    }
  }
  X509_STORE_CTX_free(verify);

  if (result == kSslOk) {
    const std::string name(host);
    const bool matches = IsIpAddress(name)
                             ? X509_check_ip_asc(cert, name.c_str(), 0) == 1
                             : X509_check_host(cert, name.data(), name.size(), 0, nullptr) == 1;
    if (!matches) result = kSslWrongPrincipal;
  }
  if (result == kSslOk) {
    const unsigned char* stapled = nullptr;
    // The OCSP answer that the server stapled on request during the handshake is passed on with
    // its length, and the revocation verdict becomes the result.
    const long stapled_length = SSL_get_tlsext_status_ocsp_resp(ssl_, &stapled);
    result = CheckRevocation(chain, trusted, stapled, stapled_length, limits_);
  }
  if (chain != nullptr) sk_X509_pop_free(chain, X509_free);
  return result;
}

int CSslSocket::Send(const void* data, int length) {
  if (!secure_ || length < 0) return 0;
  const auto* p = static_cast<const char*>(data);
  int sent = 0;
  while (sent < length) {
    ERR_clear_error();
    std::size_t written = 0;
    if (SSL_write_ex(ssl_, p + sent, static_cast<std::size_t>(length - sent), &written) == 1) {
      sent += static_cast<int>(written);
      continue;
    }
    const int error = SSL_get_error(ssl_, 0);
    if (error == SSL_ERROR_WANT_WRITE && socket_.WaitWritable(limits_.io_ms)) continue;
    // The library may need to read before it can write, so that is waited for as well. A time-out
    // on either wait gives -1.
    if (error == SSL_ERROR_WANT_READ && socket_.WaitReadable(limits_.io_ms)) continue;
    last_error_ = kSslSocketError;
    return -1;
  }
  return length;
}

int CSslSocket::Receive(void* buffer, int length) {
  if (!secure_ || length <= 0) return 0;
  auto* out = static_cast<char*>(buffer);
  int total = 0;
  while (total < length) {
    ERR_clear_error();
    std::size_t got = 0;
    if (SSL_read_ex(ssl_, out + total, static_cast<std::size_t>(length - total), &got) == 1) {
      total += static_cast<int>(got);
      continue;  // more records may have arrived with this one
    }
    const int error = SSL_get_error(ssl_, 0);
    if (error == SSL_ERROR_WANT_READ) {
      // Example: asked for 4096 bytes, a first read gives 1000 and the next finds nothing
      // decrypted yet, so 1000 is returned without waiting.
      if (total > 0) break;  // give what we have rather than wait for more
      if (socket_.WaitReadable(limits_.io_ms)) continue;
      last_error_ = kSslSocketError;
    } else if (error == SSL_ERROR_WANT_WRITE) {
      if (socket_.WaitWritable(limits_.io_ms)) continue;
      last_error_ = kSslSocketError;
    } else if (error == SSL_ERROR_ZERO_RETURN) {
      // SslTransport::Receive turns this code into 0, which it reports as an orderly close rather
      // than a failure.
      last_error_ = kSslContextExpired;
    } else {
      last_error_ = kSslSocketError;
    }
    break;
  }
  return total;
}

void CSslSocket::Close() {
  // secure_ is cleared first so that Send and Receive refuse the channel at once. The closing
  // alert is attempted only on a channel that finished its handshake.
  if (ssl_ != nullptr && secure_) {
    secure_ = false;
    ERR_clear_error();
    SSL_shutdown(ssl_);  // one attempt at the closing alert; the answer is not awaited
  }
  if (ssl_ != nullptr) {
    SSL_free(ssl_);
    ssl_ = nullptr;
  }
  // The context is kept for a later Connect, and the destructor frees it through Release.
  socket_.Close();
}

}  // namespace kitemail
