/*
 * Tests BuildBoardText, which turns accounts, their statuses and a scheme letter into the board
 * text. Every line starts with a six-character colour prefix. Each account with status 1 gets a
 * line: user@server for POP3 and APOP, the user alone for HTTP mail. A closing line follows whose
 * prefix depends on the scheme letter.
 */
#include "app/board_text.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

using test::Sjis;

// Fills only user, server and type; every other setting keeps its default.
AccountSettings Account(std::string user, std::string server, int type) {
  AccountSettings a;
  a.User = std::move(user);
  a.Server = std::move(server);
  a.ServType = type;
  return a;
}

TEST(BoardText, NoAccountsInvitesTheUserToSetOneUp) {
  const std::string text = BuildBoardText({}, {}, 'W');
  EXPECT_EQ(text,
            Sjis("dd00ddアカウントが設定させていません。\ndd00dd環境設定をおこなって下さい。\n"
                 "d0dddd"));
}

TEST(BoardText, ListsAccountsWithMailInTheSchemeColours) {
  const std::vector<AccountSettings> accounts = {
      Account("taro", "pop.example.jp", kServTypePop3),
      Account("err", "pop.example.jp", kServTypePop3),
      Account("web@example.com", "host/svcs", kServTypeHttpMail),
      Account("apop", "mail.example.jp", kServTypeApop),
  };
  // Status -1 keeps the second account ("err") off the list, so only three account lines appear.
  const int statuses[] = {1, -1, 1, 1};
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'B'),
            "00cccctaro@pop.example.jp\ncccc00web@example.com\n00ccccapop@mail.example.jp\n"
            "d0dddd" +
                Sjis("にメールが届いています"));
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'W'),
            "0000aataro@pop.example.jp\n00aa00web@example.com\n0000aaapop@mail.example.jp\n"
            "a020a0" +
                Sjis("にメールが届いています"));
}

TEST(BoardText, NoMailSaysSo) {
  const std::vector<AccountSettings> accounts = {Account("taro", "pop", kServTypePop3)};
  const int statuses[] = {0};
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'W'), "a020a0" + Sjis("新着メールはありません"));
  // Here the ' ' scheme gets the same closing prefix as 'B' in the test above.
  EXPECT_EQ(BuildBoardText(accounts, statuses, ' '), "d0dddd" + Sjis("新着メールはありません"));
}

}  // namespace
}  // namespace kitemail
