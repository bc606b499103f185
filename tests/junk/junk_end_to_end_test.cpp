// The junk rules inside real POP3 checks: the corpus delivered to a private Dovecot, the whois
// registries faked on loopback through the registry file, junk deleted on the server.
#include <gtest/gtest.h>

#include <memory>

#include "junk/junk_filter.h"
#include "mail/pop3_mailbox_check.h"
#include "mail/socket_transports.h"
#include "stub/cp932_text.h"
#include "stub/dovecot_server.h"
#include "stub/fake_whois_server.h"
#include "stub/manual_clock.h"
#include "stub/message_corpus.h"
#include "stub/test_pki.h"

namespace kitemail {
namespace {

using test::DovecotServer;
using test::FakeWhoisServer;

// Network limits shared by the whois lookup and every POP3 socket transport.
constexpr NetLimits kQuick{2000, 2000};

// Delivered to taro in this order before each test.
const char* const kCorpus[] = {"jp_iso2022.eml", "jp_sjis.eml",   "jp_utf8_ad.eml",
                               "en_spam.eml",    "en_friend.eml", "en_unknown_relay.eml"};

std::string Answer(const std::string& query) {
  const std::string head = "inetnum: " + query + "\n";
  const std::string pad(320, '#');
  if (query == "192.0.2.10") return head + "country: JP\n" + pad;
  if (query == "198.51.100.20") return head + "country: CN\n" + pad;
  return head + "country: US\n" + pad;
}

class JunkEndToEnd : public ::testing::Test {
 protected:
  // One key set for the whole suite, created before the first test and deleted after the last.
  static void SetUpTestSuite() { pki_ = new test::TestPki; }
  static void TearDownTestSuite() { delete pki_; }

  void SetUp() override {
    // Without dovecot, each test in the suite is skipped rather than failed.
    if (!DovecotServer::Available()) GTEST_SKIP() << "dovecot is not installed";
    dovecot_ = std::make_unique<DovecotServer>(std::vector<test::MailUser>{{"taro", "secret"}},
                                               &pki_->server);
    for (const char* name : kCorpus) dovecot_->Deliver("taro", test::CorpusMessage(name));

    std::string table;
    // Five registries, each listed by its host line in Conf/Whois.txt, which LoadWhoisRegistries
    // reads below.
    for (int i = 0; i < 5; ++i) {
      registries_.push_back(std::make_unique<FakeWhoisServer>(Answer));
      table += registries_.back()->host_line() + "\n";
    }
    folder_.Write("Conf/Whois.txt", table);
    // The deny and allow lists are written with CRLF line ends, and the deny entry goes through
    // Sjis.
    folder_.Write("Conf/Deny.txt", test::Sjis("未承諾広告") + "\r\n");
    folder_.Write("Conf/Allow.txt", "mike@example.org\r\n");
    lists_ = LoadWordLists(folder_.path());
    countries_ = std::make_unique<WhoisCountryLookup>(LoadWhoisRegistries(folder_.path()), kQuick);
    filter_ =
        std::make_unique<JunkFilter>(options_, lists_, countries_.get(), clock_, folder_.path());
    // The three deleting rules are switched on after the filter is built, and tests change
    // options_ further before calling Check.
    options_.DelJunkMsg = options_.DelKeywordMsg = options_.DelWhoisUse = 1;
  }

  int Check(int ssl = 0) {
    // seen_ outlives each call, so a second Check in the same test knows which messages it met
    // before.
    Pop3CheckContext context{seen_, options_, filter_.get(),
                             [](bool tls) { return MakeSocketTransport(tls, kQuick); }};
    // ssl selects dovecot's implicit-TLS POP3 port.
    const int port = ssl ? dovecot_->pop3s_port() : dovecot_->pop3_port();
    AccountSettings account;
    account.User = "taro";
    account.Passwd = "secret";
    account.Server = "127.0.0.1";
    account.Port = port;
    account.SSL = ssl;
    const CheckOutcome outcome = CheckPop3Mailbox(context, account);
    count_ = outcome.count;
    fresh_ = outcome.fresh;
    return outcome.result();
  }
  int LogLines() const {
    const std::string log = folder_.Read("Conf/junklog.txt");
    // Counts newline characters, one per logged junk message.
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }

  static test::TestPki* pki_;
  std::unique_ptr<DovecotServer> dovecot_;
  std::vector<std::unique_ptr<FakeWhoisServer>> registries_;
  test::TempFolder folder_;
  test::ManualClock clock_;
  GlobalOptions options_;
  WordLists lists_;
  std::unique_ptr<WhoisCountryLookup> countries_;
  std::unique_ptr<JunkFilter> filter_;
  SeenMessageTable seen_;
  int count_ = -1;
  int fresh_ = -1;
};

test::TestPki* JunkEndToEnd::pki_ = nullptr;

// Of the six: the English spam (no Japanese label) and the advertisement from a Chinese relay
// are junk; the English friend has no Japanese label but is on the allow list.
TEST_F(JunkEndToEnd, JunkIsDeletedAndLoggedAndEverythingElseStays) {
  // On failure, the server's log is printed.
  ASSERT_EQ(Check(), 0) << dovecot_->Log();
  EXPECT_EQ(count_, 6);
  EXPECT_EQ(fresh_, 1);
  // Six found and two deleted on the server, leaving four; the log gains one line per deletion.
  EXPECT_EQ(dovecot_->MessageCount("taro"), 4);
  EXPECT_EQ(LogLines(), 2);
  const std::string log = folder_.Read("Conf/junklog.txt");
  EXPECT_NE(log.find(test::Sjis("[日本語以外] ") + " Cheap watches"), std::string::npos);
  EXPECT_NE(log.find(test::Sjis("[日本サーバ以外] Country=CN")), std::string::npos);

  // A second check with the same seen_ table finds nothing new and logs nothing more.
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(fresh_, 0) << "what stayed is no longer new";
  EXPECT_EQ(LogLines(), 2);
}

TEST_F(JunkEndToEnd, LogOnlyModeDeletesNothing) {
  // In log-only mode both junk messages are still logged, but all six stay on the server.
  options_.DelWhoisTest = 1;
  ASSERT_EQ(Check(), 0);
  EXPECT_EQ(dovecot_->MessageCount("taro"), 6);
  EXPECT_EQ(LogLines(), 2);
  EXPECT_EQ(fresh_, 1);
}

TEST_F(JunkEndToEnd, TlsAccountsFilterJunkToo) {
  // The same outcome over the TLS port.
  ASSERT_EQ(Check(1), 0);
  EXPECT_EQ(dovecot_->MessageCount("taro"), 4);
}

TEST_F(JunkEndToEnd, UnreachableWhoisKeepsTheMessage) {
  // Only the whois rule stays on, so the outcome depends on the registries alone.
  options_.DelJunkMsg = options_.DelKeywordMsg = 0;
  registries_.clear();  // every registry gone: connections are refused
  ASSERT_EQ(Check(), 0);
  // A failed lookup keeps every message and writes no log line.
  EXPECT_EQ(dovecot_->MessageCount("taro"), 6);
  EXPECT_EQ(LogLines(), 0);
  EXPECT_EQ(fresh_, 1);
}

}  // namespace
}  // namespace kitemail
