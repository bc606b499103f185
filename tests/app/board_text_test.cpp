#include "app/board_text.h"

#include <gtest/gtest.h>

#include "stub/cp932_text.h"

namespace kitemail {
namespace {

using test::Sjis;

AccountSettings Account(std::string user, std::string server, int type) {
  AccountSettings a;
  a.User = std::move(user);
  a.Server = std::move(server);
  a.ServType = type;
  return a;
}

TEST(BoardText, NoAccountsInvitesTheUserToSetOneUp) {
  int notify = 0;
  const std::string text = BuildBoardText({}, {}, 'W', notify);
  EXPECT_EQ(text,
            Sjis("dd00ddアカウントが設定させていません。\ndd00dd環境設定をおこなって下さい。\n"
                 "d0dddd"));
  EXPECT_EQ(notify, 1);
  int chosen = 2;
  BuildBoardText({}, {}, 'B', chosen);
  EXPECT_EQ(chosen, 2) << "only 'none' becomes the first board";
}

TEST(BoardText, ListsAccountsWithMailInTheSchemeColours) {
  const std::vector<AccountSettings> accounts = {
      Account("taro", "pop.example.jp", kServTypePop3),
      Account("err", "pop.example.jp", kServTypePop3),
      Account("web@example.com", "host/svcs", kServTypeHttpMail),
      Account("apop", "mail.example.jp", kServTypeApop),
  };
  const int statuses[] = {1, -1, 1, 1};
  int notify = 2;
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'B', notify),
            "00cccctaro@pop.example.jp\ncccc00web@example.com\n00ccccapop@mail.example.jp\n"
            "d0dddd" +
                Sjis("にメールが届いています"));
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'W', notify),
            "0000aataro@pop.example.jp\n00aa00web@example.com\n0000aaapop@mail.example.jp\n"
            "a020a0" +
                Sjis("にメールが届いています"));
}

TEST(BoardText, NoMailSaysSo) {
  const std::vector<AccountSettings> accounts = {Account("taro", "pop", kServTypePop3)};
  const int statuses[] = {0};
  int notify = 1;
  EXPECT_EQ(BuildBoardText(accounts, statuses, 'W', notify),
            "a020a0" + Sjis("新着メールはありません"));
  EXPECT_EQ(BuildBoardText(accounts, statuses, ' ', notify),
            "d0dddd" + Sjis("新着メールはありません"));
}

}  // namespace
}  // namespace kitemail
