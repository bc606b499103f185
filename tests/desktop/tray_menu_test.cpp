// The tray menu as the program builds it: labels, separators and check marks as the user sees
// them, and what choosing each item does to the settings file, the start-up entry and the mail
// program.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <filesystem>

#include "desktop/desktop_app.h"
#include "settings/settings_file.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

namespace fs = std::filesystem;

// The menu's labels in its order, as UTF-8; "-" is a separator.
const char* const kLabels[] = {
    "\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83"
    "\xA0\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F",          // メールプログラムを開く
    "\xE7\x92\xB0\xE5\xA2\x83\xE8\xA8\xAD\xE5\xAE\x9A",  // 環境設定
    "-",
    // 起動時に有効にする
    "\xE8\xB5\xB7\xE5\x8B\x95\xE6\x99\x82\xE3\x81\xAB\xE6\x9C\x89\xE5\x8A\xB9\xE3\x81\xAB\xE3\x81"
    "\x99\xE3\x82\x8B",
    // 多重演奏をしない
    "\xE5\xA4\x9A\xE9\x87\x8D\xE6\xBC\x94\xE5\xA5\x8F\xE3\x82\x92\xE3\x81\x97\xE3\x81\xAA\xE3\x81"
    "\x84",
    // 日本語メッセージ以外を削除
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\xA1\xE3\x83\x83\xE3\x82\xBB\xE3\x83\xBC\xE3\x82"
    "\xB8\xE4\xBB\xA5\xE5\xA4\x96\xE3\x82\x92\xE5\x89\x8A\xE9\x99\xA4",
    // キーワードによる迷惑メールを削除
    "\xE3\x82\xAD\xE3\x83\xBC\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89\xE3\x81\xAB\xE3\x82\x88\xE3\x82"
    "\x8B\xE8\xBF\xB7\xE6\x83\x91\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\x92\xE5\x89\x8A\xE9"
    "\x99\xA4",
    "Whois\xE3\x81\xA7[JP]\xE4\xBB\xA5\xE5\xA4\x96\xE3\x82\x92\xE5\x89\x8A\xE9\x99\xA4",  // Whoisで[JP]以外を削除
    // ログに残すだけで、削除しない
    "\xE3\x83\xAD\xE3\x82\xB0\xE3\x81\xAB\xE6\xAE\x8B\xE3\x81\x99\xE3\x81\xA0\xE3\x81\x91\xE3\x81"
    "\xA7\xE3\x80\x81\xE5\x89\x8A\xE9\x99\xA4\xE3\x81\x97\xE3\x81\xAA\xE3\x81\x84",
    "-",
    "\xE7\xB5\x82\xE4\xBA\x86",  // 終了
};

// Each test gets its own temporary folder, with the settings in app/, the start-up entries under
// config/ and a stub executable in bin/.
class TrayMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The autostart entry must name this stub's path; owner_all gives the owner read, write and
    // execute.
    executable_ = temp_.Write("bin/kitemail", "#!/bin/sh\n");
    fs::permissions(executable_, fs::perms::owner_all);
  }

  // The program on `settings`, saved to its folder and loaded as at start-up.
  std::unique_ptr<DesktopApp> Program(const Settings& settings) {
    fs::create_directories(folder());
    EXPECT_EQ(SaveSettings(settings, folder() / "kitemail.ini"), 0);
    // The last path is the config root, and the start-up test expects its entry in that root's
    // autostart subfolder.
    auto app = std::make_unique<DesktopApp>(
        DesktopPaths{folder(), "kitemail", executable_, temp_.path() / "config"});
    // The ini file was written before construction, so Load reads what the test set, as at a real
    // start-up.
    app->Load();
    return app;
  }

  fs::path folder() const { return temp_.path() / "app"; }
  // Reads the file anew on each call, so assertions see what reached the disk rather than the
  // program's memory.
  Settings Saved() const {
    Settings settings;
    EXPECT_EQ(LoadSettings(folder() / "kitemail.ini", settings), 0);
    return settings;
  }

  // Positions count separators too, so with the labels above, 3 is the start-up item and 10 is the
  // exit item.
  static QAction* Item(DesktopApp& app, int position) {
    return app.tray().menu()->actions().at(position);
  }
  // Returns one entry per action, separators included, so its indexes match Item positions.
  static std::vector<bool> Checks(DesktopApp& app) {
    app.tray().RefreshMenu();  // as when the menu opens
    std::vector<bool> checks;
    for (QAction* action : app.tray().menu()->actions()) checks.push_back(action->isChecked());
    return checks;
  }

  test::TempFolder temp_;
  fs::path executable_;
};

TEST_F(TrayMenuTest, LabelsOrderSeparatorsAndChecksFromTheOptions) {
  Settings settings;
  settings.options.NoDuplic = 1;
  settings.options.DelWhoisTest = 1;
  auto app = Program(settings);
  const QList<QAction*> actions = app->tray().menu()->actions();
  // Eleven actions: nine items and two separators, in kLabels order.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kLabels)));
  for (int i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(i);
    if (std::string_view(kLabels[i]) == "-") {
      EXPECT_TRUE(actions[i]->isSeparator());
    } else {
      EXPECT_EQ(actions[i]->text(), QString::fromUtf8(kLabels[i]));
      // Only positions 3 to 8, the start-up item and the five option items, are checkable.
      EXPECT_EQ(actions[i]->isCheckable(), i >= 3 && i <= 8);
    }
  }
  // Only 4 and 8 are checked: the items for NoDuplic and DelWhoisTest, which were set above.
  const std::vector<bool> expected = {false, false, false, false, true, false,
                                      false, false, true,  false, false};
  EXPECT_EQ(Checks(*app), expected);
}

// Each option item switches its option, writes the file at once, and the check mark follows.
TEST_F(TrayMenuTest, OptionItemsSwitchAndSaveAtOnce) {
  // A pointer to member lets one loop read and compare each option in both the saved settings and
  // the live settings.
  struct Case {
    int position;
    int GlobalOptions::*option;
  };
  const Case cases[] = {{4, &GlobalOptions::NoDuplic},
                        {5, &GlobalOptions::DelJunkMsg},
                        {6, &GlobalOptions::DelKeywordMsg},
                        {7, &GlobalOptions::DelWhoisUse},
                        {8, &GlobalOptions::DelWhoisTest}};
  Settings settings;
  // With one option starting at 1, that case switches off first, so both directions get covered.
  settings.options.DelKeywordMsg = 1;
  auto app = Program(settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Read from disk, so the expectation holds whichever value the option starts with.
    const int before = Saved().options.*c.option;
    Item(*app, c.position)->trigger();
    EXPECT_EQ(Saved().options.*c.option, before == 0 ? 1 : 0) << "written at once";
    // The running checker's copy changes too, not only the file.
    EXPECT_EQ(app->checker().settings().options.*c.option, before == 0 ? 1 : 0);
    EXPECT_EQ(Checks(*app)[static_cast<std::size_t>(c.position)], before == 0);
    // A second choice restores the starting value, so the next case begins with an unchanged file.
    Item(*app, c.position)->trigger();
    EXPECT_EQ(Saved().options.*c.option, before);
  }
  // The menu never touches Notify, so it must come back equal to what was saved.
  EXPECT_EQ(Saved().options.Notify, settings.options.Notify) << "the rest of the file is kept";
}

TEST_F(TrayMenuTest, StartupItemCreatesThenDeletesTheAutostartEntry) {
  auto app = Program(Settings{});
  // Lies under the config root that Program hands to DesktopPaths.
  const fs::path entry = temp_.path() / "config/autostart/kitemail.desktop";
  Item(*app, 3)->trigger();
  ASSERT_TRUE(fs::exists(entry));
  // The entry must name the stub executable written in SetUp.
  EXPECT_NE(temp_.Read("config/autostart/kitemail.desktop").find(executable_.string()),
            std::string::npos);
  EXPECT_TRUE(Checks(*app)[3]);
  Item(*app, 3)->trigger();
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(Checks(*app)[3]);
}

// The mail program's command line is split with its quotes respected, and it runs in the
// application folder.
TEST_F(TrayMenuTest, MailProgramRunsQuotedInTheApplicationFolder) {
  // The script writes its working directory, then each argument followed by '|', into out.txt in
  // that directory; the space in its folder name tests the quoting.
  const fs::path script =
      temp_.Write("mail tools/reader.sh", "#!/bin/sh\n{ pwd; printf '%s|' \"$@\"; } > out.txt\n");
  fs::permissions(script, fs::perms::owner_all);
  Settings settings;
  // The quoted path keeps its space, and "two words" must arrive as one argument.
  settings.options.Mailer = "\"" + script.string() + "\" --inbox \"two words\"";
  auto app = Program(settings);
  Item(*app, 0)->trigger();
  const fs::path out = folder() / "out.txt";
  QElapsedTimer waited;
  waited.start();
  // The program is started without waiting, so this polls every 20 ms for up to 5 s; an existing
  // but empty file means the script has not finished writing.
  while (!(fs::exists(out) && fs::file_size(out) > 0) && waited.elapsed() < 5000) {
    QThread::msleep(20);
  }
  ASSERT_TRUE(fs::exists(out));
  // The first line proves the program ran in the application folder; the rest shows the quotes
  // removed and the two words kept as one argument.
  EXPECT_EQ(temp_.Read("app/out.txt"), folder().string() + "\n--inbox|two words|");
}

// The default mail program belongs to another system; a new user's double click opens the
// desktop's installed mail program instead.
TEST_F(TrayMenuTest, TheDefaultMailProgramOpensTheInstalledOne) {
  // A desktop entry in the Email category, found through XDG_DATA_HOME.
  temp_.Write("data/applications/reader.desktop",
              "[Desktop Entry]\nType=Application\nName=Reader\nExec=reader --inbox %u\n"
              "Categories=Network;Email;\n");
  const QByteArray saved_home = qgetenv("XDG_DATA_HOME");
  const QByteArray saved_dirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((temp_.path() / "data").string()));
  // Points the system data folders at a path with no entries, so only the reader entry above can
  // be found.
  qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((temp_.path() / "none").string()));
  auto app = Program(Settings{});
  // The %u field code and the space before it are dropped.
  EXPECT_EQ(app->MailerCommandLine(), "reader --inbox");
  app->checker().settings().options.Mailer = "mutt";
  EXPECT_EQ(app->MailerCommandLine(), "mutt") << "a chosen program is used as it is";
  // Restores both variables, unsetting any that was unset before, so later tests see the original
  // environment.
  for (const auto& [name, saved] :
       {std::pair{"XDG_DATA_HOME", saved_home}, std::pair{"XDG_DATA_DIRS", saved_dirs}}) {
    if (saved.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, saved);
    }
  }
}

TEST_F(TrayMenuTest, EmptyOrMissingMailProgramStartsNothing) {
  Settings settings;
  settings.options.Mailer = "";
  auto app = Program(settings);
  // An empty command starts nothing and reports false.
  EXPECT_FALSE(app->RunMailProgram());
  app->checker().settings().options.Mailer = "/nonexistent/mailer --x";
  // So does a command whose program does not exist.
  EXPECT_FALSE(app->RunMailProgram());
}

TEST_F(TrayMenuTest, ExitTakesTheIconOutOfTheTray) {
  auto app = Program(Settings{});
  app->tray().Show();
  // Position 10 is the exit item, and choosing it must hide the icon.
  Item(*app, 10)->trigger();
  EXPECT_FALSE(app->tray().visible());
}

}  // namespace
}  // namespace kitemail
