/*
 * Pins down the tray menu that BuildTrayMenu makes from GlobalOptions and the startup flag: the
 * order of its eleven rows, their commands, their code page 932 labels, and which rows are
 * checkable and which are checked. It also checks that ApplyOptionToggle flips only the option
 * behind one of the five option toggle commands and refuses every other command.
 */
#include "app/tray_menu_model.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

// One expected menu row; its label is compared with the built label after conversion by
// test::Sjis.
struct Row {
  TrayCommand command;
  const char* label;  // UTF-8
  bool checkable;
};

// Separators have an empty label and cannot be checked. The startup toggle and the five option
// toggles are the only checkable rows.
const Row kMenu[] = {
    {TrayCommand::kRunMailProgram, "メールプログラムを開く", false},
    {TrayCommand::kOpenSettings, "環境設定", false},
    {TrayCommand::kSeparator, "", false},
    {TrayCommand::kToggleStartup, "起動時に有効にする", true},
    {TrayCommand::kToggleNoDuplic, "多重演奏をしない", true},
    {TrayCommand::kToggleDelJunkMsg, "日本語メッセージ以外を削除", true},
    {TrayCommand::kToggleDelKeywordMsg, "キーワードによる迷惑メールを削除", true},
    {TrayCommand::kToggleDelWhoisUse, "Whoisで[JP]以外を削除", true},
    {TrayCommand::kToggleDelWhoisTest, "ログに残すだけで、削除しない", true},
    {TrayCommand::kSeparator, "", false},
    {TrayCommand::kExit, "終了", false},
};

// The check marks of the menu, in order.
std::vector<bool> Checks(const std::vector<TrayMenuItem>& menu) {
  std::vector<bool> checks;
  for (const TrayMenuItem& item : menu) checks.push_back(item.checked);
  return checks;
}

TEST(TrayMenuModel, LabelsOrderAndCommands) {
  const std::vector<TrayMenuItem> menu = BuildTrayMenu(GlobalOptions{}, false);
  ASSERT_EQ(menu.size(), std::size(kMenu));
  for (std::size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(kMenu[i].label);
    EXPECT_EQ(menu[i].command, kMenu[i].command);
    EXPECT_EQ(menu[i].label, test::Sjis(kMenu[i].label));
    EXPECT_EQ(menu[i].checkable, kMenu[i].checkable);
    EXPECT_EQ(menu[i].separator(), kMenu[i].command == TrayCommand::kSeparator);
  }
  // Fixes the numeric values of the first command row and of the last toggle row.
  EXPECT_EQ(static_cast<int>(TrayCommand::kRunMailProgram), 1128);
  EXPECT_EQ(static_cast<int>(TrayCommand::kToggleDelWhoisTest), 1135);
}

TEST(TrayMenuModel, CheckMarksFollowTheOptionsAndTheStartupEntry) {
  using C = std::vector<bool>;
  const C none(11, false);
  EXPECT_EQ(Checks(BuildTrayMenu(GlobalOptions{}, false)), none);
  // The startup flag checks only row 3, the startup toggle.
  EXPECT_EQ(Checks(BuildTrayMenu(GlobalOptions{}, true)), (C{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // NoDuplic, DelKeywordMsg and DelWhoisTest map to rows 4, 6 and 8, so the values 1, 2 and -1 all
  // show as checked there.
  EXPECT_EQ(Checks(BuildTrayMenu({.NoDuplic = 1, .DelKeywordMsg = 2, .DelWhoisTest = -1}, false)),
            (C{0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0}))
      << "any value but 0 is on";
  EXPECT_EQ(Checks(BuildTrayMenu({.DelJunkMsg = 1, .DelWhoisUse = 1}, false)),
            (C{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}));
}

TEST(TrayMenuModel, TogglesSwitchExactlyTheirOwnOption) {
  // Each option toggle paired with a pointer to the GlobalOptions member it flips.
  const std::pair<TrayCommand, int GlobalOptions::*> toggles[] = {
      {TrayCommand::kToggleNoDuplic, &GlobalOptions::NoDuplic},
      {TrayCommand::kToggleDelJunkMsg, &GlobalOptions::DelJunkMsg},
      {TrayCommand::kToggleDelKeywordMsg, &GlobalOptions::DelKeywordMsg},
      {TrayCommand::kToggleDelWhoisUse, &GlobalOptions::DelWhoisUse},
      {TrayCommand::kToggleDelWhoisTest, &GlobalOptions::DelWhoisTest},
  };
  for (const auto& [command, option] : toggles) {
    SCOPED_TRACE(static_cast<int>(command));
    GlobalOptions options;
    GlobalOptions expected;
    EXPECT_TRUE(ApplyOptionToggle(command, options));
    // Starting from all zeros, one toggle sets exactly its own member to 1, and a second toggle
    // puts it back to 0.
    expected.*option = 1;
    EXPECT_EQ(options, expected) << "no other option moves";
    EXPECT_TRUE(ApplyOptionToggle(command, options));
    EXPECT_EQ(options, GlobalOptions{});
    options.*option = 7;
    ApplyOptionToggle(command, options);
    EXPECT_EQ(options.*option, 0) << "anything but 0 becomes 0";
  }
  // Commands that are not option toggles return false and leave the options untouched.
  for (TrayCommand other : {TrayCommand::kToggleStartup, TrayCommand::kExit,
                            TrayCommand::kOpenSettings, TrayCommand::kSeparator}) {
    GlobalOptions options;
    EXPECT_FALSE(ApplyOptionToggle(other, options));
    EXPECT_EQ(options, GlobalOptions{});
  }
}

}  // namespace
}  // namespace kitemail
