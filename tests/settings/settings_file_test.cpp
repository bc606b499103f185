/*
 * Tests the settings file functions on the text they produce and read and on real files.
 * FormatSettings writes each option and then each account's numbered keys with CRLF line ends, and
 * ParseSettings must read that text back to an equal Settings. The parse tests check the recovery
 * rules: flag reading, range clamping, dropping and renumbering accounts, the older unnumbered
 * keys, a line limit of 511 bytes, and cutting text on a character boundary. SaveSettings and
 * LoadSettings are tested on a temporary folder for file mode, missing and unreadable files, and a
 * write that fails partway.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "settings/password_codec.h"
#include "stub/cp932_text.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::Sjis;
using test::TempFolder;

// Fixture with every field away from its default, so a round trip that lost any field would fail.
// It has CP932 user and password text, fractional PlayTo and AudioLen values, and a second
// HttpMail account. Notify=5 stays as written only because NotifyName is set, as the clamp test
// shows.
Settings TwoAccounts() {
  Settings s;
  s.options.Icon = 2;
  s.options.Notify = 5;
  s.options.NotifyName = "./Skins/Night(B).bmp";
  s.options.Mailer = "\"/usr/bin/thunderbird\"";
  s.options.Interval = 10;
  s.options.AutoBoard = 1;
  s.options.DelJunkMsg = 1;
  s.options.DelWhoisTest = 1;

  AccountSettings pop;
  pop.User = Sjis("山田太郎");
  pop.Server = "pop.example.jp";
  pop.Passwd = Sjis("ソ表パス");
  pop.Audio = "/home/taro/ring.mid";
  pop.ServType = kServTypeApop;
  pop.Port = 995;
  pop.SSL = 1;
  pop.AudioON = 1;
  pop.ReplayAudio = 1;
  pop.PlayFrom = 3;
  pop.PlayTo = 12.5f;
  pop.AudioLen = 30.25f;

  AccountSettings web;
  web.User = "taro@example.com";
  web.Server = "services.example.com/svcs/hotmail/httpmail.asp";
  web.Passwd = "exactly8";
  web.ServType = kServTypeHttpMail;
  web.Feedin = 1;
  s.accounts = {pop, web};
  return s;
}

// Only the exact spelling "Kitemal" maps to "Kitemail.ini". Every other base name, including a
// lower-case variant, keeps its own name.
TEST(SettingsFileName, UsesTheBaseNameExceptForTheExactOldName) {
  EXPECT_EQ(SettingsFileName("Kitemail"), "./Kitemail.ini");
  EXPECT_EQ(SettingsFileName("Kitemal"), "./Kitemail.ini");
  EXPECT_EQ(SettingsFileName("kitemal"), "./kitemal.ini") << "the rule is case-sensitive";
  EXPECT_EQ(SettingsFileName("Checker2"), "./Checker2.ini");
}

// Pins the full key order and the defaults for a one-account Settings: Notify 1, Interval 3,
// floats with six decimals and a two-digit account suffix. The password is stored in
// EncodePassword form, not as plain text.
TEST(SettingsFile, WritesEveryKeyInOrderWithCrLfLineEnds) {
  Settings s;
  AccountSettings a;
  a.User = "u";
  a.Server = "s";
  a.Passwd = "pw";
  a.Port = 110;
  a.PlayFrom = 3;
  s.accounts = {a};
  const std::string expected =
      "Rev=1.46\r\nIcon=0\r\nNotify=1\r\nNotifyName=\r\nMailer=" + std::string(kDefaultMailer) +
      "\r\nInterval=3\r\nTopMost=0\r\nAutoBoard=0\r\nNoDuplic=0\r\nDelJunkMsg=0\r\n"
      "DelKeywordMsg=0\r\nDelWhoisUse=0\r\nDelWhoisTest=0\r\n"
      "Server00=s\r\nServType00=0\r\nPort00=110\r\nSSL00=0\r\nUser00=u\r\nPasswd00=" +
      EncodePassword("pw") +
      "\r\nAudioON00=0\r\nAudio00=\r\nReplayAudio00=0\r\nPlayFrom00=3.000000\r\n"
      "PlayTo00=0.000000\r\nAudioLen00=0.000000\r\nFeedin00=0\r\n";
  EXPECT_EQ(FormatSettings(s), expected);
}

// Comparing the rewritten text as well as the loaded struct catches formatting drift that equality
// alone would miss, such as how floats are printed.
TEST(SettingsFile, RoundTripsByteForByte) {
  const Settings original = TwoAccounts();
  const std::string written = FormatSettings(original);
  const Settings loaded = ParseSettings(written);
  EXPECT_EQ(loaded, original);
  EXPECT_EQ(FormatSettings(loaded), written);
}

// Removing every '\r' must not change the result, so the parser has to treat a bare LF as a line
// end.
TEST(SettingsFile, ReadsLfOnlyFilesAsWell) {
  std::string written = FormatSettings(TwoAccounts());
  std::string lf_only;
  for (char c : written) {
    if (c != '\r') lf_only.push_back(c);
  }
  EXPECT_EQ(ParseSettings(lf_only), TwoAccounts());
}

TEST(SettingsFile, FlagsAreOnUnlessTheValueStartsWithZero) {
  // Only a first character of '0' turns a flag off. For example, "0x" and "00" give 0, while " 0"
  // gives 1 because its first byte is a space, and an empty value gives 1.
  const std::pair<std::string, int> cases[] = {{"", 1},   {"1", 1},  {"yes", 1}, {"0", 0},
                                               {"0x", 0}, {"00", 0}, {" 0", 1}};
  for (const auto& [value, expected] : cases) {
    const Settings s = ParseSettings("NoDuplic=" + value + "\nDelKeywordMsg=" + value + "\n");
    EXPECT_EQ(s.options.NoDuplic, expected) << '"' << value << '"';
    EXPECT_EQ(s.options.DelKeywordMsg, expected) << '"' << value << '"';
  }
}

TEST(SettingsFile, ClampsNotifyAndInterval) {
  struct Case {
    std::string file;
    int notify;
    int interval;
  };
  // Notify=5 without a NotifyName falls back to 1, and negative or non-numeric values give 0.
  // Interval must lie between 1 and 1440; anything outside that range, or anything unparsable or
  // overflowing, becomes 3. A leading space and trailing text are accepted, so " 1440 minutes"
  // reads as 1440.
  const Case cases[] = {
      {"Notify=5\n", 1, 3},
      {"Notify=5\nNotifyName=./Skins/a.bmp\n", 5, 3},
      {"Notify=-2\n", 0, 3},
      {"Notify=two\n", 0, 3},
      {"Interval=0\n", 1, 3},
      {"Interval=1441\n", 1, 3},
      {"Interval=-5\n", 1, 3},
      {"Interval=soon\n", 1, 3},
      {"Interval=99999999999999\n", 1, 3},
      {"Interval=1\n", 1, 1},
      {"Interval= 1440 minutes\n", 1, 1440},
  };
  for (const Case& c : cases) {
    const Settings s = ParseSettings(c.file);
    EXPECT_EQ(s.options.Notify, c.notify) << c.file;
    EXPECT_EQ(s.options.Interval, c.interval) << c.file;
  }
}

TEST(SettingsFile, AccountsWithoutUserAreDroppedAndTheRestRenumbered) {
  // Account 03 has a server but no User, so it is dropped. Accounts 02 and 04 become indexes 0 and
  // 1, and writing them back numbers them 00 and 01, which is why "Server01=four" appears.
  const std::string file =
      "Server02=two\nUser02=u2\nServer03=three\nServer04=four\nUser04=u4\nPort04=995\n";
  const Settings s = ParseSettings(file);
  ASSERT_EQ(s.accounts.size(), 2u);
  EXPECT_EQ(s.accounts[0].User, "u2");
  EXPECT_EQ(s.accounts[1].User, "u4");
  EXPECT_EQ(s.accounts[1].Server, "four");
  EXPECT_EQ(s.accounts[1].Port, 995);
  const std::string rewritten = FormatSettings(s);
  EXPECT_NE(rewritten.find("\r\nServer01=four\r\n"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("\r\nUser01=u4\r\n"), std::string::npos);
}

// The unnumbered keys fill only account 0. User01 still creates account 1, and its Server comes
// only from Server01.
TEST(SettingsFile, OldSingleAccountKeysFillAccountZeroOnly) {
  const Settings s = ParseSettings(
      "Server=pop.example.jp\nUser=taro\nPort=110\nPasswd=ignored\nAudioON=1\nPlayTo=4.5\n"
      "User01=hanako\nServer01=mail.example.jp\n");
  ASSERT_EQ(s.accounts.size(), 2u);
  EXPECT_EQ(s.accounts[0].User, "taro");
  EXPECT_EQ(s.accounts[0].Server, "pop.example.jp");
  EXPECT_EQ(s.accounts[0].Port, 110);
  EXPECT_EQ(s.accounts[0].AudioON, 1);
  EXPECT_FLOAT_EQ(s.accounts[0].PlayTo, 4.5f);
  EXPECT_EQ(s.accounts[0].Passwd, "") << "the password is read from Passwd00 only";
  EXPECT_EQ(s.accounts[1].Server, "mail.example.jp") << "unnumbered keys do not reach account 1";
}

// Only suffixes 00 to 07 are read, so at most eight accounts load; User08 and User12 are ignored.
TEST(SettingsFile, IgnoresAccountsNumberedEightAndAbove) {
  const Settings s = ParseSettings("User07=seven\nUser08=eight\nUser12=twelve\n");
  ASSERT_EQ(s.accounts.size(), 1u);
  EXPECT_EQ(s.accounts[0].User, "seven");
}

// The password form depends on whether a Rev line exists anywhere in the file. Passwords can
// therefore be decoded only after every line has been read, even if Passwd00 comes before Rev.
TEST(SettingsFile, PasswordFormFollowsTheRevisionOfTheFile) {
  EXPECT_EQ(ParseSettings("User00=u\nPasswd00=xsxexcxrxext\n").accounts[0].Passwd, "secret")
      << "no Rev: odd positions";
  const std::string hex = EncodePassword("secret");
  EXPECT_EQ(ParseSettings("Passwd00=" + hex + "\nUser00=u\nRev=1.46\n").accounts[0].Passwd,
            "secret")
      << "the Rev line counts wherever it stands";
}

TEST(SettingsFile, LineRuleSkipsWhatIsNotAKeyValueLine) {
  const std::string long_value(600, 'x');
  // A line with no '=' or an empty key is skipped, and unknown keys are ignored. A repeated key is
  // simply assigned again.
  const Settings s = ParseSettings(
      "=User00=nobody\n"
      "garbage line\n"
      "User00=first\n"
      "Mailer=a=b\n"
      "User00=last\n"
      "Unknown=1\n"
      "NotifyName=" +
      long_value + "\n");
  ASSERT_EQ(s.accounts.size(), 1u);
  EXPECT_EQ(s.accounts[0].User, "last") << "the last of repeated keys wins";
  EXPECT_EQ(s.options.Mailer, "a=b") << "the key ends at the first '='";
  // Each line read takes at most 511 bytes including "NotifyName=" (11 bytes), so 600 'x' shrink
  // to 500.
  EXPECT_EQ(s.options.NotifyName, std::string(511 - 11, 'x')) << "a read is at most 511 bytes";
}

TEST(SettingsFile, CutsTextLongerThanItsFieldOnACharacterBoundary) {
  std::string user;
  for (int i = 0; i < 100; ++i) user += Sjis("山");
  // A User field keeps 127 bytes and an Audio field 255. With one leading single byte, 127 bytes
  // is 'a' plus 63 whole two-byte characters.
  user = "a" + user;  // 201 bytes: a cut at 127 would fall inside a character
  const Settings s = ParseSettings("User00=" + user + "\nAudio00=" + std::string(400, 'p') + "\n");
  ASSERT_EQ(s.accounts.size(), 1u);
  EXPECT_EQ(s.accounts[0].User.size(), 127u);
  EXPECT_EQ(s.accounts[0].User, user.substr(0, 127));
  EXPECT_EQ(s.accounts[0].Audio.size(), 255u);

  // Without the odd leading byte every character starts at an even offset. Byte 127 would then be
  // the first half of the 64th character, so the cut falls back to 126.
  const std::string even = Sjis("山") + user.substr(1);
  const Settings t = ParseSettings("User00=" + even + "\n");
  EXPECT_EQ(t.accounts[0].User.size(), 126u) << "byte 127 would be half of a character";
}

TEST(SettingsFile, NumbersThatDoNotParse) {
  // A value that does not parse leaves 0 in integer and float fields. A leading space and trailing
  // text are tolerated, so " 2.5s" still yields 2.5.
  const Settings s = ParseSettings(
      "User00=u\nPort00=none\nServType00=x\nSSL00=yes\nPlayFrom00=soon\nPlayTo00= 2.5s\n");
  const AccountSettings& a = s.accounts[0];
  EXPECT_EQ(a.Port, 0);
  EXPECT_EQ(a.ServType, 0);
  EXPECT_EQ(a.SSL, 0);
  EXPECT_FLOAT_EQ(a.PlayFrom, 0);
  EXPECT_FLOAT_EQ(a.PlayTo, 2.5f);
}

TEST(SettingsFileOnDisk, SaveCreatesAnOwnerOnlyFileAndLoadReadsIt) {
  TempFolder folder;
  const auto file = folder.path() / "Kitemail.ini";
  ASSERT_EQ(SaveSettings(TwoAccounts(), file), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // Only the owner may read or write the saved file.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds reversibly scrambled passwords";

  Settings loaded;
  EXPECT_EQ(LoadSettings(file, loaded), 0);
  EXPECT_EQ(loaded, TwoAccounts());
}

TEST(SettingsFileOnDisk, MissingFileGivesDefaultsAndUnreadableFileAnError) {
  TempFolder folder;
  Settings s = TwoAccounts();
  // A missing file counts as success and resets the Settings passed in to the defaults.
  EXPECT_EQ(LoadSettings(folder.path() / "absent.ini", s), 0);
  EXPECT_EQ(s, Settings{});

  s = TwoAccounts();
  // A folder cannot be read as a file, which gives -1, and the Settings passed in are still reset
  // to defaults.
  EXPECT_EQ(LoadSettings(folder.path(), s), -1) << "a folder is not a settings file";
  EXPECT_EQ(s, Settings{});
}

// A disk that fills up in the middle of the write must not cost the user the old settings.
TEST(SettingsFileOnDisk, FailedSaveLeavesTheOldFileWhole) {
  TempFolder folder;
  const auto file = folder.path() / "Kitemail.ini";
  ASSERT_EQ(SaveSettings(TwoAccounts(), file), 0);
  const std::string before = folder.Read("Kitemail.ini");

  Settings bigger = TwoAccounts();
  bigger.options.Mailer = std::string(400, 'm');
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the test
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 200;  // the write fails with EFBIG after 200 bytes, as on a full disk
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The old limit is restored right after the save, so the assertions and the TempFolder cleanup
  // are not affected by the small limit.
  const int result = SaveSettings(bigger, file);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(folder.Read("Kitemail.ini"), before);
  int entries = 0;
  // The folder held only Kitemail.ini before the failed save. A count above one means a leftover
  // file from the write.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";

  // A path whose parent folder does not exist must fail with -1 rather than create the folder.
  EXPECT_EQ(SaveSettings(bigger, folder.path() / "no-such-folder" / "x.ini"), -1);
}

}  // namespace
}  // namespace kitemail
