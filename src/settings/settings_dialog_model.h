// The settings window's behaviour without widgets: the editing copy of the shown account, the
// exchange between it and the window's controls, and the handlers of the window's buttons. The
// desktop program binds its widgets to SettingsControls, calls a handler for each event, and
// shows what the handler asks through SettingsDialogView.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_outcome.h"
#include "notify/board_list.h"
#include "notify/ringtone_ringer.h"
#include "settings/account_settings.h"

namespace kitemail {

// Control identifiers of the window, for the focus on a refused field.
enum SettingsControlId : int {
  kPortControl = 1000,
  kServerControl = 1001,
  kPasswordControl = 1003,
  kIntervalControl = 1007,
  kPlayFromControl = 1013,
  kPlayToControl = 1014,
  kAccountControl = 1025,
};

// What the window's controls hold, as plain values. Texts are code page 932.
struct SettingsControls {
  std::vector<std::string> account_items;  // the account combo box (1025): one User per item
  int account_selection = -1;
  std::string account_edit_text;  // its edit field: the name of an account to add
  bool add_enabled = true;
  bool delete_enabled = false;
  int server_type = kServTypePop3;  // 1028: 0 "POP3", 1 "HTTP(MSN Hotmail)", 2 "APOP"
  std::string server;               // 1001
  std::string port;                 // 1000
  bool port_enabled = true;
  std::string password;      // 1003
  bool ssl = false;          // 1034
  bool ringtone_on = false;  // 1016
  // Whether the ringtone file and its browse button, the play range, "試聴", "停止" and
  // "最初に検出したときだけ鳴らす" are enabled (all together, by ringtone_on).
  bool ringtone_controls_enabled = false;
  std::string ringtone_path;             // 1008
  std::string play_from;                 // 1013, seconds
  std::string play_to;                   // 1014, seconds
  std::string preview_position;          // 1021
  bool feedin = false;                   // 1035
  bool ring_only_first = true;           // 1012
  std::string interval;                  // 1007, minutes
  int icon_theme = 0;                    // 1024
  std::vector<std::string> board_items;  // 1029
  int board_selection = 0;
  bool top_most = false;    // 1031
  bool auto_board = false;  // 1032
  std::string mailer;       // 1010
  friend bool operator==(const SettingsControls&, const SettingsControls&) = default;
};

// The shown account's fields while the window edits them, and the two board check boxes.
struct EditingCopy {
  AccountSettings account;  // User is not edited: an account keeps the name it was added with
  int shown = 0;            // the position of the shown account in the list
  std::string preview_position;
  bool top_most = false;
  bool auto_board = false;
};

enum class MessageIcon { kInformation, kExclamation, kQuestion };

struct DialogMessage {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kInformation;
  friend bool operator==(const DialogMessage&, const DialogMessage&) = default;
};

// What the window shows for the model.
class SettingsDialogView {
 public:
  virtual ~SettingsDialogView() = default;
  virtual void ShowMessage(const DialogMessage& message) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const DialogMessage& question) = 0;
  virtual void FocusControl(int control_id) = 0;
};

// The board that ChooseBoard makes current.
struct BoardChoice {
  enum class Kind { kNone, kBuiltIn, kSkin };
  Kind kind = Kind::kNone;
  int built_in = 0;    // 1 to 3 for kBuiltIn
  BoardListItem skin;  // for kSkin: path, scheme and text offset
  friend bool operator==(const BoardChoice&, const BoardChoice&) = default;
};

// What the window does after Apply. When `applied` is false nothing was saved, and the window
// stays open with the timers and the board as they were. Otherwise the settings are saved (or
// their file could not be written and the user was told), and the window restarts the check
// timer with `check_period_ms`, shows the theme's idle icon, makes `board` current, builds the
// board text anew, clears its settings-open flag and hides.
struct ApplyOutcome {
  bool applied = false;
  bool saved = false;
  int check_period_ms = 0;
  BoardChoice board;
};

class SettingsDialogModel final : public PreviewHost {
 public:
  SettingsDialogModel(SettingsDialogView& view, std::filesystem::path settings_file,
                      std::filesystem::path skins_folder);

  // Opens the window on `settings`: fills the board list from the skins folder, and shows the
  // first account with the editing copy's defaults.
  void Open(const Settings& settings);

  SettingsControls& controls() { return controls_; }
  const Settings& settings() const { return settings_; }
  const EditingCopy& editing_copy() const { return copy_; }
  const std::vector<BoardListItem>& board_list() const { return boards_; }

  // Reads every control into the editing copy and the options, in the window's binding order.
  // A refused number shows its message, puts the focus on its field and ends the exchange
  // there: later controls keep their previous values. Returns false when refused.
  bool Pull();
  // Writes the editing copy and the options into the controls.
  void Push();

  // Pull, then the editing copy into the shown account and the board check boxes into
  // TopMost and AutoBoard. Returns the pull's result.
  bool StoreAccount();
  // The account at the current selection into the editing copy, then Push and the enabling of
  // Add, Delete and the ringtone controls.
  void ShowAccount();

  // Handlers of the window's controls.
  void Add();
  void SelectAccount(int index);
  void Delete();
  void ChangeServerType(int type);
  void ToggleRingtone();
  // Mail program browse: the chosen program's path, quoted, becomes Mailer.
  void ChooseMailerPath(const std::string& path);

  // The connection test in two halves, so that the test itself can run off the window's
  // thread. Begin returns the account to test (the record's User with the window's unsaved
  // fields), or nothing when a message was shown instead or the type cannot be tested.
  std::optional<AccountSettings> BeginConnectionTest();
  void FinishConnectionTest(const AccountSettings& tested, const CheckOutcome& outcome);

  // "試聴": pull, then preview the editing copy's file from its PlayFrom.
  void StartPreview(RingtoneRinger& ringer);
  // A ringtone file chosen with "参照": its length becomes PlayTo and AudioLen, PlayFrom stays.
  // Returns false, changing nothing, when the file cannot be opened.
  bool ChooseRingtone(const std::string& path, RingtoneRinger& ringer);

  // The board list anew from the skins folder, its selection, and Notify brought into it.
  void FillBoardList();
  BoardChoice ChooseBoard();

  ApplyOutcome Apply();
  // Throws every edit away by reading the settings file again, then shows the first account.
  void Cancel();

  // PreviewHost
  Range PreviewRange() override;
  void ShowPreviewPosition(const std::string& text) override;

 private:
  enum class Refusal { kNone, kInteger, kNumber, kRange };
  bool PullQuietly(bool quiet);
  void ResetEditingCopy();
  void PushAccountList();
  void EnableRingtoneControls();
  bool Refuse(Refusal refusal, int control_id, bool quiet);
  bool ShownRecordExists() const;

  SettingsDialogView& view_;
  std::filesystem::path settings_file_;
  std::filesystem::path skins_folder_;
  Settings settings_;
  Settings opened_with_;  // what Cancel falls back on when the file cannot be read
  EditingCopy copy_;
  SettingsControls controls_;
  std::vector<BoardListItem> boards_;
};

// The number of accounts whose ringtone is a MIDI file, whether or not their ringtone is on.
int CountMidiRingtones(const std::vector<AccountSettings>& accounts);

}  // namespace kitemail
