/*
 * Tests the desktop autostart entry: its file path and name, the quoting of the program path in
 * Exec, the full text written, and ExecTarget, which parses the path back from the entry.
 * AutostartEntryExists counts an entry as present only while the program its Exec names can be
 * found, either as a file or a bare command on PATH. Create and delete can be repeated, and
 * deleting an absent entry succeeds.
 */
#include "platform/autostart_entry.h"

#include <gtest/gtest.h>

#include "stub/temp_folder.h"

namespace kitemail {
namespace {

namespace fs = std::filesystem;

TEST(AutostartEntry, FileNameKeepsTheOldNameRule) {
  EXPECT_EQ(AutostartEntryPath("/home/u/.config", "kitemail"),
            fs::path("/home/u/.config/autostart/kitemail.desktop"));
  // "Kitemal" is the only base name mapped to a different file name; changing its case breaks the
  // rule.
  EXPECT_EQ(AutostartEntryFileName("Kitemal"), "Kitemail.desktop");
  EXPECT_EQ(AutostartEntryFileName("kitemal"), "kitemal.desktop") << "exactly that name only";
}

TEST(AutostartEntry, ExecQuotesThePathAndReadsBackToIt) {
  struct Case {
    const char* path;
    const char* exec;  // the value as written in the file
  };
  const Case cases[] = {
      {"/usr/bin/kitemail", R"("/usr/bin/kitemail")"},
      {"/opt/my apps/kitemail", R"("/opt/my apps/kitemail")"},
      {R"(/opt/say "hi"/k)", R"("/opt/say \\"hi\\"/k")"},
      {"/opt/$HOME/k", R"("/opt/\\$HOME/k")"},
      {"/opt/`id`/k", R"("/opt/\\`id\\`/k")"},
      {"/opt/100%/k", R"("/opt/100%%/k")"},
      {R"(/opt/back\slash/k)", R"("/opt/back\\\\slash/k")"},
      {"/opt/two\nlines/k", R"("/opt/two\nlines/k")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DesktopExecArgument(c.path), c.exec);
    const std::string text = AutostartEntryText(c.path);
    // The newlines on both sides mean the Exec value must fill a whole line of the text.
    EXPECT_NE(text.find(std::string("\nExec=") + c.exec + "\n"), std::string::npos) << text;
    // Every quoting case must parse back to the exact original path.
    EXPECT_EQ(ExecTarget(text), c.path);
  }
}

TEST(AutostartEntry, EntryText) {
  EXPECT_EQ(AutostartEntryText("/usr/bin/kitemail"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=メールチェッカー\n"
            "Exec=\"/usr/bin/kitemail\"\n"
            "Icon=kitemail\n");
}

TEST(AutostartEntry, ExecTargetOfEntriesWrittenByHand) {
  struct Case {
    const char* text;
    std::optional<std::string> target;
  };
  // ExecTarget reads only the Exec key of the [Desktop Entry] group, allows spaces around '=' and
  // a CRLF line end, and takes the first word or quoted string. A longer key name, an unclosed
  // quote, an empty value or a key outside any group gives no target.
  const Case cases[] = {
      {"[Desktop Entry]\nExec = \"/a b/c\" --x\n", "/a b/c"},
      {"[Other]\nExec=/x\n[Desktop Entry]\nExec=/y %U\n", "/y"},
      {"[Desktop Entry]\r\nExec=/crlf\r\n", "/crlf"},
      {"[Desktop Entry]\nExecArgs=/x\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/no/closing/quote\n", std::nullopt},
      {"[Desktop Entry]\nExec=\n", std::nullopt},
      {"Exec=/outside/any/group\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecTarget(c.text), c.target) << c.text;
}

TEST(AutostartEntry, CreateAndDeleteToggleAndAStaleEntryCountsAsAbsent) {
  test::TempFolder temp;
  // The program path holds a space, so creating and reading back uses the quoted form.
  const fs::path executable = temp.Write("my apps/kitemail", "#!/bin/sh\n");
  const fs::path entry = AutostartEntryPath(temp.path() / "config", "kitemail");

  // Two rounds show that an entry can be created again after it was deleted.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(AutostartEntryExists(entry));
    ASSERT_TRUE(CreateAutostartEntry(entry, executable));
    EXPECT_TRUE(AutostartEntryExists(entry));
    EXPECT_EQ(temp.Read("config/autostart/kitemail.desktop"), AutostartEntryText(executable));
    ASSERT_TRUE(DeleteAutostartEntry(entry));
    EXPECT_FALSE(fs::exists(entry));
  }
  EXPECT_TRUE(DeleteAutostartEntry(entry)) << "nothing to delete is no failure";

  ASSERT_TRUE(CreateAutostartEntry(entry, executable));
  // The entry file is still there, but its program is gone.
  fs::remove(executable);
  EXPECT_FALSE(AutostartEntryExists(entry)) << "the program it starts is gone";

  temp.Write("config/autostart/kitemail.desktop", "[Desktop Entry]\nExec=sh -c true\n");
  EXPECT_TRUE(AutostartEntryExists(entry)) << "a bare command is looked up on PATH";
  temp.Write("config/autostart/kitemail.desktop", "[Desktop Entry]\nExec=no-such-program-k\n");
  EXPECT_FALSE(AutostartEntryExists(entry));
}

}  // namespace
}  // namespace kitemail
