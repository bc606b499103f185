/*
 * Holds the settings window's logic apart from its widgets. It keeps a working Settings, an
 * editing copy of the shown account, and controls_, a mirror of the widget values that Pull reads
 * and Push writes. Handlers for selecting, adding and deleting accounts, changing the server type,
 * the ringtone and the connection test first Pull the controls into the copy. They then store the
 * copy into its record or rebuild the controls from a record. Apply validates the values, asks
 * through the view about several MIDI ringtones, saves the file and reports the check period and
 * the board. Cancel reloads the file or falls back to the settings the window opened with.
 */
#include "settings/settings_dialog_model.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "mail/httpmail_service.h"
#include "notify/ringtone_file.h"
#include "settings/mail_programs.h"
#include "settings/settings_file.h"
#include "text/cp932.h"

namespace kitemail {

namespace {

constexpr char kCaption[] = "\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8";  // 環境設定
constexpr char kSelectAccount[] =
    "\x91\xCE\x8F\xDB\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x82\xF0\x91\x49\x91\xF0\x82\xB5\x82"
    "\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";  // 対象アカウントを選択してください
constexpr char kEnterParameters[] =
    "\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x89\xBA\x82"
    "\xB3\x82\xA2";  // パラメータを入力して下さい
constexpr char kConnected[] =
    "\x90\xB3\x82\xB5\x82\xAD\x90\xDA\x91\xB1\x82\xC5\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81"
    "\x42";  // 正しく接続できました。
// 接続できませんでした。\nアカウント名、サーバ名、パスワードを確認して下さい
constexpr char kPop3NotConnected[] =
    "\x90\xDA\x91\xB1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\x0A"
    "\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x96\xBC\x81\x41\x83\x54\x81\x5B\x83\x6F\x96\xBC\x81"
    "\x41\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68\x82\xF0\x8A\x6D\x94\x46\x82\xB5\x82\xC4\x89\xBA"
    "\x82\xB3\x82\xA2";
// 接続できませんでした。\nアカウント名、パスワードを確認して下さい
constexpr char kHttpMailNotConnected[] =
    "\x90\xDA\x91\xB1\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\x0A"
    "\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x96\xBC\x81\x41\x83\x70\x83\x58\x83\x8F\x81\x5B\x83"
    "\x68\x82\xF0\x8A\x6D\x94\x46\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2";
constexpr char kEnterInteger[] =
    "\x90\xAE\x90\x94\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "\x42";  // 整数を入力してください。
constexpr char kEnterNumber[] =
    "\x90\x94\x8E\x9A\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "\x42";                                   // 数字を入力してください。
constexpr char kFrom[] = "\x82\xA9\x82\xE7";  // から
constexpr char kUpToInteger[] =
    "\x82\xDC\x82\xC5\x82\xCC\x90\xAE\x90\x94\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82"
    "\xBE\x82\xB3\x82\xA2\x81\x42";  // までの整数を入力してください。
constexpr char kNotSaved[] =
    "\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82"
    "\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42";  // 設定ファイルを保存できませんでした。
// 着信音にMIDIファイルが複数のアカウントで指定されています。
// これらのアカウントの着信チェックで同時に着信が検出されたとき
// ２つ目以降のMIDIは、デバイスのオープンでエラーが発生し再生されません。
// このままの設定で保存しますか？
constexpr char kMidiQuestion[] =
    "\x92\x85\x90\x4D\x89\xB9\x82\xC9MIDI\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x95\xA1\x90\x94"
    "\x82\xCC\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x82\xC5\x8E\x77\x92\xE8\x82\xB3\x82\xEA\x82"
    "\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42\x0A\x82\xB1\x82\xEA\x82\xE7\x82\xCC\x83\x41\x83\x4A\x83"
    "\x45\x83\x93\x83\x67\x82\xCC\x92\x85\x90\x4D\x83\x60\x83\x46\x83\x62\x83\x4E\x82\xC5\x93\xAF"
    "\x8E\x9E\x82\xC9\x92\x85\x90\x4D\x82\xAA\x8C\x9F\x8F\x6F\x82\xB3\x82\xEA\x82\xBD\x82\xC6\x82"
    "\xAB\x0A\x82\x51\x82\xC2\x96\xDA\x88\xC8\x8D\x7E\x82\xCCMIDI\x82\xCD\x81\x41\x83\x66\x83\x6F"
    "\x83\x43\x83\x58\x82\xCC\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xC5\x83\x47\x83\x89\x81\x5B\x82"
    "\xAA\x94\xAD\x90\xB6\x82\xB5\x8D\xC4\x90\xB6\x82\xB3\x82\xEA\x82\xDC\x82\xB9\x82\xF1\x81\x42"
    "\x0A\x82\xB1\x82\xCC\x82\xDC\x82\xDC\x82\xCC\x90\xDD\x92\xE8\x82\xC5\x95\xDB\x91\xB6\x82\xB5"
    "\x82\xDC\x82\xB7\x82\xA9\x81\x48";

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole integer field: blanks around an optionally signed decimal number that fits an int.
std::optional<int> ParseInteger(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars accepts '-' but not '+', so one '+' is removed by hand. " +12 " gives 12, while
  // "12a", an empty field and a value beyond int fail.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// A whole decimal number field (seconds), such as "3", "12.5" or ".5".
std::optional<float> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // With fixed format no exponent is read, so "1e3" stops at 'e' and fails the end check.
  // from_chars still accepts "inf" and "nan", and the isfinite test refuses them.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return {};
  }
  return value;
}

std::string FormatNumber(float value) {
  char text[32];
  // Six significant digits: 12.5 shows as "12.5", 3 as "3" and 0.1f as "0.1".
  std::snprintf(text, sizeof text, "%.*g", 6, static_cast<double>(value));
  return text;
}

// Text cut to what a record field of `field_size` bytes (its terminating zero included) holds.
std::string CutToField(std::string_view text, std::size_t field_size) {
  // field_size counts the terminating zero, so a 128-byte field keeps at most 127 bytes of text.
  return std::string(CutToBytes(text, field_size - 1));
}

int Flag(int value) {
  return value ? 1 : 0;
}

// The fields the window edits, from a record to the editing copy or back; the user name is the
// account list's business. Check boxes are 0 or 1 whatever the file said.
void CopyEditedFields(const AccountSettings& from, AccountSettings& to) {
  to.Server = from.Server;
  to.Passwd = from.Passwd;
  to.Audio = from.Audio;
  to.ServType = from.ServType;
  to.Port = from.Port;
  // Flag maps any nonzero value, such as 2 from an edited file, to 1.
  to.SSL = Flag(from.SSL);
  to.AudioON = Flag(from.AudioON);
  to.Feedin = Flag(from.Feedin);
  to.ReplayAudio = Flag(from.ReplayAudio);
  to.PlayFrom = from.PlayFrom;
  to.PlayTo = from.PlayTo;
  to.AudioLen = from.AudioLen;
}

// Negative indexes, such as -1 for no selection, are out of range.
bool InRange(int index, std::size_t size) {
  return index >= 0 && index < static_cast<int>(size);
}

}  // namespace

// Counts the accounts whose ringtone IsMidiFile accepts; Apply asks the user when the count is
// more than one.
int CountMidiRingtones(const std::vector<AccountSettings>& accounts) {
  int count = 0;
  for (const AccountSettings& a : accounts) count += IsMidiFile(a.Audio) ? 1 : 0;
  return count;
}

SettingsDialogModel::SettingsDialogModel(SettingsDialogView& view,
                                         std::filesystem::path settings_file,
                                         std::filesystem::path skins_folder)
    : view_(view),
      settings_file_(std::move(settings_file)),
      skins_folder_(std::move(skins_folder)) {}

// opened_with_ keeps the settings as they were opened, so Cancel can fall back to them. The board
// list is filled before the copy is reset and the first account, if any, is shown.
void SettingsDialogModel::Open(const Settings& settings) {
  settings_ = settings;
  opened_with_ = settings;
  FillBoardList();
  ResetEditingCopy();
  controls_.account_selection = settings_.accounts.empty() ? -1 : 0;
  ShowAccount();
}

void SettingsDialogModel::ResetEditingCopy() {
  // The copy is reset to defaults, then given port 110 and first-detection-only ringing, which are
  // the values shown while no account is selected.
  copy_ = EditingCopy{};
  copy_.account.Port = kDefaultPop3Port;
  copy_.account.ReplayAudio = 1;
  copy_.top_most = settings_.options.TopMost == 1;
  copy_.auto_board = settings_.options.AutoBoard == 1;
}

bool SettingsDialogModel::Refuse(Refusal refusal, int control_id, bool quiet) {
  // With quiet set, a refusal shows nothing and only reports failure.
  if (quiet) return false;
  std::string text;
  switch (refusal) {
    case Refusal::kInteger:
      text = kEnterInteger;
      break;
    case Refusal::kNumber:
      text = kEnterNumber;
      break;
    case Refusal::kRange:
      // The range message is built from kMinInterval and kMaxInterval, so it follows any change to
      // those limits.
      text = std::to_string(kMinInterval) + " " + kFrom + " " + std::to_string(kMaxInterval) + " " +
             kUpToInteger;
      break;
    // kNone means no refusal and reports success without a message.
    case Refusal::kNone:
      return true;
  }
  view_.ShowMessage({text, kCaption, MessageIcon::kExclamation});
  // Focus moves to the refused control so the user can correct it.
  view_.FocusControl(control_id);
  return false;
}

bool SettingsDialogModel::Pull() {
  return PullQuietly(false);
}

// The binding order of the window. A refusal returns at once, so the controls after the refused
// one keep their earlier values in the copy; an interval out of range has been taken already.
bool SettingsDialogModel::PullQuietly(bool quiet) {
  AccountSettings& a = copy_.account;
  // Global options are written straight into settings_, while account fields reach only the copy
  // until StoreAccount runs.
  GlobalOptions& o = settings_.options;
  o.Icon = controls_.icon_theme;
  a.Audio = CutToField(controls_.ringtone_path, kAudioFieldSize);
  const std::optional<int> interval = ParseInteger(controls_.interval);
  if (!interval) return Refuse(Refusal::kInteger, kIntervalControl, quiet);
  o.Interval = *interval;
  if (*interval < kMinInterval || *interval > kMaxInterval) {
    return Refuse(Refusal::kRange, kIntervalControl, quiet);
  }
  a.Passwd = CutToField(controls_.password, kPasswdFieldSize);
  const std::optional<int> port = ParseInteger(controls_.port);
  if (!port) return Refuse(Refusal::kInteger, kPortControl, quiet);
  a.Port = *port;
  a.Server = CutToField(controls_.server, kServerFieldSize);
  o.Mailer = controls_.mailer;
  a.ReplayAudio = controls_.ring_only_first ? 1 : 0;
  const std::optional<float> from = ParseNumber(controls_.play_from);
  if (!from) return Refuse(Refusal::kNumber, kPlayFromControl, quiet);
  a.PlayFrom = *from;
  const std::optional<float> to = ParseNumber(controls_.play_to);
  if (!to) return Refuse(Refusal::kNumber, kPlayToControl, quiet);
  a.PlayTo = *to;
  a.AudioON = controls_.ringtone_on ? 1 : 0;
  copy_.preview_position = controls_.preview_position;
  a.ServType = controls_.server_type;
  o.Notify = controls_.board_selection;
  copy_.top_most = controls_.top_most;
  copy_.auto_board = controls_.auto_board;
  a.SSL = controls_.ssl ? 1 : 0;
  a.Feedin = controls_.feedin ? 1 : 0;
  return true;
}

void SettingsDialogModel::Push() {
  const AccountSettings& a = copy_.account;
  const GlobalOptions& o = settings_.options;
  // Push writes every control from the copy and the options, so any edit not yet read from a
  // control is overwritten; the handlers Pull first for that reason.
  controls_.feedin = a.Feedin != 0;
  controls_.ssl = a.SSL != 0;
  PushAccountList();
  controls_.auto_board = copy_.auto_board;
  controls_.top_most = copy_.top_most;
  controls_.board_selection = o.Notify;
  controls_.server_type = a.ServType;
  controls_.preview_position = copy_.preview_position;
  controls_.ringtone_on = a.AudioON != 0;
  controls_.play_to = FormatNumber(a.PlayTo);
  controls_.play_from = FormatNumber(a.PlayFrom);
  controls_.ring_only_first = a.ReplayAudio != 0;
  controls_.mailer = o.Mailer;
  controls_.server = a.Server;
  controls_.port = std::to_string(a.Port);
  controls_.password = a.Passwd;
  controls_.interval = std::to_string(o.Interval);
  controls_.ringtone_path = a.Audio;
  controls_.icon_theme = o.Icon;
  controls_.board_items.clear();
  // The board texts are refilled from boards_, which FillBoardList loaded.
  for (const BoardListItem& item : boards_) controls_.board_items.push_back(item.text);
}

void SettingsDialogModel::PushAccountList() {
  controls_.account_items.clear();
  for (const AccountSettings& a : settings_.accounts) controls_.account_items.push_back(a.User);
  if (!InRange(controls_.account_selection, settings_.accounts.size())) {
    controls_.account_selection = settings_.accounts.empty() ? -1 : controls_.account_selection;
  }
}

bool SettingsDialogModel::ShownRecordExists() const {
  return InRange(copy_.shown, settings_.accounts.size());
}

bool SettingsDialogModel::StoreAccount() {
  // Even a refused pull copies the edited fields into the shown record: controls before the
  // refused one have been taken, and the rest keep their earlier values in the copy. The result is
  // returned so that Apply can stop.
  const bool pulled = Pull();
  if (ShownRecordExists()) {
    CopyEditedFields(copy_.account, settings_.accounts[static_cast<std::size_t>(copy_.shown)]);
  }
  // The two check boxes live in the copy while editing and reach the options only here.
  settings_.options.TopMost = copy_.top_most ? 1 : 0;
  settings_.options.AutoBoard = copy_.auto_board ? 1 : 0;
  return pulled;
}

void SettingsDialogModel::ShowAccount() {
  const int selection = controls_.account_selection;
  // With no valid selection the copy keeps its values, and Push shows them.
  if (InRange(selection, settings_.accounts.size())) {
    const AccountSettings& r = settings_.accounts[static_cast<std::size_t>(selection)];
    CopyEditedFields(r, copy_.account);
    controls_.account_edit_text = r.User;
  }
  Push();
  EnableRingtoneControls();
  // An HTTPMail account has no port to edit, as after choosing that type.
  controls_.port_enabled = copy_.account.ServType != kServTypeHttpMail;
  // Add stays enabled until kMaxAccounts (8) records exist.
  controls_.add_enabled = settings_.accounts.size() < static_cast<std::size_t>(kMaxAccounts);
  controls_.delete_enabled = !settings_.accounts.empty();
}

void SettingsDialogModel::EnableRingtoneControls() {
  // The ringtone fields are enabled exactly when the copy's AudioON is set.
  controls_.ringtone_controls_enabled = copy_.account.AudioON != 0;
  if (controls_.ringtone_controls_enabled) Push();
}

void SettingsDialogModel::Add() {
  StoreAccount();
  // The new name comes from the account edit box, cut to 127 bytes. An empty name or a full list
  // adds nothing, and the last existing record is then shown.
  const std::string name = CutToField(controls_.account_edit_text, kUserFieldSize);
  // Add is disabled at the limit; the model keeps the limit too.
  if (!name.empty() && settings_.accounts.size() < static_cast<std::size_t>(kMaxAccounts)) {
    // A new record is POP3 on port 110, with every other field at its AccountSettings default.
    AccountSettings record;
    record.User = name;
    record.Port = kDefaultPop3Port;
    settings_.accounts.push_back(std::move(record));
  }
  const int last = static_cast<int>(settings_.accounts.size()) - 1;
  copy_.shown = last;
  controls_.account_selection = last;
  ShowAccount();
}

void SettingsDialogModel::SelectAccount(int index) {
  // The shown account is stored before the switch so its edits survive. index is used as given,
  // and an out-of-range index leaves the copy unchanged on screen.
  StoreAccount();
  copy_.shown = index;
  controls_.account_selection = index;
  ShowAccount();
}

void SettingsDialogModel::Delete() {
  // Only Pull runs, not StoreAccount, so the pending edits go no further than the copy and the
  // options before the record is removed.
  Pull();
  copy_.shown = 0;
  const int selection = controls_.account_selection;
  if (!InRange(selection, settings_.accounts.size())) return;
  settings_.accounts.erase(settings_.accounts.begin() + selection);
  const int size = static_cast<int>(settings_.accounts.size());
  // The next selection is the record that moved into the deleted place, or the new last one:
  // deleting index 2 of 3 selects 1, and deleting index 0 of 3 selects 0.
  const int next = selection < size ? selection : size - 1;
  controls_.account_selection = next;
  copy_.shown = next;
  if (size > 0) {
    ShowAccount();
  } else {
    // Nothing left to show: the copy stays, the list and its buttons follow the deletion.
    PushAccountList();
    controls_.account_edit_text.clear();
    controls_.add_enabled = true;
    controls_.delete_enabled = false;
  }
}

void SettingsDialogModel::ChangeServerType(int type) {
  // The new type is set in the controls before Pull, so it reaches the copy.
  controls_.server_type = type;
  Pull();
  if (type == kServTypeHttpMail) {
    // HTTPMail fills in its fixed service host and path, and POP3 and APOP clear the server field.
    // Any other type leaves the server and the port state as they were. Only the controls change;
    // the next Pull takes them.
    controls_.server = std::string(kHttpMailServiceHost) + kHttpMailServicePath;
    controls_.port_enabled = false;
  } else if (type == kServTypePop3 || type == kServTypeApop) {
    controls_.server.clear();
    controls_.port_enabled = true;
  }
}

void SettingsDialogModel::ToggleRingtone() {
  Pull();
  EnableRingtoneControls();
}

void SettingsDialogModel::ChooseMailerPath(const std::string& path) {
  // An empty path leaves the Mailer option unchanged.
  if (path.empty()) return;
  // Quoting keeps a path with blanks as one argument: /opt/my mail/run becomes "/opt/my mail/run"
  // inside double quotes.
  settings_.options.Mailer = QuoteMailerPath(path);
  // Only this field changes: a whole push would put back the other fields' unread edits.
  controls_.mailer = settings_.options.Mailer;
}

std::optional<AccountSettings> SettingsDialogModel::BeginConnectionTest() {
  Pull();
  const int selection = controls_.account_selection;
  const AccountSettings& a = copy_.account;
  std::optional<AccountSettings> tested;
  // The checks run in order: first a selected account, then a password and a server. A known type
  // returns the copy, named after the selected record, without a Push; any other type returns
  // nothing and shows no message.
  if (!InRange(selection, settings_.accounts.size())) {
    view_.ShowMessage({kSelectAccount, kCaption, MessageIcon::kExclamation});
  } else if (a.Passwd.empty() || a.Server.empty()) {
    view_.ShowMessage({kEnterParameters, kCaption, MessageIcon::kExclamation});
  } else if (a.ServType == kServTypePop3 || a.ServType == kServTypeApop ||
             a.ServType == kServTypeHttpMail) {
    tested = a;
    tested->User = settings_.accounts[static_cast<std::size_t>(selection)].User;
    return tested;
  }
  // Every path that returns nothing rebuilds the controls from the copy.
  Push();
  return tested;
}

void SettingsDialogModel::FinishConnectionTest(const AccountSettings& tested,
                                               const CheckOutcome& outcome) {
  // When outcome.ran() holds, the success message shows; a kFailed state shows the failure message
  // for the tested type, and any other state shows nothing.
  if (outcome.ran()) {
    view_.ShowMessage({kConnected, kCaption, MessageIcon::kInformation});
  } else if (outcome.state == CheckOutcome::State::kFailed) {
    // The reason goes on a line of its own, so that the user knows what to mend.
    std::string text =
        tested.ServType == kServTypeHttpMail ? kHttpMailNotConnected : kPop3NotConnected;
    if (!outcome.reason.empty()) text += "\n" + outcome.reason;
    view_.ShowMessage({text, kCaption, MessageIcon::kExclamation});
  }
  Push();
}

void SettingsDialogModel::StartPreview(RingtoneRinger& ringer) {
  // Pull comes first, so the preview uses the path and start second as they stand in the controls.
  Pull();
  ringer.StartPreview(copy_.account.Audio, copy_.account.PlayFrom);
}

bool SettingsDialogModel::ChooseRingtone(const std::string& path, RingtoneRinger& ringer) {
  if (path.empty()) return false;
  Pull();
  // A file whose length cannot be measured is refused; the copy stays as pulled and no Push
  // follows.
  const std::optional<float> seconds = ringer.MeasureLength(path);
  if (!seconds) return false;
  // A newly chosen ringtone plays to its end: PlayTo and AudioLen both take the measured length,
  // for example 42.5 seconds each.
  copy_.account.PlayTo = *seconds;
  copy_.account.AudioLen = *seconds;
  copy_.account.Audio = CutToField(path, kAudioFieldSize);
  Push();
  return true;
}

PreviewHost::Range SettingsDialogModel::PreviewRange() {
  // Reads the copy as last pulled or as set by ChooseRingtone; no Pull happens here.
  return {copy_.account.PlayTo, copy_.account.AudioLen};
}

// Only the position display changes every 100 ms. A whole exchange here would show a message
// box on every tick while a number field holds a typing error.
void SettingsDialogModel::ShowPreviewPosition(const std::string& text) {
  copy_.preview_position = text;
  controls_.preview_position = text;
}

void SettingsDialogModel::FillBoardList() {
  GlobalOptions& o = settings_.options;
  boards_ = LoadBoardList(skins_folder_);
  int selection = 0;
  // Built-in positions 0 to 3 select themselves. A skin is found by its saved path among the
  // entries from 4 on, and the last match wins; without a match the selection stays 0.
  if (o.Notify >= 0 && o.Notify < 4) selection = o.Notify;
  for (std::size_t i = 4; i < boards_.size(); ++i) {
    if (boards_[i].skin_path == o.NotifyName) selection = static_cast<int>(i);
  }
  // Notify itself goes through ClampNotify with the list size, while the control shows the
  // selection found above.
  o.Notify = ClampNotify(o.Notify, boards_.size());
  controls_.board_items.clear();
  for (const BoardListItem& item : boards_) controls_.board_items.push_back(item.text);
  controls_.board_selection = selection;
}

BoardChoice SettingsDialogModel::ChooseBoard() {
  GlobalOptions& o = settings_.options;
  BoardChoice choice;
  // Zero or less means no board, and the choice keeps its default.
  if (o.Notify <= 0) return choice;
  // A skin index beyond the list falls back to the first built-in board and forgets the skin path.
  if (o.Notify >= 4 && !InRange(o.Notify, boards_.size())) {
    o.Notify = 1;
    o.NotifyName.clear();
  }
  if (o.Notify < 4) {
    choice.kind = BoardChoice::Kind::kBuiltIn;
    choice.built_in = o.Notify;
    controls_.board_selection = o.Notify;
    return choice;
  }
  choice.kind = BoardChoice::Kind::kSkin;
  // The skin's path is written back so that the next FillBoardList can find the skin by its path.
  choice.skin = boards_[static_cast<std::size_t>(o.Notify)];
  o.NotifyName = choice.skin.skin_path;
  return choice;
}

ApplyOutcome SettingsDialogModel::Apply() {
  ApplyOutcome outcome;
  // A refused control stops Apply before anything is saved, although StoreAccount has already
  // copied the pulled fields into the record.
  if (!StoreAccount()) return outcome;
  // More than one MIDI ringtone needs the user's consent; answering No leaves the settings neither
  // saved nor applied.
  if (CountMidiRingtones(settings_.accounts) > 1 &&
      !view_.AskYesNo({kMidiQuestion, "Question", MessageIcon::kQuestion})) {
    return outcome;
  }
  GlobalOptions& o = settings_.options;
  // NotifyName is recomputed from the selected skin, or emptied for a built-in board or for no
  // board.
  o.NotifyName = o.Notify > 3 && InRange(o.Notify, boards_.size())
                     ? boards_[static_cast<std::size_t>(o.Notify)].skin_path
                     : std::string();
  outcome.saved = SaveSettings(settings_, settings_file_) == 0;
  // The settings still take effect for this run; the user learns they will not survive it.
  if (!outcome.saved) view_.ShowMessage({kNotSaved, kCaption, MessageIcon::kExclamation});
  outcome.applied = true;
  // Minutes become milliseconds: the default 3 gives 180000, and the maximum 1440 gives 86400000,
  // which fits an int.
  outcome.check_period_ms = o.Interval * 60000;
  outcome.board = ChooseBoard();
  // After Apply, a later Cancel falls back to these settings.
  opened_with_ = settings_;
  return outcome;
}

void SettingsDialogModel::Cancel() {
  Settings loaded;
  // A file that exists but cannot be read would leave no accounts at all: keep the settings the
  // program runs with instead.
  if (LoadSettings(settings_file_, loaded) != 0) loaded = opened_with_;
  settings_ = std::move(loaded);
  // The reloaded Notify is bounded by the board list already loaded; the list is not rebuilt.
  settings_.options.Notify = ClampNotify(settings_.options.Notify, boards_.size());
  ResetEditingCopy();
  // The first account is shown again, and the editing copy restarts from its defaults.
  controls_.account_selection = settings_.accounts.empty() ? -1 : 0;
  ShowAccount();
}

}  // namespace kitemail
