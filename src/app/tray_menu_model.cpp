/*
 * Builds the tray menu's item list and flips the option behind a checkable item. kOptionToggles
 * ties each toggle command to an int field of GlobalOptions through a pointer to member.
 * BuildTrayMenu and ApplyOptionToggle read that one table, so they always agree.
 */
#include "app/tray_menu_model.h"

namespace kitemail {

namespace {

// One table row: the toggle command, the option field it flips, and its menu label.
struct OptionToggle {
  TrayCommand command;
  int GlobalOptions::*option;
  const char* label;
};

constexpr OptionToggle kOptionToggles[] = {
    {TrayCommand::kToggleNoDuplic, &GlobalOptions::NoDuplic,
     "\x91\xBD\x8F\x64\x89\x89\x91\x74\x82\xF0\x82\xB5\x82\xC8\x82\xA2"},  // 多重演奏をしない
    {TrayCommand::kToggleDelJunkMsg, &GlobalOptions::DelJunkMsg,
     // 日本語メッセージ以外を削除
     "\x93\xFA\x96\x7B\x8C\xEA\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57\x88\xC8\x8A\x4F\x82\xF0"
     "\x8D\xED\x8F\x9C"},
    {TrayCommand::kToggleDelKeywordMsg, &GlobalOptions::DelKeywordMsg,
     // キーワードによる迷惑メールを削除
     "\x83\x4C\x81\x5B\x83\x8F\x81\x5B\x83\x68\x82\xC9\x82\xE6\x82\xE9\x96\xC0\x98\x66\x83\x81"
     "\x81\x5B\x83\x8B\x82\xF0\x8D\xED\x8F\x9C"},
    {TrayCommand::kToggleDelWhoisUse, &GlobalOptions::DelWhoisUse,
     "Whois\x82\xC5[JP]\x88\xC8\x8A\x4F\x82\xF0\x8D\xED\x8F\x9C"},  // Whoisで[JP]以外を削除
    {TrayCommand::kToggleDelWhoisTest, &GlobalOptions::DelWhoisTest,
     // ログに残すだけで、削除しない
     "\x83\x8D\x83\x4F\x82\xC9\x8E\x63\x82\xB7\x82\xBE\x82\xAF\x82\xC5\x81\x41\x8D\xED\x8F\x9C"
     "\x82\xB5\x82\xC8\x82\xA2"},
};

}  // namespace

std::vector<TrayMenuItem> BuildTrayMenu(const GlobalOptions& options, bool startup_entry_exists) {
  // Order: mail program, settings, an empty item, the startup checkbox (checked when the entry
  // exists), the option toggles, another empty item, exit.
  std::vector<TrayMenuItem> menu = {
      // メールプログラムを開く
      {TrayCommand::kRunMailProgram,
       "\x83\x81\x81\x5B\x83\x8B\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80\x82\xF0\x8A\x4A\x82\xAD"},
      {TrayCommand::kOpenSettings, "\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8"},  // 環境設定
      {},
      // 起動時に有効にする
      {TrayCommand::kToggleStartup,
       "\x8B\x4E\x93\xAE\x8E\x9E\x82\xC9\x97\x4C\x8C\xF8\x82\xC9\x82\xB7\x82\xE9", true,
       startup_entry_exists},
  };
  for (const OptionToggle& toggle : kOptionToggles) {
    // Any nonzero value shows as checked, not only 1.
    menu.push_back({toggle.command, toggle.label, true, options.*toggle.option != 0});
  }
  menu.push_back({});
  menu.push_back({TrayCommand::kExit, "\x8F\x49\x97\xB9"});  // 終了
  return menu;
}

bool ApplyOptionToggle(TrayCommand command, GlobalOptions& options) {
  for (const OptionToggle& toggle : kOptionToggles) {
    if (toggle.command != command) continue;
    int& value = options.*toggle.option;
    // Nonzero becomes 0 and 0 becomes 1, so a stored 2 turns off.
    value = value == 0 ? 1 : 0;
    return true;
  }
  // The command is not a toggle; the options are left untouched.
  return false;
}

}  // namespace kitemail
