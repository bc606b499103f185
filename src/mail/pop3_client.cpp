#include "mail/pop3_client.h"

#include <cerrno>
#include <climits>

#include "mail/md5.h"
#include "mail/socket_transports.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

constexpr std::size_t kReceiveChunk = 8192;
// A server that never ends a line, or a reply, must not exhaust memory.
constexpr std::size_t kMaxLine = 1 << 20;
constexpr std::size_t kMaxReply = 256u << 20;
// Request lines are at most this long, terminator included (RFC 1939 allows far less).
constexpr std::size_t kMaxRequest = 511;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool HasLineBreakOrZero(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// One reply line in the captured form: CR LF becomes CR, a bare LF vanishes.
std::string_view Captured(std::string_view line) {
  return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

void AppendCaptured(std::string& capture, std::string_view line) {
  capture.append(Captured(line));
}

// "%d" reading from the first space or tab on, as the STAT reply is read.
int NumberAfter(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[i]))) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
  }
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

Pop3Client::Pop3Client(int login_method, bool ssl, std::unique_ptr<Transport> transport)
    : login_method_(login_method), ssl_(ssl), transport_(std::move(transport)) {}

Pop3Client::Pop3Client(int login_method, bool ssl, const NetLimits& limits)
    : Pop3Client(login_method, ssl, MakeSocketTransport(ssl, limits)) {}

Pop3Client::~Pop3Client() {
  if (logged_in_ && connected_) Quit();
  if (connected_) transport_->Close();
}

bool Pop3Client::Login(std::string_view user, std::string_view password, std::string_view server,
                       int port) {
  if (ssl_ && port == 110) port = 443;
  timestamp_.clear();
  // A line break inside the user name or password would smuggle commands onto the wire.
  if (HasLineBreakOrZero(user) || user.size() > kMaxRequest - 7) {
    Fail("Bad User Name", "user name unusable");
    return false;
  }
  if (HasLineBreakOrZero(password) || password.size() > kMaxRequest - 7) {
    Fail("Bad Password Name", "password unusable");
    return false;
  }
  if (!transport_->Connect(server, port)) {
    Fail("Server cannot be connected", transport_->failure_reason());
    return false;
  }
  connected_ = true;
  if (!ReadReply(Reply::kGreeting)) return false;

  const int method = ssl_ ? 0 : login_method_;
  if (method == 0) {
    if (!Command("USER " + std::string(user) + "\r\n", Reply::kUser)) return false;
    if (!Command("PASS " + std::string(password) + "\r\n", Reply::kPass)) return false;
  } else if (method == 2) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, timestamp_);
    Md5Update(context, password);
    const std::string digest = Md5ToHex(Md5Final(context));
    if (!Command("APOP " + std::string(user) + " " + digest + "\r\n", Reply::kPass)) return false;
  }
  logged_in_ = true;
  return true;
}

bool Pop3Client::Stat() {
  return Command("STAT \r\n", Reply::kStat);
}

bool Pop3Client::Dele(int n) {
  return Command("DELE " + std::to_string(n) + "\r\n", Reply::kDele);
}

bool Pop3Client::Retr(int n) {
  return Command("RETR " + std::to_string(n) + "\r\n", Reply::kRetr);
}

bool Pop3Client::List() {
  return Command("LIST\r\n", Reply::kList);
}

bool Pop3Client::Uidl() {
  return Command("UIDL\r\n", Reply::kUidl);
}

bool Pop3Client::Uidl(UidlListingParser& ids) {
  uidl_sink_ = &ids;
  const bool ok = Command("UIDL\r\n", Reply::kUidl);
  uidl_sink_ = nullptr;
  return ok;
}

bool Pop3Client::Top(int n, int lines) {
  return Command("TOP " + std::to_string(n) + " " + std::to_string(lines) + "\r\n", Reply::kTop);
}

bool Pop3Client::Quit() {
  if (!connected_) return false;
  if (!Command("QUIT\r\n", Reply::kQuit)) return false;
  transport_->Close();
  connected_ = false;
  return true;
}

std::string Pop3Client::Get(int kind, int n, int lines) {
  bool ok = false;
  switch (kind) {
    case kRetr:
      ok = Retr(n);
      break;
    case kTop:
      ok = Top(n, lines);
      break;
    case kList:
      ok = List();
      break;
    case kUidl:
      ok = Uidl();
      break;
    default:
      return kErrorText;
  }
  if (!ok) return kErrorText;
  return kind == kRetr || kind == kTop ? message_capture_ : list_capture_;
}

bool Pop3Client::Command(std::string_view line, Reply kind) {
  if (!connected_ || transport_->Send(line) < 0) {
    Fail("Error reading from socket!", transport_->failure_reason());
    return false;
  }
  return ReadReply(kind);
}

void Pop3Client::Fail(std::string_view text, std::string_view reason) {
  last_error_ = text;
  failure_reason_ = reason;
}

bool Pop3Client::stopped() const {
  return transport_->last_error() == ECANCELED;
}

// Reads one line, LF included, however the server's segments fall. False when the connection
// closed or failed before a whole line came; failure_reason() then says which.
bool Pop3Client::ReadLine(std::string& line) {
  std::size_t scanned = input_pos_;
  for (;;) {
    const std::size_t lf = input_.find('\n', scanned);
    if (lf != std::string::npos) {
      line.assign(input_, input_pos_, lf + 1 - input_pos_);
      input_pos_ = lf + 1;
      if (input_pos_ == input_.size()) {
        input_.clear();
        input_pos_ = 0;
      }
      return true;
    }
    if (input_.size() - input_pos_ > kMaxLine) {
      failure_reason_ = "reply line too long";
      return false;
    }
    scanned = input_.size();
    if (input_pos_ > 0 && input_pos_ > input_.size() / 2) {
      input_.erase(0, input_pos_);
      scanned -= input_pos_;
      input_pos_ = 0;
    }
    char chunk[kReceiveChunk];
    const long n = transport_->Receive(chunk, sizeof chunk);
    if (n <= 0) {
      failure_reason_ = n == 0 ? "server closed the connection" : transport_->failure_reason();
      return false;
    }
    input_.append(chunk, static_cast<std::size_t>(n));
  }
}

bool Pop3Client::CaptureBody(const std::function<void(std::string_view)>& sink) {
  std::string line;
  std::size_t total = 0;
  for (;;) {
    if (total > kMaxReply) failure_reason_ = "reply too long";
    if (total > kMaxReply || !ReadLine(line)) {
      last_error_ = "Error reading from socket!";  // a reply cut short is no reply
      return false;
    }
    total += line.size();
    if (line == ".\r\n" || line == ".\n") {
      sink(Captured(line));
      return true;
    }
    sink(Captured(std::string_view(line).substr(line.front() == '.' ? 1 : 0)));
  }
}

bool Pop3Client::CaptureBody(std::string& capture) {
  return CaptureBody([&capture](std::string_view piece) { capture.append(piece); });
}

// What a "-ERR" means for each kind of reply, and how a positive one is read.
const Pop3Client::ReplyKind& Pop3Client::KindOf(Reply kind) {
  static const ReplyKind kKinds[] = {
      {"Bad Connection", "server refused the connection", &Pop3Client::TakeTimestamp},
      {"Bad User Name", "login refused", &Pop3Client::NothingMore},
      {"Bad Password Name", "login refused", &Pop3Client::NothingMore},
      {"Error occured during QUIT", "server refused QUIT", &Pop3Client::NothingMore},
      {"Error occured during DELE", "server refused DELE", &Pop3Client::NothingMore},
      {"Error occured during STAT", "server refused STAT", &Pop3Client::ReadStat},
      {"Error occured during LIST", "server refused LIST", &Pop3Client::CaptureList},
      {"Error occured during UIDL", "server refused UIDL", &Pop3Client::CaptureUidl},
      {"Error occured during RETR", "server refused RETR", &Pop3Client::CaptureRetr},
      {nullptr, "server refused TOP", &Pop3Client::CaptureTop},  // TOP keeps the last text
  };
  return kKinds[static_cast<int>(kind)];
}

bool Pop3Client::ReadReply(Reply kind) {
  std::string status;
  if (!ReadLine(status)) {
    // Also a server that hangs up at once: that is no greeting and no login.
    last_error_ = kind == Reply::kGreeting ? "Bad Connection" : "Error reading from socket!";
    return false;
  }
  const ReplyKind& reply = KindOf(kind);
  if (StartsWithNoCase(status, "-ERR")) {
    if (reply.refused_text != nullptr) last_error_ = reply.refused_text;
    failure_reason_ = reply.refused_reason;
    return false;
  }
  return (this->*reply.read)(status);
}

bool Pop3Client::NothingMore(const std::string&) {
  return true;
}

// The APOP timestamp: from the first "<" to the end of the greeting, trimmed. A greeting without
// a "<" after its first byte stands whole, so that APOP still has a text to digest.
bool Pop3Client::TakeTimestamp(const std::string& status) {
  const std::size_t open = FindCp932(status, "<");
  timestamp_ = open == kNotFound || open == 0 ? status : std::string(Trim(status.substr(open)));
  return true;
}

// Two numbers, each read from a space or tab on; a reply without one leaves both unchanged.
bool Pop3Client::ReadStat(const std::string& status) {
  const std::size_t first = status.find_first_of(" \t");
  if (first == std::string::npos) return true;
  message_count_ = NumberAfter(status, first);
  const std::size_t second = status.find_first_of(" \t", first + 1);
  if (second != std::string::npos) mailbox_size_ = NumberAfter(status, second);
  return true;
}

// The rest of the status line after "+OK " leads the capture, unless it is empty.
bool Pop3Client::CaptureAfterStatus(const std::string& status, std::string& capture) {
  capture.clear();
  if (!StartsWithNoCase(status, "+OK \r\n")) {
    AppendCaptured(capture,
                   std::string_view(status).substr(std::min<std::size_t>(4, status.size())));
  }
  return CaptureBody(capture);
}

bool Pop3Client::CaptureList(const std::string& status) {
  return CaptureAfterStatus(status, list_capture_);
}

bool Pop3Client::CaptureTop(const std::string& status) {
  return CaptureAfterStatus(status, message_capture_);
}

bool Pop3Client::CaptureRetr(const std::string& status) {
  message_capture_.clear();
  AppendCaptured(message_capture_, status);
  return CaptureBody(message_capture_);
}

// The status line is dropped; an empty one ends the reply with nothing captured.
bool Pop3Client::CaptureUidl(const std::string& status) {
  list_capture_.clear();
  if (status == "\r\n" || status.size() < 2 || status.substr(status.size() - 2) != "\r\n") {
    return true;
  }
  if (uidl_sink_ != nullptr) {
    return CaptureBody([this](std::string_view piece) { uidl_sink_->Feed(piece); });
  }
  return CaptureBody(list_capture_);
}

}  // namespace kitemail
