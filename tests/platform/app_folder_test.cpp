/*
 * Tests how the program chooses and creates its settings folder. ExecutableBaseName drops the
 * directory and the last extension. ChooseAppFolder prefers an explicit folder, then the
 * executable's own folder when a settings file of the expected name sits there as a regular file
 * (portable). Otherwise it uses an absolute XDG config home, or HOME/.config, joined with the base
 * name, and returns nothing when neither is set. CreateOwnerOnlyFolder creates missing folders
 * with mode 0700 and leaves existing ones unchanged.
 */
#include "platform/app_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "stub/temp_folder.h"

namespace kitemail {
namespace {

namespace fs = std::filesystem;

TEST(AppFolder, BaseName) {
  EXPECT_EQ(ExecutableBaseName("/usr/bin/kitemail"), "kitemail");
  // Only the last extension goes: "Mail.Checker.bin" becomes "Mail.Checker".
  EXPECT_EQ(ExecutableBaseName("/opt/k/Mail.Checker.bin"), "Mail.Checker");
}

TEST(AppFolder, ExplicitThenPortableThenConfigHome) {
  test::TempFolder temp;
  const fs::path portable = temp.path() / "portable";
  temp.Write("portable/kitemail.ini", "");
  temp.Write("installed/other.ini", "");       // a settings file of another name does not count
  temp.Write("dir-named/kitemail.ini/x", "");  // nor does a folder of that name
  temp.Write("misspelt/Kitemail.ini", "");     // the misspelt copy keeps the old file name
  // The first field stands in for XDG config home and the second for the home folder, as the "XDG
  // unset" case shows by falling back to "/home/u/.config".
  const FolderEnvironment env{"/xdg", "/home/u"};

  struct Case {
    const char* name;
    fs::path executable;
    FolderEnvironment env;
    std::optional<fs::path> explicit_folder;
    std::optional<fs::path> folder;
    bool portable;
  };
  // Each case changes one input. "other base name" runs kitemail2 from the folder that holds
  // kitemail.ini, and the file does not match, so the folder falls back to /xdg/kitemail2.
  const Case cases[] = {
      {"explicit wins", portable / "kitemail", env, fs::path("/profiles/two"), "/profiles/two",
       false},
      {"portable copy", portable / "kitemail", env, std::nullopt, portable, true},
      {"installed", temp.path() / "installed/kitemail", env, std::nullopt, "/xdg/kitemail", false},
      {"settings name is a folder", temp.path() / "dir-named/kitemail", env, std::nullopt,
       "/xdg/kitemail", false},
      {"misspelt copy", temp.path() / "misspelt/Kitemal", env, std::nullopt,
       temp.path() / "misspelt", true},
      {"other base name", portable / "kitemail2", env, std::nullopt, "/xdg/kitemail2", false},
      {"XDG unset",
       "/usr/bin/kitemail",
       {"", "/home/u"},
       std::nullopt,
       "/home/u/.config/kitemail",
       false},
      {"XDG relative is ignored",
       "/usr/bin/kitemail",
       {"rel/cfg", "/home/u"},
       std::nullopt,
       "/home/u/.config/kitemail",
       false},
      {"no home at all", "/usr/bin/kitemail", {"", ""}, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chosen =
        ChooseAppFolder(c.executable, ExecutableBaseName(c.executable), c.env, c.explicit_folder);
    // Presence is compared first, so a case that expects no folder never dereferences chosen.
    ASSERT_EQ(chosen.has_value(), c.folder.has_value());
    if (!chosen) continue;
    EXPECT_EQ(chosen->folder, *c.folder);
    EXPECT_EQ(chosen->portable, c.portable);
  }
}

TEST(AppFolder, CreatedOwnerOnlyWithMissingParents) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "config" / "kitemail";
  ASSERT_TRUE(CreateOwnerOnlyFolder(folder));
  // Both the new folder and the parent created for it must be 0700.
  for (const fs::path& created : {folder, folder.parent_path()}) {
    struct stat st {};
    ASSERT_EQ(::stat(created.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << created;
  }
  // Group bits are added here, so the next call can show that an existing folder's mode is not
  // reset.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(CreateOwnerOnlyFolder(folder)) << "an existing folder is fine";
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::group_read, fs::perms::group_read)
      << "and keeps its mode";

  temp.Write("file", "");
  // A path under a regular file cannot be created, so the call reports false instead of throwing.
  EXPECT_FALSE(CreateOwnerOnlyFolder(temp.path() / "file" / "sub"));
}

}  // namespace
}  // namespace kitemail
