/*
 * Tests SettingsDialogModel through FakeView, which records messages, questions and focus requests
 * and answers every question with a preset value. DialogFixture opens the model on a given
 * Settings, with the settings file and the Skins folder placed in a temporary folder. Each test
 * sets fields of SettingsControls as the window would, then calls the model's handlers: Pull,
 * Apply, SelectAccount, Add, Delete, Cancel and the ringtone and board handlers. It then checks
 * the working settings, the editing copy, the controls, the view's records and the saved file.
 * Expected Japanese messages are converted to CP932 with Sjis before they are compared.
 */
#include "settings/settings_dialog_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/timer_ids.h"
#include "mail/httpmail_service.h"
#include "settings/settings_file.h"
#include "stub/cp932_text.h"
#include "stub/fake_audio.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::Sjis;

class FakeView final : public SettingsDialogView {
 public:
  std::vector<DialogMessage> messages;
  std::vector<DialogMessage> questions;
  std::vector<int> focus;
  // This value is returned to every AskYesNo, so one test run follows a single yes or no path.
  bool answer = true;

  void ShowMessage(const DialogMessage& m) override { messages.push_back(m); }
  bool AskYesNo(const DialogMessage& q) override {
    questions.push_back(q);
    return answer;
  }
  void FocusControl(int id) override { focus.push_back(id); }
};

// The server and password are derived from the user name, so each account's shown values can be
// told apart: for account "b" they are "b.example" and "pw-b".
AccountSettings Account(const std::string& user) {
  AccountSettings a;
  a.User = user;
  a.Server = user + ".example";
  a.Passwd = "pw-" + user;
  a.Port = 110;
  a.ReplayAudio = 1;
  return a;
}

Settings WithAccounts(int count) {
  Settings s;
  // Accounts are named 'a', 'b' and so on by position, so eight accounts end at 'h'.
  for (int i = 0; i < count; ++i) s.accounts.push_back(Account(std::string(1, 'a' + i)));
  return s;
}

std::vector<std::string> Users(const Settings& s) {
  std::vector<std::string> users;
  for (const AccountSettings& a : s.accounts) users.push_back(a.User);
  return users;
}

struct DialogFixture {
  // Open runs in the constructor, so the controls already show the first account when a test
  // starts.
  explicit DialogFixture(const Settings& settings) { model.Open(settings); }
  SettingsControls& c() { return model.controls(); }
  const AccountSettings& copy() { return model.editing_copy().account; }

  test::TempFolder folder;
  FakeView view;
  // model is declared last, so folder and view are built before the model that uses them.
  SettingsDialogModel model{view, folder.path() / "Kitemail.ini", folder.path() / "Skins"};
};

// The caption every message from this dialog carries, except the MIDI question.
const std::string kCaption = Sjis("環境設定");

// Pull reads the fields in the order interval, password, port, server, play from, play to, then
// SSL, and stops at the first bad number. Fields before it are taken, and the ones after it keep
// their old values. A number out of its range is stored before the exchange stops.
TEST(SettingsDialogModel, ARefusedNumberStopsTheExchangeAtItsField) {
  struct Case {
    const char* name;
    std::function<void(SettingsControls&)> edit;
    std::string message;  // UTF-8; empty: accepted
    int focus;
    int interval;  // Interval afterwards
    bool password_taken, server_taken, from_taken, ssl_taken;
  };
  const Case cases[] = {
      {"interval not a number", [](SettingsControls& c) { c.interval = "3x"; },
       "整数を入力してください。", kIntervalControl, 3, false, false, false, false},
      // A number out of its range has been taken before the exchange stops.
      {"interval out of range", [](SettingsControls& c) { c.interval = "1441"; },
       "1 から 1440 までの整数を入力してください。", kIntervalControl, 1441, false, false, false,
       false},
      {"interval 0", [](SettingsControls& c) { c.interval = "0"; },
       "1 から 1440 までの整数を入力してください。", kIntervalControl, 0, false, false, false,
       false},
      {"port", [](SettingsControls& c) { c.port = "110.5"; }, "整数を入力してください。",
       kPortControl, 10, true, false, false, false},
      {"from", [](SettingsControls& c) { c.play_from = "abc"; }, "数字を入力してください。",
       kPlayFromControl, 10, true, true, false, false},
      {"to", [](SettingsControls& c) { c.play_to = ""; }, "数字を入力してください。",
       kPlayToControl, 10, true, true, true, false},
      {"all numbers good", [](SettingsControls& c) { c.interval = " 10 "; }, "", 0, 10, true, true,
       true, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    DialogFixture f(WithAccounts(2));
    // Valid values are set first, so each case changes only the field it edits.
    f.c().interval = "10";
    f.c().password = "new-pw";
    f.c().server = "new.example";
    f.c().play_from = "2.5";
    f.c().play_to = "7";
    f.c().ssl = true;
    t.edit(f.c());

    // Pull returns true only when no message was shown.
    EXPECT_EQ(f.model.Pull(), t.message.empty());
    if (t.message.empty()) {
      EXPECT_TRUE(f.view.messages.empty());
    } else {
      ASSERT_EQ(f.view.messages.size(), 1u);
      EXPECT_EQ(f.view.messages[0],
                (DialogMessage{Sjis(t.message), kCaption, MessageIcon::kExclamation}));
      // The refused field's control gets the focus, once.
      EXPECT_EQ(f.view.focus, std::vector<int>{t.focus});
    }
    EXPECT_EQ(f.model.settings().options.Interval, t.interval);
    EXPECT_EQ(f.copy().Passwd, t.password_taken ? "new-pw" : "pw-a");
    EXPECT_EQ(f.copy().Server, t.server_taken ? "new.example" : "a.example");
    EXPECT_EQ(f.copy().PlayFrom, t.from_taken ? 2.5f : 0.0f);
    EXPECT_EQ(f.copy().SSL, t.ssl_taken ? 1 : 0);
  }
}

TEST(SettingsDialogModel, ApplyStopsOnARefusalWhileOtherHandlersGoOn) {
  DialogFixture f(WithAccounts(2));
  f.c().port = "x";
  f.c().server = "edited.example";
  // A refused field stops Apply before anything is written, so the settings file is not created.
  EXPECT_FALSE(f.model.Apply().applied);
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "Kitemail.ini"));

  // A selection change goes on with the values as they stand: the server before the refused
  // port keeps its old value, the other account is shown.
  f.model.SelectAccount(1);
  // The refused port is reported again, so there are two messages.
  EXPECT_EQ(f.view.messages.size(), 2u);
  EXPECT_EQ(f.model.settings().accounts[0].Server, "a.example");
  EXPECT_EQ(f.c().server, "b.example");
  EXPECT_EQ(f.c().port, "110");
}

// The maximum is eight accounts: Add is disabled at eight and enabled again after a delete. An Add
// with an empty name adds nothing and selects the last account. A delete selects the next account,
// or the new last one. Deleting the only account leaves the selection at -1, disables Delete, and
// the server control still shows the editing copy.
TEST(SettingsDialogModel, AddDeleteAndSelection) {
  struct Case {
    const char* name;
    int accounts;
    std::function<void(SettingsDialogModel&, SettingsControls&)> act;
    std::vector<std::string> users;
    int selection;
    bool add_enabled, delete_enabled;
    std::string shown_server;  // in the server control
  };
  const Case cases[] = {
      {"add with an empty name shows the last account",
       3,
       [](SettingsDialogModel& m, SettingsControls& c) {
         c.account_edit_text = "";
         m.Add();
       },
       {"a", "b", "c"},
       2,
       true,
       true,
       "c.example"},
      {"add a name",
       1,
       [](SettingsDialogModel& m, SettingsControls& c) {
         c.account_edit_text = "new";
         m.Add();
       },
       {"a", "new"},
       1,
       true,
       true,
       ""},
      {"add the eighth disables Add",
       7,
       [](SettingsDialogModel& m, SettingsControls& c) {
         c.account_edit_text = "h";
         m.Add();
       },
       {"a", "b", "c", "d", "e", "f", "g", "h"},
       7,
       false,
       true,
       ""},
      {"a delete at eight enables Add",
       8,
       [](SettingsDialogModel& m, SettingsControls& c) {
         c.account_selection = 0;
         m.Delete();
       },
       {"b", "c", "d", "e", "f", "g", "h"},
       0,
       true,
       true,
       "b.example"},
      {"delete the last selects the new last",
       3,
       [](SettingsDialogModel& m, SettingsControls&) {
         m.SelectAccount(2);
         m.Delete();
       },
       {"a", "b"},
       1,
       true,
       true,
       "b.example"},
      {"delete the middle selects the next",
       3,
       [](SettingsDialogModel& m, SettingsControls&) {
         m.SelectAccount(1);
         m.Delete();
       },
       {"a", "c"},
       1,
       true,
       true,
       "c.example"},
      {"delete the only leaves the copy",
       1,
       [](SettingsDialogModel& m, SettingsControls&) { m.Delete(); },
       {},
       -1,
       true,
       false,
       "a.example"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    DialogFixture f(WithAccounts(t.accounts));
    t.act(f.model, f.c());
    EXPECT_EQ(Users(f.model.settings()), t.users);
    EXPECT_EQ(f.c().account_items, t.users);
    EXPECT_EQ(f.c().account_selection, t.selection);
    EXPECT_EQ(f.c().add_enabled, t.add_enabled);
    EXPECT_EQ(f.c().delete_enabled, t.delete_enabled);
    // A newly added account shows an empty server.
    EXPECT_EQ(f.c().server, t.shown_server);
    if (t.selection >= 0) {
      // The name edit box follows the selected account's user name.
      EXPECT_EQ(f.c().account_edit_text, t.users[static_cast<std::size_t>(t.selection)]);
    }
  }
}

// A selection change writes the shown fields into the account being left and the options into the
// settings, but not the edited name. It then shows the new account and enables the ringtone
// controls according to that account's AudioON.
TEST(SettingsDialogModel, SelectionChangeStoresTheShownAccountButNotItsName) {
  Settings s = WithAccounts(2);
  s.accounts[1].AudioON = 1;
  DialogFixture f(s);
  f.c().server = "edited.example";
  f.c().account_edit_text = "renamed";
  f.c().ssl = true;
  f.c().top_most = true;
  EXPECT_FALSE(f.c().ringtone_controls_enabled);
  f.model.SelectAccount(1);

  const AccountSettings& a = f.model.settings().accounts[0];
  EXPECT_EQ(a.User, "a");
  EXPECT_EQ(a.Server, "edited.example");
  EXPECT_EQ(a.SSL, 1);
  EXPECT_EQ(f.model.settings().options.TopMost, 1);
  EXPECT_EQ(f.c().server, "b.example");
  EXPECT_FALSE(f.c().ssl);
  EXPECT_TRUE(f.c().ringtone_controls_enabled);  // account b's ringtone is on

  // ToggleRingtone enables the ringtone controls from the current value of ringtone_on.
  f.c().ringtone_on = false;
  f.model.ToggleRingtone();
  EXPECT_FALSE(f.c().ringtone_controls_enabled);
  f.c().ringtone_on = true;
  f.model.ToggleRingtone();
  EXPECT_TRUE(f.c().ringtone_controls_enabled);
}

// Switching to HttpMail fills the server control with the service entry point and disables the
// port. The copy's ServType changes at once, but its Server changes only at the next Pull.
TEST(SettingsDialogModel, ServerTypeSwitchFillsAndEmptiesTheServer) {
  DialogFixture f(WithAccounts(1));
  f.model.ChangeServerType(kServTypeHttpMail);
  EXPECT_EQ(f.c().server, std::string(kHttpMailServiceHost) + kHttpMailServicePath);
  EXPECT_FALSE(f.c().port_enabled);
  EXPECT_EQ(f.copy().ServType, kServTypeHttpMail);
  EXPECT_EQ(f.copy().Server, "a.example");  // the copy takes the entry point at the next pull

  // Switching back empties the server control, and Pull then carries the empty server into the
  // copy.
  f.model.ChangeServerType(kServTypeApop);
  EXPECT_EQ(f.c().server, "");
  EXPECT_TRUE(f.c().port_enabled);
  f.model.Pull();
  EXPECT_EQ(f.copy().ServType, kServTypeApop);
  EXPECT_EQ(f.copy().Server, "");
}

// A connection test needs a selected account, a password and a server. It uses the typed password
// but the stored user name. A failure message adds the reason on a new line when one is given, and
// for HttpMail it does not ask the user to check the server.
TEST(SettingsDialogModel, ConnectionTestMessages) {
  const std::string failed_pop3 =
      "接続できませんでした。\nアカウント名、サーバ名、パスワードを確認して下さい";
  const std::string failed_http =
      "接続できませんでした。\nアカウント名、パスワードを確認して下さい";
  struct Case {
    const char* name;
    std::function<void(SettingsControls&)> edit;
    CheckOutcome outcome;
    std::string message;  // UTF-8
    MessageIcon icon;
    bool tested;
  };
  const Case cases[] = {
      {"no account selected",
       [](SettingsControls& c) { c.account_selection = -1; },
       {},
       "対象アカウントを選択してください",
       MessageIcon::kExclamation,
       false},
      {"no password",
       [](SettingsControls& c) { c.password = ""; },
       {},
       "パラメータを入力して下さい",
       MessageIcon::kExclamation,
       false},
      {"no server",
       [](SettingsControls& c) { c.server = ""; },
       {},
       "パラメータを入力して下さい",
       MessageIcon::kExclamation,
       false},
      {"pop3 connected", [](SettingsControls&) {}, CheckOutcome::Ran(3, 1),
       "正しく接続できました。", MessageIcon::kInformation, true},
      {"apop refused", [](SettingsControls& c) { c.server_type = kServTypeApop; },
       CheckOutcome::Failed("login refused"), failed_pop3 + "\nlogin refused",
       MessageIcon::kExclamation, true},
      {"httpmail silent", [](SettingsControls& c) { c.server_type = kServTypeHttpMail; },
       CheckOutcome::Failed("no answer within 60 s"), failed_http + "\nno answer within 60 s",
       MessageIcon::kExclamation, true},
      {"failed without a reason", [](SettingsControls&) {}, CheckOutcome::Failed(""), failed_pop3,
       MessageIcon::kExclamation, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    DialogFixture f(WithAccounts(2));
    f.c().password = "typed";  // unsaved: the test uses it
    f.c().account_edit_text = "typed-name";
    t.edit(f.c());
    // When a required value is missing, the model shows its message and returns nothing, so no
    // test runs.
    const std::optional<AccountSettings> tested = f.model.BeginConnectionTest();
    ASSERT_EQ(tested.has_value(), t.tested);
    if (tested) {
      EXPECT_EQ(tested->User, "a");  // the name comes from the record
      EXPECT_EQ(tested->Passwd, "typed");
      f.model.FinishConnectionTest(*tested, t.outcome);
    }
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0], (DialogMessage{Sjis(t.message), kCaption, t.icon}));
  }
}

TEST(SettingsDialogModel, MidiQuestionAtApply) {
  struct Case {
    std::vector<std::string> ringtones;
    bool asked;
  };
  const Case cases[] = {
      {{"A.MID", "b.mid"}, true},
      {{"A.MID", "c.midi"}, false},
      {{"x.wav", "b.mid"}, false},
      {{"A.MID", "b.mid", "c.Mid"}, true},
  };
  for (const Case& t : cases) {
    for (const bool answer : {false, true}) {
      SCOPED_TRACE(testing::Message() << t.ringtones[1] << " answer " << answer);
      Settings s = WithAccounts(static_cast<int>(t.ringtones.size()));
      for (std::size_t i = 0; i < t.ringtones.size(); ++i) s.accounts[i].Audio = t.ringtones[i];
      s.accounts[1].AudioON = 0;  // a ringtone that is off counts too
      DialogFixture f(s);
      f.view.answer = answer;
      const ApplyOutcome outcome = f.model.Apply();
      // The question is asked only when two or more ringtones end in ".mid" in any case; ".midi"
      // does not count.
      ASSERT_EQ(f.view.questions.size(), t.asked ? 1u : 0u);
      if (t.asked) {
        EXPECT_EQ(f.view.questions[0].caption, "Question");
        EXPECT_EQ(f.view.questions[0].icon, MessageIcon::kQuestion);
        EXPECT_EQ(f.view.questions[0].text,
                  Sjis("着信音にMIDIファイルが複数のアカウントで指定されています。\n"
                       "これらのアカウントの着信チェックで同時に着信が検出されたとき\n"
                       "２つ目以降のMIDIは、デバイスのオープンでエラーが発生し再生されません。\n"
                       "このままの設定で保存しますか？"));
      }
      // A yes applies and writes the file; a no leaves both undone.
      const bool applied = !t.asked || answer;
      EXPECT_EQ(outcome.applied, applied);
      EXPECT_EQ(std::filesystem::exists(f.folder.path() / "Kitemail.ini"), applied);
    }
  }
}

// FillBoardList puts four fixed entries first and then every .bmp found under Skins, in any case
// and in subfolders, while readme.txt is skipped: 4 + 3 = 7 items.
TEST(SettingsDialogModel, SkinsAreListedWithTheirOptions) {
  DialogFixture f(WithAccounts(1));
  f.folder.Write("Skins/Night(B).bmp", "");
  f.folder.Write("Skins/more/Card(020030W).BMP", "");
  f.folder.Write("Skins/Plain.BMP", "");
  f.folder.Write("Skins/readme.txt", "");
  f.model.FillBoardList();

  struct Expected {
    std::string text;
    char scheme;
    int x, y;
  };
  // The parentheses in a file name hold the colour scheme, optionally after three digits for x and
  // three for y: "Card(020030W)" gives 'W', 20 and 30. Without them, the scheme is 'W' and the
  // position is 10, 10.
  const Expected expected[] = {
      {"Night", 'B', 10, 10}, {"Card", 'W', 20, 30}, {"Plain", 'W', 10, 10}};
  const std::vector<BoardListItem>& list = f.model.board_list();
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[2].text, "BlackBoard");
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    const auto item = std::find_if(list.begin() + 4, list.end(),
                                   [&](const BoardListItem& i) { return i.text == e.text; });
    ASSERT_NE(item, list.end());
    EXPECT_EQ(item->scheme, e.scheme);
    EXPECT_EQ(item->text_x, e.x);
    EXPECT_EQ(item->text_y, e.y);
  }
  EXPECT_EQ(f.c().board_items.size(), 7u);
}

TEST(SettingsDialogModel, NotifyIsClampedToTheBoardsLeftAndChosen) {
  struct Case {
    const char* name;
    int notify;
    bool one_skin;
    int notify_after;
    BoardChoice::Kind kind;
  };
  // Notify is clamped to the last board that exists. With one skin the last index is 4, so 5
  // becomes 4, and without a Skins folder it becomes the last built-in board, 3. board_selection
  // then equals the clamped Notify.
  const Case cases[] = {
      {"skin 5 with one skin left", 5, true, 4, BoardChoice::Kind::kSkin},
      {"skin 5 without a skins folder", 5, false, 3, BoardChoice::Kind::kBuiltIn},
      {"built-in 2", 2, true, 2, BoardChoice::Kind::kBuiltIn},
      {"none", 0, true, 0, BoardChoice::Kind::kNone},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    test::TempFolder folder;
    std::filesystem::path skin;
    if (t.one_skin) skin = folder.Write("Skins/Only(B).bmp", "");
    FakeView view;
    SettingsDialogModel model(view, folder.path() / "Kitemail.ini", folder.path() / "Skins");
    Settings s = WithAccounts(1);
    s.options.Notify = t.notify;
    // The saved skin file does not exist, so when a skin is chosen, NotifyName is replaced by the
    // path of the skin that remains.
    s.options.NotifyName = (folder.path() / "Skins/Gone.bmp").string();
    model.Open(s);
    EXPECT_EQ(model.settings().options.Notify, t.notify_after);
    EXPECT_EQ(model.controls().board_selection, t.notify_after);
    const BoardChoice choice = model.ChooseBoard();
    EXPECT_EQ(choice.kind, t.kind);
    if (t.kind == BoardChoice::Kind::kSkin) {
      EXPECT_EQ(choice.skin.skin_path, skin.string());
      EXPECT_EQ(choice.skin.scheme, 'B');
      EXPECT_EQ(model.settings().options.NotifyName, skin.string());
    } else if (t.kind == BoardChoice::Kind::kBuiltIn) {
      EXPECT_EQ(choice.built_in, t.notify_after);
    }
  }
}

TEST(SettingsDialogModel, ApplySavesAndCancelBringsBackWhatWasSaved) {
  DialogFixture f(WithAccounts(3));
  const std::filesystem::path file = f.folder.path() / "Kitemail.ini";
  f.c().interval = "15";
  ApplyOutcome applied = f.model.Apply();
  ASSERT_TRUE(applied.applied);
  EXPECT_TRUE(applied.saved);
  // The check period is Interval minutes in milliseconds: 15 × 60000 = 900000.
  EXPECT_EQ(applied.check_period_ms, 15 * 60000);
  EXPECT_EQ(applied.board.kind, BoardChoice::Kind::kBuiltIn);  // Notify 1 by default

  f.model.SelectAccount(1);
  f.model.Delete();
  f.c().server = "edited.example";
  // Cancel reloads what Apply saved, bringing back the deleted account "b" and showing account "a"
  // again.
  f.model.Cancel();
  EXPECT_EQ(Users(f.model.settings()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(f.model.settings().options.Interval, 15);
  EXPECT_EQ(f.c().account_selection, 0);
  EXPECT_EQ(f.c().server, "a.example");
  EXPECT_EQ(f.c().password, "pw-a");

  // Applying a deletion reaches the file.
  f.model.Delete();
  // Account "a" is selected after Cancel, so this deletion removes "a", and LoadSettings,
  // returning 0, reads back only "b" and "c".
  ASSERT_TRUE(f.model.Apply().applied);
  Settings saved;
  ASSERT_EQ(LoadSettings(file, saved), 0);
  EXPECT_EQ(Users(saved), (std::vector<std::string>{"b", "c"}));
}

TEST(SettingsDialogModel, ASettingsFileThatCannotBeWrittenIsReported) {
  test::TempFolder folder;
  FakeView view;
  // A folder stands where the file should be written.
  std::filesystem::create_directories(folder.path() / "Kitemail.ini" / "x");
  SettingsDialogModel model(view, folder.path() / "Kitemail.ini", folder.path() / "Skins");
  model.Open(WithAccounts(1));
  const ApplyOutcome outcome = model.Apply();
  // The new settings are still applied in memory; only the save fails, and the failure is
  // reported.
  EXPECT_TRUE(outcome.applied);
  EXPECT_FALSE(outcome.saved);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].text, Sjis("設定ファイルを保存できませんでした。"));

  // Nor can it be read back: Cancel keeps the settings the program runs with.
  model.Cancel();
  // The file cannot be read back, so Cancel keeps the settings the program runs with.
  EXPECT_EQ(Users(model.settings()), std::vector<std::string>{"a"});
}

TEST(SettingsDialogModel, RingtoneChoiceAndPreview) {
  test::ManualClock clock;
  // The test sound file is 12'500 long, and ChooseRingtone stores it as 12.5, so the length is
  // given in milliseconds.
  test::FakeSoundFiles files{{"song.mp3", 12'500}};
  test::FakePlayerFactory players{clock, files};
  test::FakeMixer mixer(50);
  TimerTable timers{clock};
  RingtoneRinger ringer{players.factory(), timers, mixer};

  DialogFixture f(WithAccounts(1));
  ringer.set_preview_host(&f.model);
  f.c().play_from = "2";
  f.c().play_to = "3";
  // A file the player cannot open is refused, and the ringtone path stays empty.
  EXPECT_FALSE(f.model.ChooseRingtone("gone.mp3", ringer));
  EXPECT_EQ(f.c().ringtone_path, "");
  // A chosen file sets PlayTo and AudioLen to its length, 12.5, and shows "12.5", but keeps the
  // PlayFrom value of 2 typed in the window.
  ASSERT_TRUE(f.model.ChooseRingtone("song.mp3", ringer));
  EXPECT_EQ(f.copy().PlayTo, 12.5f);
  EXPECT_EQ(f.copy().AudioLen, 12.5f);
  EXPECT_EQ(f.copy().PlayFrom, 2.0f);
  EXPECT_EQ(f.c().play_to, "12.5");
  EXPECT_EQ(f.c().ringtone_path, "song.mp3");

  f.c().play_to = "2.2";  // the preview takes the range as the window holds it
  f.model.StartPreview(ringer);
  test::RunTimers(clock, timers, 500, [&](int id) { ringer.OnTimer(id); });
  // After 500 ms of timers, the preview has stopped past the end of its range, and the position is
  // shown padded to five characters.
  EXPECT_EQ(f.c().preview_position, "  2.3");
  EXPECT_FALSE(ringer.IsPreviewing());
}

}  // namespace
}  // namespace kitemail
