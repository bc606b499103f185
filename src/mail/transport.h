// A byte stream to a mail server, plain or over TLS. The POP3 client depends only on this, so
// tests can play a server's side byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kitemail {

class Transport {
 public:
  virtual ~Transport() = default;
  virtual bool Connect(std::string_view host, int port) = 0;
  // Sends all of `bytes`; the count sent, or -1 on failure or time-out.
  virtual long Send(std::string_view bytes) = 0;
  // At most `length` bytes: the count (> 0), 0 when the server closed, -1 on failure or
  // time-out.
  virtual long Receive(char* buffer, std::size_t length) = 0;
  // Ends the connection in an orderly way (for TLS, with the closing alert).
  virtual void Close() = 0;

  // The errno value of the last failure, 0 when none is known. ECANCELED means the program asked
  // the checks to stop: that is no failure of the server.
  virtual int last_error() const { return 0; }
  // A short reason for the last failure a person can act on ("connection refused", "certificate
  // expired", "no answer within 60 s"); empty when none is known.
  virtual std::string failure_reason() const { return {}; }
};

}  // namespace kitemail
