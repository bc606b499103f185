/*
 * Builds the board text in three steps: with no accounts, two setup lines (kNoAccountLine1,
 * kNoAccountLine2) come first; then each account whose status is 1 adds a line made of a colour
 * prefix and either "user@server" for POP3 kinds or the user alone; last comes a closing colour.
 * kNoNewMail follows the closing colour only when nothing came before it, and kMailArrived follows
 * it when any account had status 1.
 */
#include "app/board_text.h"

namespace kitemail {
namespace {

// アカウントが設定させていません。
constexpr char kNoAccountLine1[] =
    "dd00dd\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xB9\x82"
    "\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81\x42\n";
// 環境設定をおこなって下さい。
constexpr char kNoAccountLine2[] =
    "dd00dd\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8\x82\xF0\x82\xA8\x82\xB1\x82\xC8\x82\xC1\x82\xC4\x89"
    "\xBA\x82\xB3\x82\xA2\x81\x42\n";
// 新着メールはありません
constexpr char kNoNewMail[] =
    "\x90\x56\x92\x85\x83\x81\x81\x5B\x83\x8B\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// にメールが届いています
constexpr char kMailArrived[] =
    "\x82\xC9\x83\x81\x81\x5B\x83\x8B\x82\xAA\x93\xCD\x82\xA2\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

}  // namespace

std::string BuildBoardText(const std::vector<AccountSettings>& accounts,
                           std::span<const int> statuses, char scheme) {
  std::string text;
  if (accounts.empty()) {
    text += kNoAccountLine1;
    text += kNoAccountLine2;
  }

  const bool dark = scheme == 'W';
  bool any_mail = false;
  // The loop stops at the shorter of the two lists, so accounts with no status entry add no line.
  for (std::size_t i = 0; i < accounts.size() && i < statuses.size(); ++i) {
    if (statuses[i] != 1) continue;
    const AccountSettings& account = accounts[i];
    any_mail = true;
    if (account.IsPop3Kind()) {
      text += dark ? "0000aa" : "00cccc";
      text += account.User + "@" + account.Server;
    } else {
      text += dark ? "00aa00" : "cccc00";
      text += account.User;
    }
    text += "\n";
  }

  // The 'W' closing colour is used only when there are accounts; with none the closing is "d0dddd"
  // for every scheme.
  const std::string closing = !accounts.empty() && dark ? "a020a0" : "d0dddd";
  text += closing;
  // Text equals the closing colour only when no line was added. With two accounts and statuses {0,
  // 2}, the text is just "d0dddd", so kNoNewMail follows it. With no accounts, the setup lines
  // come first and it does not.
  if (text == closing) text += kNoNewMail;
  if (any_mail) text += kMailArrived;
  return text;
}

}  // namespace kitemail
