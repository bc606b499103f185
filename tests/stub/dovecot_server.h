// A private Dovecot POP3 server on loopback for end-to-end tests: configuration, passwords and
// Maildirs in a temporary folder, plain POP3 and implicit TLS listeners, stopped on destruction.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "stub/temp_folder.h"
#include "stub/test_ca.h"

namespace kitemail::test {

struct MailUser {
  std::string name;
  std::string password;
};

class DovecotServer {
 public:
  // `tls` (may be null) is the certificate of the implicit-TLS listener.
  DovecotServer(std::vector<MailUser> users, const IssuedCert* tls);
  ~DovecotServer();
  DovecotServer(const DovecotServer&) = delete;
  DovecotServer& operator=(const DovecotServer&) = delete;

  int pop3_port() const { return pop3_port_; }
  int pop3s_port() const { return pop3s_port_; }

  // Puts `message` (CR LF line ends) into the user's new mail, as a delivery agent would.
  void Deliver(const std::string& user, const std::string& message);
  // Delivers `count` small messages quickly (for large mailboxes).
  void DeliverMany(const std::string& user, int count);
  // Messages in the user's Maildir.
  int MessageCount(const std::string& user) const;
  std::string Log() const;

  // Whether this machine can run Dovecot at all (the package is installed).
  static bool Available();

 private:
  std::filesystem::path Maildir(const std::string& user) const;

  TempFolder folder_;
  int pop3_port_ = 0;
  int pop3s_port_ = 0;
  int delivered_ = 0;
};

}  // namespace kitemail::test
