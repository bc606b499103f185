/*
 * Serves TLS on a loopback listener from a background thread. Each accepted connection gets 5 s
 * socket time limits, a handshake with the given certificate, and then the session function before
 * it is closed. The destructor sets stop_, which the loop checks after each 50 ms accept wait. An
 * optional OCSP answer is stapled to every handshake through a status callback.
 */
#include "stub/tls_test_server.h"

#include <openssl/err.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kitemail::test {
namespace {

int StapleCallback(SSL* ssl, void* arg) {
  const auto* der = static_cast<const std::string*>(arg);
  // With an empty answer nothing is stapled.
  if (der->empty()) return SSL_TLSEXT_ERR_NOACK;
  // OpenSSL takes ownership of the stapled buffer and frees it, so each handshake gets a fresh
  // copy from OPENSSL_malloc.
  auto* copy = static_cast<unsigned char*>(OPENSSL_malloc(der->size()));
  std::memcpy(copy, der->data(), der->size());
  SSL_set_tlsext_status_ocsp_resp(ssl, copy, static_cast<long>(der->size()));
  return SSL_TLSEXT_ERR_OK;
}

}  // namespace

TlsTestServer::TlsTestServer(const IssuedCert& cert, Session session, std::string stapled_ocsp)
    : session_(std::move(session)), stapled_ocsp_(std::move(stapled_ocsp)) {
  context_ = SSL_CTX_new(TLS_server_method());
  if (SSL_CTX_use_certificate_chain_file(context_, cert.cert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context_, cert.key.c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("test server cannot load its certificate");
  }
  SSL_CTX_set_tlsext_status_cb(context_, StapleCallback);
  // The callback reads stapled_ocsp_ through this pointer, so that member must live as long as
  // context_.
  SSL_CTX_set_tlsext_status_arg(context_, &stapled_ocsp_);
  // The thread starts last, so context_ is fully set up before any handshake.
  thread_ = std::thread([this] { Serve(); });
}

TlsTestServer::~TlsTestServer() {
  stop_ = true;
  thread_.join();
  SSL_CTX_free(context_);
}

void TlsTestServer::Serve() {
  while (!stop_) {
    const int fd = listener_.Accept(50);
    if (fd < 0) continue;
    // The time limits stop a stalled client from blocking the loop, and with it the destructor's
    // join, for more than about 5 s per call.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) session_(ssl, fd);
    SSL_free(ssl);
    ::close(fd);
  }
}

void TlsTestServer::Write(SSL* ssl, const std::string& text) {
  SSL_write(ssl, text.data(), static_cast<int>(text.size()));
}

void TlsTestServer::WriteTogether(SSL* ssl, int fd, const std::vector<std::string>& records) {
  BIO* memory = BIO_new(BIO_s_mem());
  BIO* socket_bio = SSL_get_wbio(ssl);
  // The extra reference keeps the socket BIO alive while set0_wbio releases the SSL's own
  // reference to it; restoring it later hands that reference back.
  BIO_up_ref(socket_bio);
  SSL_set0_wbio(ssl, memory);
  for (const std::string& record : records) Write(ssl, record);
  char* bytes = nullptr;
  const long length = BIO_get_mem_data(memory, &bytes);
  ::send(fd, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
  SSL_set0_wbio(ssl, socket_bio);
}

}  // namespace kitemail::test
