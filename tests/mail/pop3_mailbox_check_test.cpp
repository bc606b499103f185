// The POP3 client and the mailbox check end to end against a real Dovecot on loopback, plain
// and over TLS; and against a scripted server for what Dovecot never does.
#include "mail/pop3_mailbox_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "mail/pop3_client.h"
#include "mail/socket_transports.h"
#include "stub/dovecot_server.h"
#include "stub/recording_judge.h"
#include "stub/scripted_pop3_server.h"
#include "stub/seen_memory.h"
#include "stub/test_pki.h"

namespace kitemail {
namespace {

using test::DovecotServer;
using test::ScriptedPop3Server;

// Looser than the {1000, 1000} limits used by the scripted fixture below.
constexpr NetLimits kQuick{3000, 3000};

// Builds an account on loopback; login_method goes into ServType and ssl into SSL, so 2 asks for
// APOP and 1 for TLS as in the cases below.
AccountSettings Account(const std::string& user, const std::string& password, int port,
                        int login_method = 0, int ssl = 0) {
  AccountSettings account;
  account.User = user;
  account.Passwd = password;
  account.Server = "127.0.0.1";
  account.Port = port;
  account.ServType = login_method;
  account.SSL = ssl;
  return account;
}

std::string Message(const std::string& subject) {
  // The line starting with a dot must be stuffed by the server and unstuffed by the client, which
  // the TOP check below relies on.
  return "From: sender@example.jp\r\nTo: taro@example.jp\r\nSubject: " + subject +
         "\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\nline one\r\n.dotted line\r\n";
}

// One certificate set serves the whole suite, while each test gets a fresh server with two users;
// the seen table, options and judge live as long as the test, so repeated checks within one test
// see what earlier ones remembered.
class Pop3EndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pki_ = new test::TestPki; }
  static void TearDownTestSuite() { delete pki_; }

  void SetUp() override {
    if (!DovecotServer::Available()) GTEST_SKIP() << "dovecot is not installed";
    dovecot_ = std::make_unique<DovecotServer>(
        std::vector<test::MailUser>{{"taro", "secret"}, {"hanako", "apop-pass"}}, &pki_->server);
  }

  Pop3CheckContext Context() {
    return {seen_, options_, &judge_, [](bool ssl) { return MakeSocketTransport(ssl, kQuick); }};
  }

  // Uses the TLS port when ssl is set, keeps count and fresh for the assertions, and returns the
  // outcome's result, 0 on success and -1 on failure as the tests expect.
  int Check(const std::string& user, const std::string& password, int login_method = 0,
            int ssl = 0) {
    Pop3CheckContext context = Context();
    const int port = ssl ? dovecot_->pop3s_port() : dovecot_->pop3_port();
    const CheckOutcome outcome =
        CheckPop3Mailbox(context, Account(user, password, port, login_method, ssl));
    count_ = outcome.count;
    fresh_ = outcome.fresh;
    return outcome.result();
  }

  static test::TestPki* pki_;
  std::unique_ptr<DovecotServer> dovecot_;
  SeenMessageTable seen_;
  GlobalOptions options_;
  test::RecordingJudge judge_;
  int count_ = -1;
  int fresh_ = -1;
};

test::TestPki* Pop3EndToEnd::pki_ = nullptr;

TEST_F(Pop3EndToEnd, ClientSpeaksStatUidlTopDeleQuit) {
  dovecot_->Deliver("taro", Message("one"));
  dovecot_->Deliver("taro", Message("two"));
  Pop3Client client(0, false, kQuick);
  ASSERT_TRUE(client.Login("taro", "secret", "127.0.0.1", dovecot_->pop3_port()))
      << client.last_error() << dovecot_->Log();
  ASSERT_TRUE(client.Stat());
  EXPECT_EQ(client.GetMessageCount(), 2);

  const std::string uidl = client.Get(Pop3Client::kUidl);
  // Each UIDL line is a one-digit number and a space (2), a 16-character id and a CR (1), so two
  // lines make 38 and the final ".\r" brings 40.
  ASSERT_EQ(uidl.size(), 2 * (2 + 16 + 1) + 2) << uidl;
  EXPECT_EQ(uidl.find('\n'), std::string::npos);
  EXPECT_EQ(uidl.substr(uidl.size() - 2), ".\r");

  // Message 2 is the newer one, so its subject is "two".
  const std::string top = client.Get(Pop3Client::kTop, 2, 30);
  EXPECT_EQ(top.rfind("From: sender@example.jp\r", 0), 0u) << top;
  EXPECT_NE(top.find("Subject: two\r"), std::string::npos);
  // The doubled CR is the blank line between header and body.
  EXPECT_NE(top.find("\r\rline one\r.dotted line\r.\r"), std::string::npos) << "unstuffed";

  EXPECT_TRUE(client.Dele(1));
  EXPECT_TRUE(client.Quit());
  EXPECT_EQ(dovecot_->MessageCount("taro"), 1) << "DELE takes effect at QUIT";
}

TEST_F(Pop3EndToEnd, LoginKinds) {
  struct Case {
    const char* why;
    std::string user, password;
    int method;
    bool ssl;
    bool ok;
    std::string error;
  };
  // Method 2 is APOP; over TLS the same account still logs in with method 2, and a wrong password
  // gives the same text under both methods.
  const Case cases[] = {
      {"USER/PASS", "taro", "secret", 0, false, true, ""},
      {"APOP", "hanako", "apop-pass", 2, false, true, ""},
      {"APOP, wrong password", "hanako", "wrong", 2, false, false, "Bad Password Name"},
      {"USER/PASS, wrong password", "taro", "wrong", 0, false, false, "Bad Password Name"},
      {"TLS", "taro", "secret", 0, true, true, ""},
      {"TLS never uses APOP", "hanako", "apop-pass", 2, true, true, ""},
  };
  for (const Case& c : cases) {
    Pop3Client client(c.method, c.ssl, kQuick);
    const int port = c.ssl ? dovecot_->pop3s_port() : dovecot_->pop3_port();
    EXPECT_EQ(client.Login(c.user, c.password, "127.0.0.1", port), c.ok) << c.why;
    EXPECT_EQ(client.last_error(), c.error) << c.why;
    if (c.ok) {
      EXPECT_TRUE(client.Stat()) << c.why;
    }
  }
}

TEST_F(Pop3EndToEnd, FirstCheckFindsAllNewTheSecondNoneThenOnlyTheFourth) {
  options_.DelKeywordMsg = 1;  // junk removal on, so that new messages are fetched and judged
  for (const char* subject : {"one", "two", "three"}) dovecot_->Deliver("taro", Message(subject));

  // Every message is new on the first check, yet fresh is 1 for three of them, so it reads as a
  // yes or no rather than a count.
  ASSERT_EQ(Check("taro", "secret"), 0) << dovecot_->Log();
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(fresh_, 1);
  ASSERT_EQ(judge_.judged.size(), 3u);
  // The judge sees the newest message first and the oldest last.
  EXPECT_NE(judge_.judged[0].find("Subject: three\r"), std::string::npos) << "newest first";
  EXPECT_NE(judge_.judged[2].find("Subject: one\r"), std::string::npos);

  // The seen table now holds the three ids, so nothing is fetched and fresh drops to 0.
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(fresh_, 0);
  EXPECT_EQ(judge_.judged.size(), 3u) << "known messages cost no TOP";

  dovecot_->Deliver("taro", Message("four"));
  // Only the fourth message is unknown, so it alone is fetched and judged.
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(count_, 4);
  EXPECT_EQ(fresh_, 1);
  ASSERT_EQ(judge_.judged.size(), 4u);
  EXPECT_NE(judge_.judged[3].find("Subject: four\r"), std::string::npos);
}

TEST_F(Pop3EndToEnd, JunkIsDeletedOnlyWhenJudgedJunkAndNotInLogOnlyMode) {
  options_.DelKeywordMsg = 1;
  judge_.junk_words = {"Subject: spam"};
  dovecot_->Deliver("taro", Message("hello"));
  dovecot_->Deliver("taro", Message("spam"));

  options_.DelWhoisTest = 1;  // log only
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(fresh_, 1);
  EXPECT_EQ(dovecot_->MessageCount("taro"), 2) << "log-only mode deletes nothing";

  options_.DelWhoisTest = 0;
  seen_.ForgetAllExcept({});  // as after a restart: both are new again
  // Both messages are new again and deletion is on, so the spam is deleted while hello stays.
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(count_, 2) << "the count is taken before deletion";
  EXPECT_EQ(dovecot_->MessageCount("taro"), 1);

  dovecot_->Deliver("taro", Message("spam again"));
  // The only new message is junk, so it is deleted and the check reports nothing new.
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(fresh_, 0) << "junk does not count as new mail";
  EXPECT_EQ(dovecot_->MessageCount("taro"), 1);
}

TEST_F(Pop3EndToEnd, TlsAccountsFilterJunkToo) {
  // DelJunkMsg alone is enough for messages to be fetched, judged and deleted.
  options_.DelJunkMsg = 1;
  judge_.junk_words = {"Subject: spam"};
  dovecot_->Deliver("taro", Message("spam"));
  ASSERT_EQ(Check("taro", "secret", 0, 1), 0);
  EXPECT_EQ(judge_.judged.size(), 1u) << "TOP works over TLS";
  EXPECT_EQ(dovecot_->MessageCount("taro"), 0);
}

TEST_F(Pop3EndToEnd, WithJunkRemovalOffNothingIsFetched) {
  dovecot_->Deliver("taro", Message("one"));
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(fresh_, 1);
  EXPECT_TRUE(judge_.judged.empty());
}

TEST_F(Pop3EndToEnd, EmptyMailboxKeepsTheStoredList) {
  // The key is user@server; with no messages on the server, the stored list is left as it was
  // rather than emptied.
  test::Remember(seen_, "taro@127.0.0.1", {"old-id"});
  ASSERT_EQ(Check("taro", "secret"), 0);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(fresh_, 0);
  EXPECT_EQ(test::Remembered(seen_, "taro@127.0.0.1"), SeenList{"old-id"});
}

TEST_F(Pop3EndToEnd, ConnectionTestOnlyLogsInAndOut) {
  // The state tells whether the login worked, and a refusal carries "login refused".
  const TransportFactory transports = [](bool ssl) { return MakeSocketTransport(ssl, kQuick); };
  EXPECT_EQ(TestPop3Connection(Account("taro", "secret", dovecot_->pop3_port()), transports).state,
            CheckOutcome::State::kRan);
  const CheckOutcome refused =
      TestPop3Connection(Account("taro", "bad", dovecot_->pop3_port()), transports);
  EXPECT_EQ(refused.state, CheckOutcome::State::kFailed);
  EXPECT_EQ(refused.reason, "login refused");
}

// --- What only a scripted server does. ---

class Pop3CheckScripted : public ::testing::Test {
 protected:
  int Check(const ScriptedPop3Server& server) {
    // No judge, and limits of {1000, 1000}, which the time-limit test below reports as one second.
    Pop3CheckContext context{seen_, options_, nullptr, [](bool ssl) {
                               return MakeSocketTransport(ssl, {1000, 1000});
                             }};
    const CheckOutcome outcome = CheckPop3Mailbox(context, Account("u", "p", server.port()));
    count_ = outcome.count;
    fresh_ = outcome.fresh;
    reason_ = outcome.reason;
    return outcome.result();
  }

  SeenMessageTable seen_;
  GlobalOptions options_;
  int count_ = -1;
  int fresh_ = -1;
  std::string reason_;
};

TEST_F(Pop3CheckScripted, WrongPasswordFailsWithoutQuit) {
  // After the refused PASS the client sends nothing more, not even QUIT.
  ScriptedPop3Server server({{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"-ERR wrong\r\n"}}});
  EXPECT_EQ(Check(server), -1);
  EXPECT_EQ(reason_, "login refused");
  EXPECT_EQ(server.received(), (std::vector<std::string>{"USER u\r\n", "PASS p\r\n"}));
}

TEST_F(Pop3CheckScripted, RefusedUidlEmptiesTheListAndReportsNothingNew) {
  test::Remember(seen_, "u@127.0.0.1", {"a", "b"});
  // UIDL is refused after STAT succeeds: the check still succeeds with the STAT count, reports
  // nothing new and empties the remembered list.
  ScriptedPop3Server server({{{"+OK\r\n"}},
                             {{"+OK\r\n"}},
                             {{"+OK\r\n"}},
                             {{"+OK 2 100\r\n"}},
                             {{"-ERR no UIDL here\r\n"}},
                             {{"+OK\r\n"}}});
  EXPECT_EQ(Check(server), 0);
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(fresh_, 0);
  EXPECT_TRUE(test::Remembered(seen_, "u@127.0.0.1").empty()) << "the next check finds all new";
}

TEST_F(Pop3CheckScripted, AbsurdNumbersFromTheServerSizeNothing) {
  struct Case {
    const char* why;
    std::string stat, uidl;
    int count;
  };
  // A count that fits an int is kept and one past 64 bits is held at 2147483647; in the third case
  // message numbers past 64 bits or below zero still leave one new message, with the count of 2
  // taken from STAT.
  const Case cases[] = {
      {"a count of two billion", "+OK 2000000000 4000000000\r\n", "+OK\r\n1 a\r\n.\r\n",
       2000000000},
      {"a count beyond 32 bits", "+OK 99999999999999999999 1\r\n", "+OK\r\n1 a\r\n.\r\n",
       2147483647},
      {"message numbers beyond 32 bits", "+OK 2 1\r\n",
       "+OK\r\n99999999999999999999 a\r\n-5 b\r\n.\r\n", 2},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty memory, so its one listed id is new.
    seen_.ForgetAllExcept({});
    ScriptedPop3Server server(
        {{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}, {{c.stat}}, {{c.uidl}}, {{"+OK\r\n"}}});
    EXPECT_EQ(Check(server), 0) << c.why;
    EXPECT_EQ(count_, c.count) << c.why;
    EXPECT_EQ(fresh_, 1) << c.why;
  }
}

TEST_F(Pop3CheckScripted, ServerThatStopsAnsweringEndsTheCheckAtTheTimeLimit) {
  // Only the greeting, USER and PASS are answered, so the client waits on STAT.
  ScriptedPop3Server server({{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}});  // STAT unanswered
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Check(server), -1);
  EXPECT_EQ(reason_, "no answer within 1 s");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Pop3CheckScripted, AStopEndsACheckWaitingOnASilentServerAtOnce) {
  // The read end of this pipe goes in as the third limit field; the byte written to the other end
  // ends the client's wait.
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  ScriptedPop3Server server({{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}});  // STAT unanswered
  Pop3CheckContext context{seen_, options_, nullptr, [&stop](bool ssl) {
                             // The time limits are ten times those above, so ending in under one
                             // second shows the stop ended the wait.
                             return MakeSocketTransport(ssl, {10'000, 10'000, stop[0]});
                           }};
  std::thread stopper([&stop] {
    // The stop comes 200 ms in, while the client waits on STAT.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::write(stop[1], "x", 1), 1);
  });
  const auto start = std::chrono::steady_clock::now();
  const CheckOutcome outcome = CheckPop3Mailbox(context, Account("u", "p", server.port()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(outcome.state, CheckOutcome::State::kStopped);
  EXPECT_EQ(outcome.reason, "stopped");
  stopper.join();
  ::close(stop[0]);
  ::close(stop[1]);
}

TEST_F(Pop3CheckScripted, ReasonsForServersThatCannotBeReached) {
  Pop3CheckContext context{seen_, options_, nullptr, [](bool ssl) {
                             return MakeSocketTransport(ssl, {1000, 1000});
                           }};
  // Nothing listens on this port, so the connection is refused.
  EXPECT_EQ(CheckPop3Mailbox(context, Account("u", "p", test::FreeLoopbackPort())).reason,
            "connection refused");
  // The server answers the greeting and USER, then hangs up while PASS waits.
  ScriptedPop3Server hangs_up({{{"+OK\r\n"}}, {{"+OK\r\n"}}}, test::ScriptEnd::kHangUp);
  EXPECT_EQ(CheckPop3Mailbox(context, Account("u", "p", hangs_up.port())).reason,
            "server closed the connection");
}

TEST_F(Pop3CheckScripted, NinthMailboxStillRunsWithoutTakingAnotherMailboxsMemory) {
  for (int i = 0; i < 8; ++i) test::Remember(seen_, "other" + std::to_string(i), {"x"});
  for (int round = 0; round < 2; ++round) {
    ScriptedPop3Server server({{{"+OK\r\n"}},
                               {{"+OK\r\n"}},
                               {{"+OK\r\n"}},
                               {{"+OK 1 10\r\n"}},
                               {{"+OK\r\n1 id\r\n.\r\n"}},
                               {{"+OK\r\n"}}});
    EXPECT_EQ(Check(server), 0);
    EXPECT_EQ(fresh_, 1) << "nothing remembered: the message is new every time";
  }
  // Checking the extra mailbox left each of the eight lists as it was.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(test::Remembered(seen_, "other" + std::to_string(i)), SeenList{"x"});
  }
}

}  // namespace
}  // namespace kitemail
