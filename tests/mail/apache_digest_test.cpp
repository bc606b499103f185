// Our Digest values and MOVE requests against an independent implementation: Apache httpd's
// mod_auth_digest (which challenges with an unquoted algorithm=MD5 and checks that nonce counts
// rise) and mod_dav.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "mail/http_mail_client.h"
#include "stub/apache_server.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

constexpr NetLimits kQuick{2000, 3000};

class AlwaysJunk : public FetchedMessageJudge {
 public:
  bool JudgeFetchedMessage(std::string_view, const HttpMailRules&) override { return true; }
};

class ApacheInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::ApacheServer::Available()) GTEST_SKIP() << "apache2 is not installed";
    apache_ = std::make_unique<test::ApacheServer>("taro", "secret", "kitemail-test");
  }
  test::ManualClock clock_;
  std::unique_ptr<test::ApacheServer> apache_;
};

TEST_F(ApacheInterop, AcceptsOurAuthorizationForTwelveRequestsUnderOneNonce) {
  HttpMailClient client(clock_, kQuick, nullptr);
  // Apache answers the folders' PROPFIND with a 207 that names no inbox, so every call asks again
  // under the same nonce, counting up.
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(client.DiscoverFolders("taro", "secret", apache_->host() + "/auth/"), 0)
        << "request " << i + 1 << "\n"
        << apache_->ErrorLog();
  }
  EXPECT_EQ(client.algorithm(), "MD5");
  EXPECT_EQ(client.FindNonce().second, 13) << "twelve values made under the first nonce";
}

TEST_F(ApacheInterop, MovesJunkWithAnAbsoluteDestination) {
  std::ofstream(apache_->Document("dav/inbox/msg1")) << "Subject: x\r\n\r\nbody\r\n";
  AlwaysJunk judge;
  HttpMailClient client(clock_, kQuick, &judge);
  client.ParseMultistatus("<hm:inbox>http://" + apache_->host() +
                          "/dav/inbox</hm:inbox><hm:deleteditems>http://" + apache_->host() +
                          "/dav/deleted</hm:deleteditems>");
  client.SetPlace(apache_->host(), "/dav/inbox");
  EXPECT_EQ(client.JudgeHttpMailMessage("http://" + apache_->host() + "/dav/inbox/msg1"), 1);
  EXPECT_TRUE(std::filesystem::exists(apache_->Document("dav/deleted/msg1")))
      << apache_->ErrorLog();
  EXPECT_FALSE(std::filesystem::exists(apache_->Document("dav/inbox/msg1")));
}

}  // namespace
}  // namespace kitemail
