/*
 * Adapts the two socket kinds to Transport, and MakeSocketTransport chooses between them.
 * PlainTransport passes calls straight to a TcpSocket. SslTransport turns CSslSocket's int results
 * into Transport's rule: a count, 0 for closed, -1 for failure. Both remember whether Connect
 * succeeded, so that a failure reason can name the phase it happened in.
 */
#include "mail/socket_transports.h"

#include <climits>

#include "mail/net_failure.h"
#include "mail/ssl_socket.h"
#include "platform/tcp_socket.h"

namespace kitemail {
namespace {

class PlainTransport final : public Transport {
 public:
  explicit PlainTransport(const NetLimits& limits) : socket_(limits) {}
  bool Connect(std::string_view host, int port) override {
    connected_ = socket_.Connect(host, port);
    return connected_;
  }
  long Send(std::string_view bytes) override { return socket_.Send(bytes.data(), bytes.size()); }
  long Receive(char* buffer, std::size_t length) override {
    return socket_.Receive(buffer, length);
  }
  void Close() override {
    socket_.ShutdownSend();
    socket_.Close();
  }
  int last_error() const override { return socket_.last_error(); }
  std::string failure_reason() const override {
    // NetFailureReason turns the socket's errno into a reason, and connected_ tells it whether the
    // failure came while connecting or afterwards.
    return NetFailureReason(socket_.last_error(),
                            connected_ ? NetPhase::kExchange : NetPhase::kConnect,
                            socket_.limits());
  }

 private:
  TcpSocket socket_;
  bool connected_ = false;
};

class SslTransport final : public Transport {
 public:
  explicit SslTransport(const NetLimits& limits) : socket_(limits) {}
  bool Connect(std::string_view host, int port) override {
    connected_ = socket_.Create() != 0 && socket_.Connect(host, port) == 1;
    return connected_;
  }
  long Send(std::string_view bytes) override {
    if (bytes.size() > INT_MAX) return -1;
    const int n = socket_.Send(bytes.data(), static_cast<int>(bytes.size()));
    // Any result other than the full count becomes -1, since Transport promises all the bytes or a
    // failure. This includes the 0 that a channel which is not secure returns.
    return n == static_cast<int>(bytes.size()) ? n : -1;
  }
  long Receive(char* buffer, std::size_t length) override {
    const int n = socket_.Receive(buffer, static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
    if (n > 0) return n;
    // CSslSocket::Receive also returns 0 on failure, so its last error decides. The server's
    // closing alert means closed (0), and anything else is a failure (-1).
    return socket_.GetLastError() == kSslContextExpired ? 0 : -1;
  }
  void Close() override { socket_.Close(); }
  int last_error() const override { return socket_.socket_error(); }
  std::string failure_reason() const override {
    // TLS-specific codes get their own text. A socket failure, or no TLS error at all, falls back
    // to the errno-based reason.
    if (socket_.GetLastError() != kSslSocketError && socket_.GetLastError() != kSslOk) {
      return SslErrorText(socket_.GetLastError());
    }
    return NetFailureReason(socket_.socket_error(),
                            connected_ ? NetPhase::kExchange : NetPhase::kConnect,
                            socket_.limits());
  }

 private:
  CSslSocket socket_;
  bool connected_ = false;
};

}  // namespace

std::unique_ptr<Transport> MakeSocketTransport(bool ssl, const NetLimits& limits) {
  if (ssl) return std::make_unique<SslTransport>(limits);
  return std::make_unique<PlainTransport>(limits);
}

}  // namespace kitemail
