// The HTTPMail check against the loopback HTTPMail test server, with the real junk rules.
#include "mail/httpmail_mailbox_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "junk/httpmail_junk_rules.h"
#include "stub/httpmail_test_server.h"
#include "stub/manual_clock.h"
#include "stub/seen_memory.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::HttpMailServerOptions;
using test::HttpMailTestServer;
using test::TestMessage;

// Short limits keep failed connections and whois lookups quick.
constexpr NetLimits kQuick{2000, 2000};

// The ISO-2022-JP subject is decoded during judging, and the message is kept. In tests that enable
// deletion, kSpam is the one judged junk.
const std::string kJapanese =
    "From: tanaka@example.co.jp\r\nSubject: =?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\r\n"
    "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nbody\r\n";
const std::string kSpam =
    "From: Deals <deals@bulk.example.net>\r\nSubject: Cheap watches\r\n\r\n"
    "Click here\r\n";

// The boolean marks m1 as already read, so m1 is neither fetched nor counted.
std::vector<TestMessage> ThreeMessages() {
  return {{"m1", true, kJapanese}, {"m2", false, kJapanese}, {"m3", false, kSpam}};
}

class HttpMailCheckTest : public ::testing::Test {
 protected:
  // The server must exist before Account, which reads ServerText. The whois entry points at port
  // 1, so country lookups fail at once, and the client table judges with these rules.
  void Start(HttpMailServerOptions options) {
    options.user = "taro@example.com";
    server_ = std::make_unique<HttpMailTestServer>(std::move(options));
    WhoisRegistry nowhere{"LACNIC", "127.0.0.1", 1, "Not allocated"};
    rules_ = std::make_unique<HttpMailJunkRules>(lists_, nowhere, kQuick, clock_, folder_.path());
    clients_ = std::make_unique<HttpMailClientTable>(clock_, kQuick, rules_.get());
  }
  AccountSettings Account(const std::string& password) const {
    AccountSettings account;
    account.User = "taro@example.com";
    account.Passwd = password;
    account.Server = server_->ServerText();
    account.ServType = kServTypeHttpMail;
    return account;
  }
  // Runs one full mailbox check and stores its count, fresh count and reason for the assertions.
  int Check(const std::string& password = "secret") {
    const CheckOutcome outcome =
        CheckHttpMailMailbox(*clients_, seen_, options_, Account(password));
    count_ = outcome.count;
    fresh_ = outcome.fresh;
    reason_ = outcome.reason;
    return outcome.result();
  }
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    for (const auto& r : server_->requests()) lines.push_back(r.method + " " + r.path);
    return lines;
  }
  // Each newline in the junk log counts as one logged message.
  int LogLines() const {
    const std::string log = folder_.Read("Conf/junklog.txt");
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }

  test::TempFolder folder_;
  test::ManualClock clock_;
  WordLists lists_;
  GlobalOptions options_;
  SeenMessageTable seen_;
  std::unique_ptr<HttpMailTestServer> server_;
  std::unique_ptr<HttpMailJunkRules> rules_;
  std::unique_ptr<HttpMailClientTable> clients_;
  int count_ = -1;
  int fresh_ = -1;
  std::string reason_;
};

TEST_F(HttpMailCheckTest, ReadKeptAndJunkMessages) {
  options_.DelJunkMsg = 1;
  Start({.inbox = ThreeMessages()});
  // m3 is moved as junk and logged once. m2 is counted, is fresh on its first sighting, and is
  // remembered by its full URL.
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(fresh_, 1);
  EXPECT_EQ(server_->moved(), std::vector<std::string>{"m3"});
  EXPECT_EQ(LogLines(), 1);
  const std::string url = "http://" + server_->host() + "/mail/inbox/m2";
  EXPECT_EQ(test::Remembered(seen_, "taro@example.com"), SeenList{url});
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            "PROPFIND /svcs/hotmail/httpmail.asp",  // 401
                            "PROPFIND /svcs/hotmail/httpmail.asp",  // 207 with the folders
                            "PROPFIND /mail/inbox", "GET /mail/inbox/m2", "GET /mail/inbox/m3",
                            "MOVE /mail/inbox/m3"}));
  EXPECT_TRUE(server_->errors().empty()) << server_->errors().front();

  // The next check skips discovery; the unread message is counted again, but is not fresh.
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(fresh_, 0);
  EXPECT_EQ(Requests()[6], "PROPFIND /mail/inbox");
  EXPECT_TRUE(server_->errors().empty()) << server_->errors().front();
}

TEST_F(HttpMailCheckTest, DigestVariantsAndARedirect) {
  struct Case {
    const char* why;
    HttpMailServerOptions options;
  };
  const Case cases[] = {
      {"md5-sess", {.algorithm = "md5-sess"}},
      {"MD5-sess from a standard server", {.algorithm = "MD5-sess"}},
      {"unquoted algorithm=MD5", {.algorithm = "MD5", .quote_algorithm = false}},
      {"302, then 401 and 207 at the new place", {.redirect_first = true}},
  };
  // Each Start replaces the server and client table, and the seen table is cleared, so every case
  // begins with discovery.
  for (const Case& c : cases) {
    Start(c.options);
    seen_.ForgetAllExcept({});
    EXPECT_EQ(Check(), 0) << c.why;
    EXPECT_TRUE(server_->errors().empty()) << c.why << ": " << server_->errors().front();
  }
  // Requests now come from the last case's server, which redirects the first PROPFIND to the new
  // path.
  EXPECT_EQ(Requests()[0], "PROPFIND /svcs/hotmail/httpmail.asp");
  EXPECT_EQ(Requests()[1], "PROPFIND /moved/httpmail.asp");
}

TEST_F(HttpMailCheckTest, WrongPasswordEndsAfterThreeAttempts) {
  Start({});
  // A refused login is given up after three requests and reported with a reason.
  EXPECT_EQ(Check("wrong"), -1);
  EXPECT_EQ(reason_, "login refused");
  EXPECT_EQ(server_->requests().size(), 3u);
}

TEST_F(HttpMailCheckTest, EmptyInbox) {
  Start({});
  // An empty inbox drops URLs remembered from earlier checks.
  test::Remember(seen_, "taro@example.com", {"http://old/1"});
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(fresh_, 0);
  EXPECT_TRUE(test::Remembered(seen_, "taro@example.com").empty());
}

TEST_F(HttpMailCheckTest, LogOnlyOptionLogsJunkAndMovesNothing) {
  options_.DelJunkMsg = 1;
  // With DelWhoisTest also set, junk is logged but left in place, so it counts as unread mail.
  options_.DelWhoisTest = 1;
  Start({.inbox = ThreeMessages()});
  ASSERT_EQ(Check(), 0);
  EXPECT_TRUE(server_->moved().empty());
  EXPECT_EQ(LogLines(), 1);
  EXPECT_EQ(count_, 2) << "junk left in the inbox is unread mail like any other";
  EXPECT_EQ(fresh_, 1);
}

TEST_F(HttpMailCheckTest, JunkMovesIntoADeletedItemsCollectionWithOneSlash) {
  options_.DelJunkMsg = 1;
  // Covers a deleted-items href written with a single slash; the move must still land.
  Start({.deleted_items_slash = true, .inbox = ThreeMessages()});
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(server_->moved(), std::vector<std::string>{"m3"});
  EXPECT_TRUE(server_->errors().empty()) << server_->errors().front();
}

// The second check uses the new password and succeeds.
TEST_F(HttpMailCheckTest, AChangedPasswordTakesEffectAtTheNextCheck) {
  Start({.inbox = ThreeMessages()});
  ASSERT_EQ(Check("secret"), 0);
  server_->SetPassword("changed");
  EXPECT_EQ(Check("changed"), 0);
  EXPECT_EQ(count_, 2);
}

// The listing's 401 carries a new nonce, and the same check retries and gets 207.
TEST_F(HttpMailCheckTest, AnExpiredNonceOnTheListingIsAnsweredInTheSameCheck) {
  Start({.inbox = ThreeMessages()});
  ASSERT_EQ(Check(), 0);
  server_->ExpireNonce();
  ASSERT_EQ(Check(), 0) << "401 with a new nonce, then 207";
  EXPECT_EQ(count_, 2);
  EXPECT_TRUE(server_->errors().empty()) << server_->errors().front();
}

TEST_F(HttpMailCheckTest, AnErrorPageIsNotJudged) {
  options_.DelJunkMsg = 1;
  // The fourth field gives the status the server returns for the message's GET.
  Start({.inbox = {{"m1", false, kSpam, 503}}});
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(count_, 1) << "counted, as a message whose GET failed";
  EXPECT_TRUE(server_->moved().empty());
  EXPECT_EQ(LogLines(), 0);
}

// The allow-listed sender outweighs the deny words, so m3 stays and both unread messages are
// counted.
TEST_F(HttpMailCheckTest, AllowListedSenderSurvivesAndKeywordsWork) {
  options_.DelKeywordMsg = 1;
  lists_.deny = std::vector<std::string>{"Cheap", "f::bulk.example"};
  lists_.allow = std::vector<std::string>{"deals@bulk.example.net"};
  Start({.inbox = ThreeMessages()});
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(count_, 2);
  EXPECT_TRUE(server_->moved().empty());
}

// A successful test costs two requests, 401 then 207, and leaves the table's first slot empty.
TEST_F(HttpMailCheckTest, ConnectionTestFindsTheFoldersWithAClientOfItsOwn) {
  Start({.inbox = ThreeMessages()});
  EXPECT_EQ(TestHttpMailConnection(Account("secret"), clock_, kQuick).state,
            CheckOutcome::State::kRan);
  EXPECT_EQ(server_->requests().size(), 2u);
  EXPECT_EQ(clients_->users()[0], "") << "the cycle's clients are not touched";
  const CheckOutcome refused = TestHttpMailConnection(Account("wrong"), clock_, kQuick);
  EXPECT_EQ(refused.state, CheckOutcome::State::kFailed);
  EXPECT_EQ(refused.reason, "login refused");
}

// Eight distinct user names fill the table, so the ninth is refused before any request is sent.
TEST_F(HttpMailCheckTest, ANinthUserNameFailsAtOnce) {
  Start({});
  for (int i = 0; i < 8; ++i) {
    HttpMailClientTable::Borrowed borrowed = clients_->Take("user" + std::to_string(i));
    ASSERT_NE(borrowed.client, nullptr);
    clients_->GiveBack("user" + std::to_string(i), std::move(borrowed));
  }
  EXPECT_EQ(Check(), -1);
  EXPECT_TRUE(server_->requests().empty());
}

// Replies end at their Content-Length, so reading does not wait for the server to close.
TEST_F(HttpMailCheckTest, KeepAliveServersDoNotDelayTheCheck) {
  Start({.inbox = ThreeMessages()});
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Check(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
      << "each reply is complete at its Content-Length; the server holds every connection";
}

}  // namespace
}  // namespace kitemail
