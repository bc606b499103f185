/*
 * Tests SettingsDialog through its widgets, found by object name. The fixture saves two accounts
 * to an ini file, and running_ stands for what the program runs with. The apply and cancelled
 * callbacks write into running_, so tests can compare it with the file after Apply, Cancel or the
 * close box. Message boxes are answered by MessageBoxAnswerer, which polls for the active modal
 * box. The connection-test cases talk to a local Dovecot POP3 server and are skipped when Dovecot
 * is missing.
 */
#include "desktop/settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/core_mailbox_checks.h"
#include "desktop/connection_tester.h"
#include "platform/clock.h"
#include "settings/settings_file.h"
#include "stub/dovecot_server.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

// The Japanese literals in this file are UTF-8, so they become QStrings through fromUtf8.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Runs the event loop until `done` holds or `timeout_ms` passes; true when it held.
bool SpinUntil(const std::function<bool()>& done, int timeout_ms) {
  // Checks `done` before each pass, so a condition that already holds returns at once. Each pass
  // handles events for up to 10 ms; once over the timeout it gives false without a last check.
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Answers the message boxes the window opens, one after another, with `answer`, and keeps what
// they said.
class MessageBoxAnswerer {
 public:
  // Polls every 5 ms instead of waiting for a signal. A message box's exec blocks the code that
  // opened it, but this timer still fires from inside the box's own modal loop.
  explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
      : answer_(answer) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A modal widget that is not a message box, or a box not yet visible, is left for a later
      // poll.
      if (box == nullptr || !box->isVisible()) return;
      seen.push_back({box->windowTitle(), box->text(), box->icon()});
      // A box without a button of the wanted kind is rejected, so an unexpected box cannot hang
      // the test.
      box->button(answer_) != nullptr ? box->button(answer_)->click() : box->reject();
    });
    poll_.start(5);
  }
  struct Seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
  };
  // In the order the boxes appeared; tests count them through its size.
  std::vector<Seen> seen;

 private:
  QMessageBox::StandardButton answer_;
  QTimer poll_;
};

class SettingsDialogTest : public ::testing::Test {
 protected:
  // hanako is copied from taro and only the user and server changed, so both accounts share the
  // password, port and ReplayAudio.
  void SetUp() override {
    AccountSettings taro;
    taro.User = "taro";
    taro.Server = "pop.example.jp";
    taro.Passwd = "secret";
    taro.Port = 110;
    taro.ReplayAudio = 1;
    AccountSettings hanako = taro;
    hanako.User = "hanako";
    hanako.Server = "mail.example.jp";
    saved_.accounts = {taro, hanako};
    saved_.options.Interval = 5;
    // A failed write stops the test here, before any dialog reads the file.
    ASSERT_EQ(SaveSettings(saved_, file()), 0);
    running_ = saved_;
  }

  std::filesystem::path file() const { return folder_.path() / "kitemail.ini"; }

  // Apply copies the dialog's settings into running_ and keeps the outcome in applied_. Cancel
  // replaces running_ with what the dialog hands back and counts the call. The dialog is opened
  // before it is returned. With no tester given, the dialog gets a null tester.
  std::unique_ptr<SettingsDialog> MakeDialog(ConnectionTester* tester = nullptr) {
    SettingsDialog::Dependencies deps;
    deps.settings_file = file();
    deps.skins_folder = folder_.path() / "Skins";
    // Reads running_ on each call, so a change made to running_ before MakeDialog (as in the theme
    // test) reaches the dialog.
    deps.current_settings = [this] { return running_; };
    deps.apply = [this](const Settings& s, const ApplyOutcome& o,
                        const std::vector<BoardListItem>&) {
      running_ = s;
      applied_ = o;
    };
    deps.cancelled = [this](const Settings& s) {
      running_ = s;
      ++cancelled_;
    };
    deps.theme_labels = {U("ぴこら"), U("巣箱")};
    deps.tester = tester;
    deps.show_about = [this] { ++about_; };
    auto dialog = std::make_unique<SettingsDialog>(std::move(deps));
    dialog->Open();
    return dialog;
  }

  // Uses EXPECT, not ASSERT, so a failed load still returns the default Settings and the test goes
  // on.
  static Settings Load(const std::filesystem::path& path) {
    Settings settings;
    EXPECT_EQ(LoadSettings(path, settings), 0);
    return settings;
  }

  template <typename W>
  static W* Find(QWidget& dialog, const char* name) {
    // A missing widget is reported with its name, and the null pointer is returned as found.
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  test::TempFolder folder_;
  Settings saved_;
  Settings running_;  // what the program runs with
  // Empty until the apply callback runs, so has_value tells whether Apply went through.
  std::optional<ApplyOutcome> applied_;
  int cancelled_ = 0;
  int about_ = 0;
};

struct Caption {
  QString text;
  QRect place;  // in the window's coordinates
};

// Every text the window shows on labels, buttons, check boxes and group titles.
std::vector<Caption> Captions(QWidget& window) {
  // isVisibleTo keeps the widgets that show whenever the window shows, and leaves out those hidden
  // inside it.
  std::vector<Caption> captions;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    // mapTo gives each widget's top-left in the window, so captions in different nested layouts
    // can be compared.
    const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      captions.push_back({label->text(), place});
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      captions.push_back({button->text(), place});
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      // The title stands on the frame's top line.
      const int title = group->fontMetrics().height();
      // Example: a group at y 100 that is 200 pixels high, with a 15-pixel font, gets a caption
      // box from 100 to 114 with its centre at 107. Centring on the whole frame would put it near
      // 200.
      captions.push_back({group->title(), QRect(place.topLeft(), QSize(place.width(), title))});
    }
  }
  return captions;
}

TEST_F(SettingsDialogTest, EveryLabelIsShownInTheWindowsReadingOrder) {
  auto dialog = MakeDialog();
  EXPECT_EQ(dialog->windowTitle(), U("メールチェッカー環境設定"));
  const char* expected[] = {
      "アカウント名",
      "追加",
      "削除",
      "サーバタイプ",
      "サーバ名",
      "ポート番号",
      "パスワード",
      "接続テスト",
      "SSLで接続",
      "着メロ",
      "ファイル",
      "参照",
      "再生範囲",
      "秒目から",
      "秒目まで",
      "試聴",
      "停止",
      "フェードイン",
      "最初に検出したときだけ鳴らす",
      "共通項目",
      "監視周期",
      "分",
      "アイコン設定",
      "お知らせボード",
      "常に手前に表示",
      "新着で自動表示",
      "メールプログラム",
      "参照",
      "適用",
      "ｷｬﾝｾﾙ",
  };
  std::vector<Caption> captions = Captions(*dialog);
  // Each expected text, taking the first one not used yet (there are two "参照").
  std::vector<Caption> found;
  // Captions are searched in findChildren order, and each match is erased, so a repeated text
  // matches a different widget each time.
  for (const char* text : expected) {
    const auto it = std::find_if(captions.begin(), captions.end(),
                                 [&](const Caption& c) { return c.text == U(text); });
    ASSERT_NE(it, captions.end()) << text;
    found.push_back(*it);
    captions.erase(it);
  }
  // Reading order: each caption is on the same line, right of the one before, or below it.
  for (std::size_t i = 1; i < found.size(); ++i) {
    const Caption& a = found[i - 1];
    const Caption& b = found[i];
    // Six pixels of slack: centres at y 40 and 44 share a line, while 47 or more is below.
    // QRect::right() is left + width - 1, so a caption starting just past the earlier one's last
    // pixel counts as right of it.
    const bool same_line = std::abs(a.place.center().y() - b.place.center().y()) <= 6;
    const bool right = same_line && b.place.left() >= a.place.right();
    const bool below = b.place.center().y() > a.place.center().y() + 6;
    // A caption on the same line but starting left of the one before, or placed above it, fails.
    EXPECT_TRUE(right || below) << a.text.toStdString() << " then " << b.text.toStdString();
  }
  EXPECT_EQ(Find<QLineEdit>(*dialog, "password")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Find<QComboBox>(*dialog, "account")->isEditable());
  // Apply is the default button, so Enter in a field presses it.
  EXPECT_TRUE(Find<QPushButton>(*dialog, "apply")->isDefault());

  auto* about = Find<QPushButton>(*dialog, "about");
  EXPECT_EQ(about->text(), U("Kitemail のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
  // The about button only calls show_about, once per click.
  about->click();
  EXPECT_EQ(about_, 1);
}

TEST_F(SettingsDialogTest, ApplyWritesTheFileAndCancelThrowsEveryEditAway) {
  auto dialog = MakeDialog();
  auto* account = Find<QComboBox>(*dialog, "account");
  auto* server = Find<QLineEdit>(*dialog, "server");
  ASSERT_EQ(account->count(), 2);
  EXPECT_EQ(server->text(), U("pop.example.jp"));

  // Edit the first account, switch to the second: the edit is kept in the first.
  server->setText("pop.changed.jp");
  account->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, and the switch between accounts follows activated.
  emit account->activated(1);
  EXPECT_EQ(server->text(), U("mail.example.jp"));
  Find<QLineEdit>(*dialog, "interval")->setText("7");
  Find<QCheckBox>(*dialog, "top_most")->setChecked(true);
  // Apply hides the window and gives a check period of 7 × 60000 = 420000 ms.
  Find<QPushButton>(*dialog, "apply")->click();

  EXPECT_FALSE(dialog->isVisible());
  ASSERT_TRUE(applied_.has_value());
  EXPECT_EQ(applied_->check_period_ms, 7 * 60000);
  const Settings written = Load(file());
  ASSERT_EQ(written.accounts.size(), 2u);
  EXPECT_EQ(written.accounts[0].Server, "pop.changed.jp");
  EXPECT_EQ(written.options.Interval, 7);
  EXPECT_EQ(written.options.TopMost, 1);
  // After Apply, what the program runs with equals the file just written.
  EXPECT_EQ(running_, written);

  // Delete an account, add one, change a field, then Cancel: all of it is gone.
  dialog->Open();
  // Removes an account, then adds "jiro" from the combo's edit text, so the count goes 2, 1, 2.
  Find<QPushButton>(*dialog, "delete")->click();
  EXPECT_EQ(account->count(), 1);
  account->setEditText("jiro");
  Find<QPushButton>(*dialog, "add")->click();
  EXPECT_EQ(account->count(), 2);
  EXPECT_EQ(account->currentText(), U("jiro"));
  Find<QLineEdit>(*dialog, "interval")->setText("30");
  Find<QPushButton>(*dialog, "cancel")->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(cancelled_, 1);
  // Cancel leaves the file as written, and the cancelled callback puts the applied settings back
  // into running_.
  EXPECT_EQ(Load(file()), written) << "Cancel writes nothing";
  EXPECT_EQ(running_, written);
  // Reopening rebuilds the fields from the applied settings: two accounts starting with taro, and
  // interval 7.
  dialog->Open();
  EXPECT_EQ(account->count(), 2);
  EXPECT_EQ(account->itemText(0), U("taro"));
  EXPECT_EQ(Find<QLineEdit>(*dialog, "interval")->text(), U("7"));

  // The close box (and Esc) are Cancel too.
  Find<QLineEdit>(*dialog, "interval")->setText("99");
  // The close box counts as Cancel: a second cancelled call, and the file is not touched.
  dialog->close();
  EXPECT_EQ(cancelled_, 2);
  EXPECT_EQ(Load(file()), written);
}

TEST_F(SettingsDialogTest, ARefusedNumberStopsApplyWithItsMessageAndFocus) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;
  };
  // A non-number, a number below the range, and a port with a letter O in place of a zero.
  const Case cases[] = {
      {"interval", "abc", "整数を入力してください。"},
      {"interval", "0", "1 から 1440 までの整数を入力してください。"},
      {"port", "11O", "整数を入力してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + std::string("=") + c.value);
    // Each case starts from the unchanged file, since no Apply in these cases gets through.
    auto dialog = MakeDialog();
    auto* field = Find<QLineEdit>(*dialog, c.field);
    field->setText(c.value);
    // A valid edit alongside the refused one: had Apply gone through, the file would no longer
    // equal saved_.
    Find<QLineEdit>(*dialog, "server")->setText("pop.not-saved.jp");
    // Made before the click, because the click does not return until the box is answered.
    MessageBoxAnswerer answerer;
    Find<QPushButton>(*dialog, "apply")->click();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, U(c.message));
    EXPECT_EQ(answerer.seen[0].caption, U("環境設定"));
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialog->isVisible()) << "the window stays open";
    EXPECT_FALSE(applied_.has_value());
    EXPECT_EQ(Load(file()), saved_) << "nothing is saved";
    // Focus moves to the refused field, and its text stays as typed.
    EXPECT_EQ(dialog->focusWidget(), field);
    EXPECT_EQ(field->text(), U(c.value)) << "the refused text stays for the user to mend";
  }
}

TEST_F(SettingsDialogTest, TwoMidiRingtonesAskBeforeSavingAndNoKeepsTheWindowOpen) {
  // "A.MID" and "b.mid" differ in the case of their extensions; both count as MIDI.
  saved_.accounts[0].Audio = "/sounds/A.MID";
  saved_.accounts[1].Audio = "/sounds/b.mid";
  ASSERT_EQ(SaveSettings(saved_, file()), 0);
  // MakeDialog reads running_, so it must follow the rewritten file.
  running_ = saved_;
  auto dialog = MakeDialog();
  Find<QLineEdit>(*dialog, "interval")->setText("9");
  {
    // Scoped so its poll timer is gone before the Yes answerer starts; otherwise both would answer
    // the same box.
    MessageBoxAnswerer no(QMessageBox::No);
    Find<QPushButton>(*dialog, "apply")->click();
    ASSERT_EQ(no.seen.size(), 1u);
    EXPECT_EQ(no.seen[0].caption, U("Question"));
    EXPECT_EQ(no.seen[0].icon, QMessageBox::Question);
    EXPECT_TRUE(no.seen[0].text.startsWith(U("着信音にMIDIファイルが複数のアカウントで")));
  }
  EXPECT_TRUE(dialog->isVisible());
  // Answering No leaves the window open and the file at the old interval 5.
  EXPECT_EQ(Load(file()).options.Interval, 5);
  MessageBoxAnswerer yes(QMessageBox::Yes);
  Find<QPushButton>(*dialog, "apply")->click();
  EXPECT_EQ(yes.seen.size(), 1u);
  EXPECT_FALSE(dialog->isVisible());
  // Answering Yes saves interval 9 and closes the window.
  EXPECT_EQ(Load(file()).options.Interval, 9);
}

TEST_F(SettingsDialogTest, ServerTypeAndRingtoneSwitchTheirFields) {
  auto dialog = MakeDialog();
  auto* type = Find<QComboBox>(*dialog, "server_type");
  auto* server = Find<QLineEdit>(*dialog, "server");
  auto* port = Find<QLineEdit>(*dialog, "port");
  type->setCurrentIndex(kServTypeHttpMail);
  // Choosing HTTP-mail fills the server field with a URL and disables the port field.
  emit type->activated(kServTypeHttpMail);
  EXPECT_TRUE(server->text().endsWith("/svcs/hotmail/httpmail.asp"))
      << server->text().toStdString();
  EXPECT_FALSE(port->isEnabled());
  type->setCurrentIndex(kServTypePop3);
  emit type->activated(kServTypePop3);
  // Going back to POP3 empties the server field and enables the port again.
  EXPECT_TRUE(server->text().isEmpty());
  EXPECT_TRUE(port->isEnabled());

  auto* ringtone = Find<QGroupBox>(*dialog, "ringtone");
  auto* file_browse = Find<QPushButton>(*dialog, "ringtone_browse");
  auto* feedin = Find<QCheckBox>(*dialog, "feedin");
  // The saved accounts leave the ringtone box unchecked, and the browse button follows it.
  EXPECT_FALSE(ringtone->isChecked());
  EXPECT_FALSE(file_browse->isEnabled());
  EXPECT_TRUE(feedin->isEnabled()) << "fade-in does not follow the ringtone box";
  ringtone->setChecked(true);
  // setChecked alone emits toggled but not clicked, and the dependent fields follow clicked.
  emit ringtone->clicked(true);
  EXPECT_TRUE(file_browse->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(*dialog, "preview")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "ring_only_first")->isEnabled());
}

// The program lists two themes; the saved one is gone (its strip was removed).
TEST_F(SettingsDialogTest, AThemeNoLongerListedKeepsItsOptionAtApply) {
  // Theme 5 lies past the two labels given, so the combo shows no selection (-1). Apply must still
  // write 5, not -1 or 0.
  running_.options.Icon = 5;
  auto dialog = MakeDialog();
  EXPECT_EQ(Find<QComboBox>(*dialog, "icon_theme")->currentIndex(), -1);
  Find<QPushButton>(*dialog, "apply")->click();
  EXPECT_EQ(Load(file()).options.Icon, 5);
  dialog->Open();
  // An explicit pick replaces the kept value: index 1 is saved as 1.
  Find<QComboBox>(*dialog, "icon_theme")->setCurrentIndex(1);
  Find<QPushButton>(*dialog, "apply")->click();
  EXPECT_EQ(Load(file()).options.Icon, 1);
}

// The browse offers the installed mail programs, whose command goes in as it is, then a file,
// whose path goes in quoted.
TEST_F(SettingsDialogTest, MailProgramBrowseStoresTheCommandOrAQuotedPath) {
  // Built by hand to supply mail_programs and choose_mailer_file. With no apply callback, the file
  // is the only result checked.
  SettingsDialog::Dependencies deps;
  deps.settings_file = file();
  deps.skins_folder = folder_.path() / "Skins";
  deps.current_settings = [this] { return running_; };
  deps.mail_programs = [] {
    return std::vector<MailProgram>{{"Sylpheed", "sylpheed"}, {"Mutt", "xterm -e mutt"}};
  };
  // A path with a space, to show how a chosen file is written into the command.
  deps.choose_mailer_file = [](QWidget*) { return QString("/opt/mail tools/mua"); };
  SettingsDialog dialog(std::move(deps));
  dialog.Open();
  auto* mailer = Find<QLineEdit>(dialog, "mailer");
  auto* browse = Find<QPushButton>(dialog, "mailer_browse");
  // Picks item `index` of the menu the browse opens.
  const auto pick = [&](int index) {
    // The 50 ms timer fires inside the menu's popup loop that the click opens. It triggers the
    // chosen action, then closes the menu so that click returns.
    QTimer::singleShot(50, [index] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      const QList<QAction*> items = menu->actions();
      ASSERT_EQ(items.size(), 4);  // two programs, a separator, the file
      items[index]->trigger();
      menu->close();
    });
    browse->click();
  };
  // Item 1 is the second program; its command goes in unchanged, spaces and all.
  pick(1);
  EXPECT_EQ(mailer->text(), U("xterm -e mutt"));
  // Item 3 asks choose_mailer_file for a path, and the path goes in wrapped in double quotes.
  pick(3);
  EXPECT_EQ(mailer->text(), U("\"/opt/mail tools/mua\""));
  Find<QPushButton>(dialog, "apply")->click();
  EXPECT_EQ(Load(file()).options.Mailer, "\"/opt/mail tools/mua\"");
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returns false so every paint still reaches the widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class SettingsDialogConnectionTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    // Skips before the base SetUp, so no settings file is written for a skipped test.
    if (!test::DovecotServer::Available()) GTEST_SKIP() << "dovecot is not installed";
    // Dovecot serves one user, taro with password secret, the same as the first saved account.
    dovecot_ = std::make_unique<test::DovecotServer>(
        std::vector<test::MailUser>{{"taro", "secret"}}, nullptr);
    SettingsDialogTest::SetUp();
  }

  // Runs the test with `password` and returns the one message it showed; counts the timer ticks
  // and paints while it runs.
  MessageBoxAnswerer::Seen RunTest(const char* password) {
    // Real mailbox checks on the system clock, not a stub, so the test really connects to Dovecot.
    SystemClock clock;
    CoreMailboxChecks checks(clock);
    ConnectionTester tester(checks);
    auto dialog = MakeDialog(&tester);
    // Points the first account at the local Dovecot POP3 port, keeping user taro.
    Find<QLineEdit>(*dialog, "server")->setText("127.0.0.1");
    Find<QLineEdit>(*dialog, "port")->setText(QString::number(dovecot_->pop3_port()));
    Find<QLineEdit>(*dialog, "password")->setText(password);

    PaintCounter counter;
    dialog->installEventFilter(&counter);
    QTimer ticker;
    ticks_ = 0;
    // Every 20 ms the ticker counts a tick and asks for a repaint. The counts show whether the
    // event loop kept running while the test ran.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      ++ticks_;
      dialog->update();
    });
    ticker.start(20);
    // Made before the click, so the result box is caught whenever it appears.
    MessageBoxAnswerer answerer;
    Find<QPushButton>(*dialog, "connection_test")->click();
    // The click returns while the test still runs. Meanwhile the cursor is busy and the password
    // field is disabled.
    EXPECT_TRUE(tester.running()) << "the test runs while the click returns";
    EXPECT_EQ(dialog->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(Find<QLineEdit>(*dialog, "password")->isEnabled());
    // Waits up to 20 s for the result box. The paint count is taken as soon as it appears.
    EXPECT_TRUE(SpinUntil([&] { return !answerer.seen.empty(); }, 20000));
    paints_ = counter.paints;
    EXPECT_FALSE(tester.running());
    EXPECT_EQ(dialog->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Find<QLineEdit>(*dialog, "password")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(*dialog, "server")->text(), U("127.0.0.1"));
    dialog->removeEventFilter(&counter);
    // A default Seen, with empty texts, when no box came up in time.
    return answerer.seen.empty() ? MessageBoxAnswerer::Seen{} : answerer.seen.front();
  }

  std::unique_ptr<test::DovecotServer> dovecot_;
  int ticks_ = 0;
  int paints_ = 0;
};

TEST_F(SettingsDialogConnectionTest, RightPasswordConnects) {
  const MessageBoxAnswerer::Seen seen = RunTest("secret");
  EXPECT_EQ(seen.text, U("正しく接続できました。"));
  EXPECT_EQ(seen.caption, U("環境設定"));
  EXPECT_EQ(seen.icon, QMessageBox::Information);
}

// A refused login takes Dovecot about 2 s (its penalty): the window keeps drawing meanwhile.
TEST_F(SettingsDialogConnectionTest, WrongPasswordShowsTheReasonAndTheWindowKeepsDrawing) {
  const MessageBoxAnswerer::Seen seen = RunTest("wrong");
  const QStringList lines = seen.text.split('\n');
  // Three lines: the failure, the advice, and the reason the check gave.
  ASSERT_EQ(lines.size(), 3) << seen.text.toStdString();
  EXPECT_EQ(lines[0], U("接続できませんでした。"));
  EXPECT_EQ(lines[1], U("アカウント名、サーバ名、パスワードを確認して下さい"));
  EXPECT_EQ(lines[2], U("login refused")) << "the outcome's reason on a line of its own";
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  // About 2 s of penalty at one tick per 20 ms allows around 100 ticks; 20 leaves slack for a
  // loaded machine.
  EXPECT_GE(ticks_, 20) << "the timer ticked while the test ran";
  EXPECT_GE(paints_, 10) << "the window was painted while the test ran";
}

TEST_F(SettingsDialogTest, ConnectionTestAsksForTheMissingFieldsWithoutTesting) {
  int tests = 0;
  // A stub check that only counts its calls, so the test can prove it never ran.
  ConnectionTester tester([&](const AccountSettings&, int) {
    ++tests;
    return CheckOutcome::Ran(0, 0);
  });
  auto dialog = MakeDialog(&tester);
  // The other fields keep taro's values, so the password is the only field missing.
  Find<QLineEdit>(*dialog, "password")->clear();
  MessageBoxAnswerer answerer;
  Find<QPushButton>(*dialog, "connection_test")->click();
  ASSERT_EQ(answerer.seen.size(), 1u);
  EXPECT_EQ(answerer.seen[0].text, U("パラメータを入力して下さい"));
  EXPECT_FALSE(tester.running());
  // The dialog asked for the missing field without starting the tester.
  EXPECT_EQ(tests, 0);
}

}  // namespace
}  // namespace kitemail
