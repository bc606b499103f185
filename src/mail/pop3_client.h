// A POP3 client (RFC 1939) for one mailbox check: log in with USER/PASS or APOP, over a plain
// connection or TLS, then STAT, UIDL, TOP, DELE, LIST, RETR and QUIT.
//
// A multi-line reply comes back from Get as one captured text in which every line ends with a
// single CR and no LF occurs (a bare LF vanishes); an empty line shows as two CRs. The mailbox
// check and the junk rules read this form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "mail/transport.h"
#include "mail/uidl_listing.h"
#include "platform/net_limits.h"

namespace kitemail {

// What Get returns when the command failed.
inline constexpr char kErrorText[] = "Error";

class Pop3Client {
 public:
  enum GetKind { kRetr = 0, kTop = 1, kList = 2, kUidl = 3 };

  // `login_method` is the account's server type: 0 USER/PASS, 2 APOP; any other sends no login
  // command. Over TLS the login is always USER/PASS.
  Pop3Client(int login_method, bool ssl, std::unique_ptr<Transport> transport);
  Pop3Client(int login_method, bool ssl, const NetLimits& limits);
  // Says QUIT when still logged in on an open connection.
  ~Pop3Client();
  Pop3Client(const Pop3Client&) = delete;
  Pop3Client& operator=(const Pop3Client&) = delete;

  // Over TLS, port 110 means 443.
  bool Login(std::string_view user, std::string_view password, std::string_view server, int port);
  bool Stat();
  bool Dele(int n);
  bool Retr(int n);
  bool List();
  bool Uidl();
  // UIDL with the listing handed to `ids` line by line instead of captured whole.
  bool Uidl(UidlListingParser& ids);
  bool Top(int n, int lines);
  bool Quit();
  // Runs RETR, TOP, LIST or UIDL (kinds 0-3) and returns its captured text, or "Error".
  std::string Get(int kind, int n = 0, int lines = 0);

  int GetMessageCount() const { return message_count_; }
  int mailbox_size() const { return mailbox_size_; }
  const std::string& last_error() const { return last_error_; }
  // Why the last operation failed, in words a person can act on ("login refused", "no answer
  // within 60 s", "certificate expired").
  const std::string& failure_reason() const { return failure_reason_; }
  // Whether the last failure came from the program's request to stop the checks.
  bool stopped() const;
  const std::string& timestamp() const { return timestamp_; }
  bool logged_in() const { return logged_in_; }

 private:
  enum class Reply { kGreeting, kUser, kPass, kQuit, kDele, kStat, kList, kUidl, kRetr, kTop };

  // One kind of reply: the last-error text and the reason of a "-ERR", and how a positive reply
  // is read.
  struct ReplyKind {
    const char* refused_text;  // null: the last-error text stays as it was
    const char* refused_reason;
    bool (Pop3Client::*read)(const std::string& status);
  };
  static const ReplyKind& KindOf(Reply kind);

  bool Command(std::string_view line, Reply kind);
  bool ReadReply(Reply kind);
  bool ReadLine(std::string& line);
  // Hands each line of a multi-line reply, in captured form, to `sink`.
  bool CaptureBody(const std::function<void(std::string_view)>& sink);
  bool CaptureBody(std::string& capture);
  bool CaptureAfterStatus(const std::string& status, std::string& capture);
  bool NothingMore(const std::string& status);
  bool TakeTimestamp(const std::string& status);
  bool ReadStat(const std::string& status);
  bool CaptureList(const std::string& status);
  bool CaptureTop(const std::string& status);
  bool CaptureRetr(const std::string& status);
  bool CaptureUidl(const std::string& status);
  void Fail(std::string_view text, std::string_view reason);

  int login_method_;
  bool ssl_;
  std::unique_ptr<Transport> transport_;
  bool connected_ = false;
  bool logged_in_ = false;
  int message_count_ = 0;
  int mailbox_size_ = 0;
  std::string timestamp_;
  std::string last_error_;
  std::string failure_reason_;
  std::string list_capture_;     // LIST and UIDL
  std::string message_capture_;  // RETR and TOP
  std::string input_;            // received, not yet consumed
  std::size_t input_pos_ = 0;
  UidlListingParser* uidl_sink_ = nullptr;  // set while Uidl(ids) reads its reply
};

}  // namespace kitemail
