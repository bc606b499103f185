/*
 * Tests how mail programs are found in desktop entries. RemoveFieldCodes strips the % field codes
 * from an Exec value. ParseMailDesktopEntry accepts only a shown application whose Categories list
 * holds Email. FindMailPrograms merges application folders, where an earlier folder hides a later
 * entry of the same name. QuoteMailerPath quotes a path the user chose.
 */
#include "settings/mail_programs.h"

#include <gtest/gtest.h>

#include "stub/temp_folder.h"

namespace kitemail {
namespace {

TEST(MailPrograms, FieldCodesAreRemoved) {
  // Each field code is removed with the space before it, and "%%" becomes a single '%', so "run
  // 100%% %d%D..." leaves "run 100%".
  const std::pair<const char*, const char*> cases[] = {
      {"thunderbird %u", "thunderbird"},
      {"evolution %U", "evolution"},
      {"claws-mail --compose %u --select %F", "claws-mail --compose --select"},
      {"mailer %i %c %k -x %f", "mailer -x"},
      {"run 100%% %d%D%n%N%v%m", "run 100%"},
  };
  for (const auto& [exec, command] : cases) EXPECT_EQ(RemoveFieldCodes(exec), command) << exec;
}

TEST(MailPrograms, OnlyShownEmailApplicationsAreMailPrograms) {
  const std::string entry = "[Desktop Entry]\nType=Application\nName=Thunderbird\n";
  struct Case {
    std::string text;
    bool mail;
  };
  // Email must be a whole item of Categories; "EmailClient" does not count. NoDisplay=true hides
  // the entry, and an entry without Exec is not a mail program.
  const Case cases[] = {
      {entry + "Exec=thunderbird %u\nCategories=Network;Email;\n", true},
      {entry + "Exec=thunderbird %u\nCategories=Network;EmailClient;\n", false},
      {entry + "Exec=thunderbird %u\nCategories=Network;\n", false},
      {entry + "Exec=thunderbird %u\nCategories=Email;\nNoDisplay=true\n", false},
      {entry + "Categories=Email;\n", false},
      // Keys of another group do not count.
      {entry + "Exec=thunderbird\n[Desktop Action compose]\nCategories=Email;\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMailDesktopEntry(c.text).has_value(), c.mail) << c.text;
  }
  // A Categories value without a trailing ';' is still read, and a quoted program path with spaces
  // is kept while "%U" is stripped.
  EXPECT_EQ(ParseMailDesktopEntry(entry + "Exec=\"/opt/my mail/run\" -m %U\nCategories=Email\n"),
            (MailProgram{"Thunderbird", "\"/opt/my mail/run\" -m"}));
}

TEST(MailPrograms, EarlierFoldersHideLaterEntriesOfTheSameName) {
  test::TempFolder user, system;
  const std::string mail = "[Desktop Entry]\nType=Application\nCategories=Email;\n";
  user.Write("applications/tb.desktop", mail + "Name=Mine\nExec=tb --profile me %u\n");
  system.Write("applications/tb.desktop", mail + "Name=Thunderbird\nExec=tb %u\n");
  system.Write("applications/org/claws.desktop", mail + "Name=Claws\nExec=claws-mail\n");
  system.Write(
      "applications/gimp.desktop",
      "[Desktop Entry]\nType=Application\nName=GIMP\nExec=gimp %U\nCategories=Graphics;\n");
  // The user's tb.desktop hides the system entry, the entry in the org subfolder is found, the
  // GIMP entry is skipped and the missing folder is ignored. Claws comes before Mine even though
  // Mine's folder is listed first.
  EXPECT_EQ(FindMailPrograms({user.path() / "applications", system.path() / "applications",
                              user.path() / "missing"}),
            (std::vector<MailProgram>{{"Claws", "claws-mail"}, {"Mine", "tb --profile me"}}));
}

TEST(MailPrograms, ChosenPathIsQuoted) {
  EXPECT_EQ(QuoteMailerPath("/usr/bin/thunderbird"), "\"/usr/bin/thunderbird\"");
  // Inside the quotes, '"', '$' and '\' each get a backslash.
  EXPECT_EQ(QuoteMailerPath("/opt/a \"b\"/$x\\y"), "\"/opt/a \\\"b\\\"/\\$x\\\\y\"");
}

}  // namespace
}  // namespace kitemail
