/*
 * Turns Settings into the "Key=value" text of the settings file and back, and loads and saves that
 * file. FormatSettings writes the options first, then each account's fields under keys numbered by
 * NumberedKey. ParseSettings splits the text into key and value pairs once, reads the options from
 * them and clamps a few to values the dialog can show. It then scans the same pairs once per
 * account number through ReadAccount. Numbers are read by local readers that follow the C
 * library's lenient parsing through std::from_chars, so the process locale plays no part.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "settings/line_reads.h"
#include "settings/password_codec.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

// --- Number reading, with the C library's leniency but locale-independent. ---

std::string_view SkipSpace(std::string_view text) {
  // The byte is passed as unsigned char so that bytes above 0x7F never reach IsWhiteSpace as
  // negative values.
  while (!text.empty() && IsWhiteSpace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  return text;
}

// A decimal integer as "%ld" reads it: leading white space, an optional sign, digits up to the
// first other character. Empty when there are no digits. Out-of-range values saturate.
std::optional<int> ReadLong(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // value is long long, so one digit past INT_MAX still fits. Once it exceeds INT_MAX it stops
  // growing, but the remaining digits are still consumed: "99999999999" gives INT_MAX and
  // "-99999999999" gives INT_MIN.
  long long value = 0;
  bool any = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    any = true;
    if (value <= INT_MAX) value = value * 10 + (c - '0');
  }
  // "", "+" and "abc" give nullopt; "  -12px" gives -12.
  if (!any) return std::nullopt;
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A decimal integer where a value that is no number counts as 0.
int ReadInt(std::string_view text) {
  return ReadLong(text).value_or(0);
}

float ReadFloat(std::string_view text) {
  text = SkipSpace(text);
  // from_chars accepts a leading '-' but not '+', so the '+' is dropped here: "+1.5s" reads 1.5. A
  // text with no number, or one outside float's range, gives 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0f;
}

// "%f": six decimals, whatever the process locale says about decimal separators.
std::string FormatFloat(float value) {
  char buffer[64];
  // With fixed notation and six decimals, 1.5f becomes "1.500000".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "0.000000";
}

std::string CutToField(std::string_view text, std::size_t field_size) {
  // Keeps one byte fewer than field_size; a 64-byte field keeps at most 63 bytes.
  return std::string(CutToBytes(text, field_size - 1));
}

// A value must stay on its line: a line feed inside it would end the line early and turn the
// rest into a line of its own (a lone CR survives the text-mode round trip).
std::string_view OneLine(std::string_view value) {
  // The two-argument string_view is needed because one built from the literal alone would end at
  // the embedded NUL and search only for '\n'. For example, "a\nb" is written as "a".
  return value.substr(0, value.find_first_of(std::string_view("\n\0", 2)));
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::vector<KeyValue> ReadKeyValues(std::string_view text_mode) {
  std::vector<KeyValue> lines;
  for (std::string_view read : SplitLineReads(text_mode)) {
    read = WithoutLineFeed(read);
    const std::size_t equals = read.find('=');
    // A line without '=', or with an empty key, is dropped. The value runs from the first '=' to
    // the end of the line, so "Mailer=a=b" gives the value "a=b".
    if (equals == std::string_view::npos || equals == 0) continue;
    lines.push_back({read.substr(0, equals), read.substr(equals + 1)});
  }
  return lines;
}

std::string NumberedKey(std::string_view name, int n) {
  char suffix[16];
  // For example, n = 3 gives "Server03".
  std::snprintf(suffix, sizeof suffix, "%02d", n);
  return std::string(name) + suffix;
}

// Fills the account field named `name` (without its number) from `value`; false for a name
// that is no account field. The password is handled by the caller.
bool SetAccountField(AccountSettings& account, std::string_view name, std::string_view value) {
  // Text fields are cut to their field sizes. ServType and Port keep their previous value when the
  // text holds no digits. The flag fields become 0 through ReadInt, and the float fields become 0
  // when the text is not a number.
  if (name == "Server")
    account.Server = CutToField(value, kServerFieldSize);
  else if (name == "User")
    account.User = CutToField(value, kUserFieldSize);
  else if (name == "Audio")
    account.Audio = CutToField(value, kAudioFieldSize);
  else if (name == "ServType")
    account.ServType = ReadLong(value).value_or(account.ServType);
  else if (name == "Port")
    account.Port = ReadLong(value).value_or(account.Port);
  else if (name == "SSL")
    account.SSL = ReadInt(value);
  else if (name == "AudioON")
    account.AudioON = ReadInt(value);
  else if (name == "ReplayAudio")
    account.ReplayAudio = ReadInt(value);
  else if (name == "Feedin")
    account.Feedin = ReadInt(value);
  else if (name == "PlayFrom")
    account.PlayFrom = ReadFloat(value);
  else if (name == "PlayTo")
    account.PlayTo = ReadFloat(value);
  else if (name == "AudioLen")
    account.AudioLen = ReadFloat(value);
  else
    return false;
  return true;
}

constexpr std::string_view kNumberedFields[] = {"Server",   "ServType", "Port",     "SSL",
                                                "User",     "AudioON",  "Audio",    "ReplayAudio",
                                                "PlayFrom", "PlayTo",   "AudioLen", "Feedin"};

// The keys of the old single-account format, read for account 0 only.
constexpr std::string_view kUnnumberedFields[] = {
    "Server", "Port", "User", "AudioON", "Audio", "ReplayAudio", "PlayFrom", "PlayTo", "AudioLen"};

bool IsUnnumberedField(std::string_view key) {
  for (std::string_view field : kUnnumberedFields) {
    if (key == field) return true;
  }
  return false;
}

AccountSettings ReadAccount(const std::vector<KeyValue>& lines, int n, std::string_view rev) {
  std::vector<std::string> keys;
  // keys[i] pairs with kNumberedFields[i], so a match passes the bare field name on to
  // SetAccountField.
  for (std::string_view field : kNumberedFields) keys.push_back(NumberedKey(field, n));
  const std::string passwd_key = NumberedKey("Passwd", n);

  AccountSettings account;
  // Lines are taken in file order, so for a repeated key, or an unnumbered key next to its "00"
  // twin, the later line wins.
  for (const KeyValue& line : lines) {
    if (line.key == passwd_key) {
      // Decoded with the file's Rev value, whichever line it stood on, because ParseSettings
      // collects Rev before any account is read.
      account.Passwd = CutToField(DecodePassword(line.value, rev), kPasswdFieldSize);
      continue;
    }
    bool numbered = false;
    for (std::size_t i = 0; i < keys.size() && !numbered; ++i) {
      if (line.key == keys[i]) numbered = SetAccountField(account, kNumberedFields[i], line.value);
    }
    // Only account 0 reads the old unnumbered keys. ServType, SSL, Feedin and Passwd have no
    // unnumbered form, so a file holding only unnumbered keys leaves them at their defaults.
    if (!numbered && n == 0 && IsUnnumberedField(line.key)) {
      SetAccountField(account, line.key, line.value);
    }
  }
  return account;
}

bool FlagValue(std::string_view value) {
  // Any value that does not start with '0' counts as on, including the empty value: "" and "1"
  // give true, while "0" and "00" give false.
  return value.empty() || value.front() != '0';
}

}  // namespace

std::string SettingsFileName(std::string_view executable_base_name) {
  if (executable_base_name == "Kitemal") return "./Kitemail.ini";
  return "./" + std::string(executable_base_name) + ".ini";
}

std::string FormatSettings(const Settings& settings) {
  const GlobalOptions& o = settings.options;
  std::string out;
  auto line = [&out](std::string_view key, std::string_view value) {
    // Every line ends in CR LF on every platform, and each value is cut at its first line feed so
    // it cannot spill into the next line.
    out.append(key).append("=").append(OneLine(value)).append("\r\n");
  };
  auto number = [&line](std::string_view key, long value) { line(key, std::to_string(value)); };
  // Flags are written as 0 or 1. TopMost and AutoBoard go through number and keep their stored
  // integer.
  auto flag = [&number](std::string_view key, int value) { number(key, value ? 1 : 0); };

  // Rev is written first, though the reader takes it from any position.
  line("Rev", kSettingsRevision);
  number("Icon", o.Icon);
  number("Notify", o.Notify);
  line("NotifyName", o.Notify > 3 ? o.NotifyName : std::string());
  line("Mailer", o.Mailer);
  number("Interval", o.Interval);
  number("TopMost", o.TopMost);
  number("AutoBoard", o.AutoBoard);
  flag("NoDuplic", o.NoDuplic);
  flag("DelJunkMsg", o.DelJunkMsg);
  flag("DelKeywordMsg", o.DelKeywordMsg);
  flag("DelWhoisUse", o.DelWhoisUse);
  flag("DelWhoisTest", o.DelWhoisTest);

  // Accounts beyond kMaxAccounts are not written, since the reader looks only for numbers below
  // it.
  const int count = std::min<int>(static_cast<int>(settings.accounts.size()), kMaxAccounts);
  for (int n = 0; n < count; ++n) {
    const AccountSettings& a = settings.accounts[n];
    auto key = [n](std::string_view name) { return NumberedKey(name, n); };
    line(key("Server"), a.Server);
    number(key("ServType"), a.ServType);
    number(key("Port"), a.Port);
    number(key("SSL"), a.SSL);
    line(key("User"), a.User);
    // The password is stored only in encoded form; ParseSettings decodes it with the Rev written
    // above.
    line(key("Passwd"), EncodePassword(a.Passwd));
    number(key("AudioON"), a.AudioON);
    line(key("Audio"), a.Audio);
    number(key("ReplayAudio"), a.ReplayAudio);
    line(key("PlayFrom"), FormatFloat(a.PlayFrom));
    line(key("PlayTo"), FormatFloat(a.PlayTo));
    line(key("AudioLen"), FormatFloat(a.AudioLen));
    number(key("Feedin"), a.Feedin);
  }
  return out;
}

Settings ParseSettings(std::string_view bytes) {
  const std::string text = ToTextMode(bytes);
  const std::vector<KeyValue> lines = ReadKeyValues(text);

  Settings settings;
  GlobalOptions& o = settings.options;
  std::string_view rev;
  // The options are read in one pass, and a repeated key keeps its last value. Icon and Notify
  // become 0 on a value with no digits, while Interval, TopMost and AutoBoard keep their defaults.
  for (const KeyValue& line : lines) {
    const std::string_view k = line.key;
    const std::string_view v = line.value;
    if (k == "Rev")
      rev = v;
    else if (k == "NotifyName")
      o.NotifyName = std::string(v);
    else if (k == "Mailer")
      o.Mailer = std::string(v);
    else if (k == "Icon")
      o.Icon = ReadInt(v);
    else if (k == "Notify")
      o.Notify = ReadInt(v);
    else if (k == "Interval")
      o.Interval = ReadLong(v).value_or(o.Interval);
    else if (k == "TopMost")
      o.TopMost = ReadLong(v).value_or(o.TopMost);
    else if (k == "AutoBoard")
      o.AutoBoard = ReadLong(v).value_or(o.AutoBoard);
    else if (k == "NoDuplic")
      o.NoDuplic = FlagValue(v);
    else if (k == "DelJunkMsg")
      o.DelJunkMsg = FlagValue(v);
    else if (k == "DelKeywordMsg")
      o.DelKeywordMsg = FlagValue(v);
    else if (k == "DelWhoisUse")
      o.DelWhoisUse = FlagValue(v);
    else if (k == "DelWhoisTest")
      o.DelWhoisTest = FlagValue(v);
  }

  // The dialog's check boxes show these as on exactly when they are 1, and write them back so.
  o.TopMost = o.TopMost == 1;
  // For example, TopMost=2 becomes 0 here.
  o.AutoBoard = o.AutoBoard == 1;
  if (o.Notify < 0) o.Notify = 0;
  // A Notify above 3 needs a NotifyName; without one it falls back to board 1.
  if (o.Notify > 3 && o.NotifyName.empty()) o.Notify = 1;
  // 0 would run cycles back to back, a huge value never; a hand-edited file gets the default.
  if (o.Interval < kMinInterval || o.Interval > kMaxInterval) o.Interval = kDefaultInterval;

  // Each account number rescans every line. Numbers whose User is empty or absent are dropped, so
  // a file with only User00 and User03 gives two accounts, the second read from the "03" keys.
  for (int n = 0; n < kMaxAccounts; ++n) {
    AccountSettings account = ReadAccount(lines, n, rev);
    if (!account.User.empty()) settings.accounts.push_back(std::move(account));
  }
  return settings;
}

int SaveSettings(const Settings& settings, const std::filesystem::path& file) {
  return WriteFileAtomically(file, FormatSettings(settings)) ? 0 : -1;
}

int LoadSettings(const std::filesystem::path& file, Settings& settings) {
  const FileContent content = ReadWholeFile(file);
  // Only the kOk and kMissing cases return 0. kError, or any status the switch does not list, ends
  // below with the defaults and -1.
  switch (content.status) {
    case ReadStatus::kOk:
      settings = ParseSettings(content.bytes);
      return 0;
    case ReadStatus::kMissing:
      settings = Settings{};
      return 0;
    case ReadStatus::kError:
      break;
  }
  settings = Settings{};
  return -1;
}

}  // namespace kitemail
