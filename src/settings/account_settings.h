// What the program remembers between runs: the mail accounts and the global options.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kitemail {

constexpr int kMaxAccounts = 8;

// Capacities of the text fields, terminating zero included, as the settings file and the
// dialog know them; longer text is cut at load.
constexpr std::size_t kUserFieldSize = 128;
constexpr std::size_t kServerFieldSize = 128;
constexpr std::size_t kPasswdFieldSize = 64;
constexpr std::size_t kAudioFieldSize = 256;

enum ServerType : int { kServTypePop3 = 0, kServTypeHttpMail = 1, kServTypeApop = 2 };

constexpr int kDefaultPop3Port = 110;
constexpr int kDefaultInterval = 3;  // minutes
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 1440;

// One mail account. Text is code page 932. A record that is zero everywhere is a valid empty
// account: POP3, port 0, no SSL, no ringtone.
struct AccountSettings {
  std::string User;    // login name, also the account's label
  std::string Server;  // host name; for HTTPMail the host and service path
  std::string Passwd;  // plain text in memory only
  std::string Audio;   // ringtone file path
  int ServType = kServTypePop3;
  int Port = 0;
  int SSL = 0;
  int AudioON = 0;
  int ReplayAudio = 0;  // 1: ring only when mail is first detected; 0: ring every cycle
  int Feedin = 0;
  float PlayFrom = 0;  // seconds
  float PlayTo = 0;
  float AudioLen = 0;

  bool IsPop3Kind() const { return ServType == kServTypePop3 || ServType == kServTypeApop; }
  friend bool operator==(const AccountSettings&, const AccountSettings&) = default;
};

// The mail program started from the tray when the settings name none.
inline constexpr char kDefaultMailer[] = "C:\\Program Files\\Outlook Express\\msimn.exe";

struct GlobalOptions {
  int Icon = 0;            // index of the tray icon theme
  int Notify = 1;          // position in the board list: 0 none, 1-3 built-in boards, 4+ skins
  std::string NotifyName;  // skin bitmap path, meaningful only when Notify > 3
  std::string Mailer = kDefaultMailer;
  int Interval = kDefaultInterval;
  int TopMost = 0;
  int AutoBoard = 0;
  int NoDuplic = 0;
  int DelJunkMsg = 0;
  int DelKeywordMsg = 0;
  int DelWhoisUse = 0;
  int DelWhoisTest = 0;  // log junk only, delete nothing

  bool JunkRemovalOn() const { return DelJunkMsg || DelKeywordMsg || DelWhoisUse; }
  friend bool operator==(const GlobalOptions&, const GlobalOptions&) = default;
};

struct Settings {
  GlobalOptions options;
  std::vector<AccountSettings> accounts;  // at most kMaxAccounts; position = account number
  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace kitemail
