// kitemail-check as a user runs it: arguments, exit statuses, output, the single-instance rule,
// stopping by signal, and two cycles against a real Dovecot with junk filtering on.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <thread>

#include "cli/check_options.h"
#include "settings/settings_file.h"
#include "stub/cp932_text.h"
#include "stub/dovecot_server.h"
#include "stub/loopback_listener.h"
#include "stub/message_corpus.h"
#include "stub/subprocess.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::RunProcess;

// Path of the built kitemail-check program, supplied as the KITEMAIL_CHECK_BINARY macro.
const std::string kBinary = KITEMAIL_CHECK_BINARY;

// The POP3 account "taro" with password "secret" on a loopback server's `port`.
AccountSettings TaroOn(int port) {
  AccountSettings account;
  account.User = "taro";
  account.Server = "127.0.0.1";
  account.Port = port;
  account.Passwd = "secret";
  return account;
}

TEST(CheckOptions, Parses) {
  std::string error;
  // --every accepts 0 while --cycles does not; the bad list below rejects a cycles count of 0 and
  // an every of -1.
  const auto options = ParseCheckOptions(
      {"--folder", "/srv/k", "--settings", "a.ini", "--cycles", "2", "--every", "0"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->folder, "/srv/k");
  EXPECT_EQ(options->settings, "a.ini");
  EXPECT_EQ(options->cycles, 2);
  EXPECT_EQ(options->every, 0);
  // Each of these fails: a cycles count of 0 or one that is not a number, a negative every, an
  // option with no value, a bare word, and an empty settings name.
  const std::vector<std::vector<std::string>> bad = {{"--cycles", "0"}, {"--cycles", "x"},
                                                     {"--every", "-1"}, {"--folder"},
                                                     {"extra"},         {"--settings", ""}};
  // args[0] names the failing case in the message.
  for (const auto& args : bad) EXPECT_FALSE(ParseCheckOptions(args, error)) << args[0];
}

// Without --folder and --settings the checker takes the desktop program's folder and file.
TEST(CheckOptions, DefaultFolderAndSettingsAreTheDesktopProgramsOwn) {
  test::TempFolder temp;
  temp.Write("portable/kitemail.ini", "");
  // The environment used when no --folder is given; in the cases below, the installed program
  // lands in the kitemail folder under /xdg.
  const FolderEnvironment env{"/xdg", "/home/u"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::filesystem::path executable;
    std::filesystem::path folder;
    std::filesystem::path settings;
    bool chosen_by_rule;
  };
  // An executable whose own folder holds kitemail.ini, the portable copy, uses that folder;
  // otherwise the folder comes from env. --folder overrides both, and chosen_by_rule is true only
  // when no --folder was given. The settings name defaults to kitemail.ini.
  const Case cases[] = {
      {"installed", {}, "/usr/bin/kitemail-check", "/xdg/kitemail", "kitemail.ini", true},
      {"portable copy",
       {},
       temp.path() / "portable/kitemail-check",
       temp.path() / "portable",
       "kitemail.ini",
       true},
      {"explicit folder",
       {"--folder", "/srv/k"},
       "/usr/bin/kitemail-check",
       "/srv/k",
       "kitemail.ini",
       false},
      {"explicit both",
       {"--folder", "/srv/k", "--settings", "Other.ini"},
       "/usr/bin/kitemail-check",
       "/srv/k",
       "Other.ini",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto options = ParseCheckOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    const auto paths = ResolveCheckPaths(*options, c.executable, env);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->folder, c.folder);
    EXPECT_EQ(paths->settings, c.settings);
    EXPECT_EQ(paths->chosen_by_rule, c.chosen_by_rule);
  }
  std::string error;
  EXPECT_FALSE(ResolveCheckPaths(*ParseCheckOptions({}, error), "/usr/bin/kitemail-check", {}))
      << "no folder given and no home known";
}

TEST(KitemailCheck, BadArgumentsAndUnreadableSettings) {
  // --cycles without a value is an argument error: exit status 2, the usage text on stderr and
  // nothing on stdout.
  const test::ProcessResult bad = RunProcess({kBinary, "--cycles"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("usage: kitemail-check"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "");

  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "kitemail.ini");  // not a readable file
  const test::ProcessResult unreadable =
      RunProcess({kBinary, "--folder", folder.path(), "--cycles", "1"});
  // A settings path that exists but cannot be read as a file also ends with status 2, and the
  // error names the file.
  EXPECT_EQ(unreadable.exit_code, 2);
  EXPECT_NE(unreadable.err.find("kitemail.ini"), std::string::npos) << unreadable.err;
}

TEST(KitemailCheck, NoSettingsFileMeansNoAccounts) {
  test::TempFolder folder;
  // With no kitemail.ini in the folder the run still succeeds, and its one cycle shows the board
  // lines for having no accounts.
  const test::ProcessResult r = RunProcess({kBinary, "--folder", folder.path(), "--cycles", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Each board line is "board", a tab, a six-digit RRGGBB colour and code page 932 text. The last
  // line has a colour and no text.
  EXPECT_EQ(r.out, "cycle 1\n" +
                       test::Sjis("board\tdd00ddアカウントが設定させていません。\n"
                                  "board\tdd00dd環境設定をおこなって下さい。\n") +
                       "board\td0dddd\n");
}

TEST(KitemailCheck, OneInstancePerSettingsFileAndStopsOnSigterm) {
  test::TempFolder folder;
  // An hour between cycles keeps this checker alive for the rest of the test. The loop polls its
  // output every 10 ms, up to 200 times, until a board line appears.
  test::Process first({kBinary, "--folder", folder.path(), "--every", "3600"});
  for (int i = 0; i < 200 && first.Output().find("board") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const test::ProcessResult second = RunProcess({kBinary, "--folder", folder.path()}, 5000);
  // A second checker on the same folder and settings file exits with status 3 and reports that one
  // is already running.
  EXPECT_EQ(second.exit_code, 3);
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  const test::ProcessResult other =
      RunProcess({kBinary, "--folder", folder.path(), "--settings", "Other.ini", "--cycles", "1"});
  EXPECT_EQ(other.exit_code, 0) << "another settings file is another instance";

  // SIGTERM must end the waiting first checker with status 0 in under 2 s, long before its next
  // cycle would be due.
  const auto start = std::chrono::steady_clock::now();
  ::kill(first.pid(), SIGTERM);
  const test::ProcessResult stopped = first.Wait(5000);
  EXPECT_EQ(stopped.exit_code, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(KitemailCheck, TwoCyclesAgainstDovecotWithJunkFiltering) {
  // Needs a dovecot binary on the system; without one the test is skipped.
  if (!test::DovecotServer::Available()) GTEST_SKIP() << "dovecot is not installed";
  test::DovecotServer dovecot({{"taro", "secret"}}, nullptr);
  // Three corpus messages go into taro's mailbox before the checker runs.
  for (const char* name : {"jp_iso2022.eml", "en_spam.eml", "en_friend.eml"}) {
    dovecot.Deliver("taro", test::CorpusMessage(name));
  }
  test::TempFolder folder;
  folder.Write("ring.wav", "RIFF");
  // One sender address is written to Conf/Allow.txt before a run with DelJunkMsg switched on.
  folder.Write("Conf/Allow.txt", "mike@example.org\n");
  Settings settings;
  settings.options.DelJunkMsg = 1;
  AccountSettings account = TaroOn(dovecot.pop3_port());
  // The account rings ring.wav when mail is found; the expected output shows it ringing in the
  // first cycle only.
  account.AudioON = 1;
  account.Audio = "ring.wav";
  account.ReplayAudio = 1;
  settings.accounts = {account};
  // SaveSettings returns 0 on success. The checker reads this file as its default kitemail.ini in
  // the folder.
  ASSERT_EQ(SaveSettings(settings, folder.path() / "kitemail.ini"), 0);

  const test::ProcessResult r =
      RunProcess({kBinary, "--folder", folder.path(), "--cycles", "2", "--every", "0"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The default board has the scheme "W": the darker colours.
  const std::string mail_line =
      "board\t0000aataro@127.0.0.1\nboard\ta020a0" + test::Sjis("にメールが届いています") + "\n";
  EXPECT_EQ(r.out, "cycle 1\nring 0\n0\t1\t3\t1\ttaro@127.0.0.1\n" + mail_line +
                       "cycle 2\n0\t1\t2\t0\ttaro@127.0.0.1\n" + mail_line)
      << "the spam is deleted in cycle 1; cycle 2 finds nothing new and rings no more";
  // After both cycles, two of the three delivered messages remain on the server, and
  // Conf/junklog.txt holds a line with the text Cheap watches.
  EXPECT_EQ(dovecot.MessageCount("taro"), 2);
  EXPECT_NE(folder.Read("Conf/junklog.txt").find(" Cheap watches"), std::string::npos);
}

TEST(KitemailCheck, SkinBoardColoursAndAnExclusiveRingtoneThatRingsEveryCycle) {
  if (!test::DovecotServer::Available()) GTEST_SKIP() << "dovecot is not installed";
  test::DovecotServer dovecot({{"taro", "secret"}}, nullptr);
  dovecot.Deliver("taro", test::CorpusMessage("jp_iso2022.eml"));
  test::TempFolder folder;
  folder.Write("ring.mid", "MThd");
  folder.Write("Skins/Night(B).bmp", "BM");
  Settings settings;
  settings.options.Notify = 4;  // the first skin: light text colours
  settings.options.NotifyName = "Skins/Night(B).bmp";
  AccountSettings account = TaroOn(dovecot.pop3_port());
  account.AudioON = 1;
  account.Audio = "ring.mid";  // MIDI: exclusive
  account.ReplayAudio = 0;     // rings at every cycle while mail waits
  settings.accounts = {account};
  ASSERT_EQ(SaveSettings(settings, folder.path() / "kitemail.ini"), 0);

  const test::ProcessResult r =
      RunProcess({kBinary, "--folder", folder.path(), "--cycles", "2", "--every", "0"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // With this skin the account line is 00cccc and the notice line is d0dddd, where the default
  // board gives 0000aa and a020a0.
  const std::string mail_line =
      "board\t00cccctaro@127.0.0.1\nboard\td0dddd" + test::Sjis("にメールが届いています") + "\n";
  EXPECT_EQ(r.out, "cycle 1\nring 0\n0\t1\t1\t1\ttaro@127.0.0.1\n" + mail_line +
                       "cycle 2\nring 0\n0\t1\t1\t0\ttaro@127.0.0.1\n" + mail_line)
      << "the ended ringtone gives up the exclusive mark, so the waiting mail rings again";
}

TEST(KitemailCheck, SigtermWhileAServerStaysSilentEndsTheProgramAtOnce) {
  test::LoopbackListener silent;  // accepts connections and never says a word
  test::TempFolder folder;
  Settings settings;
  AccountSettings account = TaroOn(silent.port());
  settings.accounts = {account};
  ASSERT_EQ(SaveSettings(settings, folder.path() / "kitemail.ini"), 0);

  // The checker runs one cycle only; the loop waits until it has printed its cycle 1 line.
  test::Process checker({kBinary, "--folder", folder.path(), "--cycles", "1"});
  for (int i = 0; i < 200 && checker.Output().find("cycle 1") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // waiting for the greeting now
  // The clock starts just before SIGTERM, so the 1 s limit covers only how long the checker takes
  // to end while the silent server holds it.
  const auto start = std::chrono::steady_clock::now();
  ::kill(checker.pid(), SIGTERM);
  const test::ProcessResult stopped = checker.Wait(5000);
  EXPECT_EQ(stopped.exit_code, 0) << stopped.err;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(stopped.out, "cycle 1\n") << "a stopped cycle prints no partial result";
}

}  // namespace
}  // namespace kitemail
