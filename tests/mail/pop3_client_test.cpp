// The POP3 client against a scripted loopback server: the exact lines on the wire, and replies
// in the shapes real servers rarely or never send.
#include "mail/pop3_client.h"

#include <gtest/gtest.h>

#include "mail/socket_transports.h"
#include "settings/account_settings.h"
#include "stub/scripted_pop3_server.h"

namespace kitemail {
namespace {

using test::ScriptedPop3Server;
using test::ScriptEnd;
using test::ScriptStep;
using Lines = std::vector<std::string>;

// Short limits, so the case of a silent server ends its wait quickly.
constexpr NetLimits kQuick{2000, 1000};

// Method 0 logs in with USER and PASS, and false leaves TLS off; each client gets its own socket
// transport.
std::unique_ptr<Pop3Client> Client(int method = 0) {
  return std::make_unique<Pop3Client>(method, false, MakeSocketTransport(false, kQuick));
}

TEST(Pop3Client, UserPassLoginAndQuitOnTheWire) {
  // Each step is one reply and each string in it one segment sent separately: the greeting, then
  // the answers to USER, PASS and QUIT.
  ScriptedPop3Server server({{{"+OK ready\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK bye\r\n"}}});
  auto client = Client();
  ASSERT_TRUE(client->Login("taro", "secret", "127.0.0.1", server.port()));
  EXPECT_TRUE(client->Quit());
  client.reset();
  EXPECT_EQ(server.received(), (Lines{"USER taro\r\n", "PASS secret\r\n", "QUIT\r\n"}));
}

TEST(Pop3Client, ApopSendsTheDigestOfTheGreetingTimestampAndPassword) {
  // The example of RFC 1939.
  ScriptedPop3Server server({{{"+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n"}},
                             {{"+OK\r\n"}},
                             {{"+OK\r\n"}}});
  // The timestamp in angle brackets is taken from the greeting, and the login sends a digest over
  // it and the password in place of USER and PASS.
  auto client = Client(kServTypeApop);
  ASSERT_TRUE(client->Login("mrose", "tanstaaf", "127.0.0.1", server.port()));
  EXPECT_EQ(client->timestamp(), "<1896.697170952@dbc.mtview.ca.us>");
  client.reset();
  // APOP replaces USER and PASS, so the first line sent carries both the user and the digest.
  EXPECT_EQ(server.received()[0], "APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\n");
}

TEST(Pop3Client, RepliesSplitAcrossSegmentsAreReadWhole) {
  // Replies are cut mid-word, between CR and LF, and right after the terminating dot of the UIDL
  // list.
  ScriptedPop3Server server({
      {{"+O", "K rea", "dy\r", "\n"}},
      {{"+OK\r\n"}},
      {{"+OK\r\n"}},
      {{"+OK 2", " 320\r\n"}},
      {{"+OK\r\n1 a", "aa\r\n2 bbb\r\n.", "\r\n"}},
      {{"+OK\r\n"}},
  });
  auto client = Client();
  ASSERT_TRUE(client->Login("u", "p", "127.0.0.1", server.port()));
  ASSERT_TRUE(client->Stat());
  EXPECT_EQ(client->GetMessageCount(), 2);
  EXPECT_EQ(client->mailbox_size(), 320);
  // Every CRLF in a captured reply becomes a single CR.
  EXPECT_EQ(client->Get(Pop3Client::kUidl), "1 aaa\r2 bbb\r.\r")
      << "the terminator split between segments still ends the reply";
  client.reset();
  // The transcript pins exact forms: STAT goes out with a trailing space and UIDL without one.
  EXPECT_EQ(server.received(),
            (Lines{"USER u\r\n", "PASS p\r\n", "STAT \r\n", "UIDL\r\n", "QUIT\r\n"}))
      << "nothing of one reply is taken for the next";
}

TEST(Pop3Client, CapturedForms) {
  struct Case {
    const char* why;
    int kind;
    std::string reply;
    std::string captured;
  };
  // TOP and LIST drop a leading "+OK " from their status line while RETR keeps it whole;
  // dot-stuffing is undone only at a line's start, and a bare LF is removed so its two lines join.
  const Case cases[] = {
      {"TOP whose status is exactly '+OK ' drops it", Pop3Client::kTop,
       "+OK \r\nFrom: a\r\n\r\nbody\r\n.\r\n", "From: a\r\rbody\r.\r"},
      {"TOP keeps the rest of a longer status line", Pop3Client::kTop,
       "+OK 120 octets\r\nSubject: x\r\n.\r\n", "120 octets\rSubject: x\r.\r"},
      {"a bare '+OK' leaves only its vanished line feed", Pop3Client::kTop,
       "+OK\r\nSubject: x\r\n.\r\n", "Subject: x\r.\r"},
      {"RETR keeps its status line", Pop3Client::kRetr, "+OK 9 octets\r\nbody\r\n.\r\n",
       "+OK 9 octets\rbody\r.\r"},
      {"LIST drops '+OK '", Pop3Client::kList, "+OK 2 messages\r\n1 10\r\n2 20\r\n.\r\n",
       "2 messages\r1 10\r2 20\r.\r"},
      {"dot-stuffed lines are unstuffed; a line ending in '.' is data", Pop3Client::kRetr,
       "+OK\r\n..hidden\r\nend.\r\n.\r\n", "+OK\r.hidden\rend.\r.\r"},
      {"a bare LF vanishes", Pop3Client::kRetr, "+OK\r\nline one\nline two\r\n.\r\n",
       "+OK\rline oneline two\r.\r"},
      {"an empty UIDL status line ends the reply", Pop3Client::kUidl, "\r\n", ""},
  };
  for (const Case& c : cases) {
    // Greeting, USER and PASS answers, the case's reply to Get, and one more +OK.
    ScriptedPop3Server server(
        {{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}, {{c.reply}}, {{"+OK\r\n"}}});
    auto client = Client();
    ASSERT_TRUE(client->Login("u", "p", "127.0.0.1", server.port())) << c.why;
    EXPECT_EQ(client->Get(c.kind, 1, 30), c.captured) << c.why;
  }
}

TEST(Pop3Client, FailuresAndTheirTexts) {
  struct Case {
    const char* why;
    std::vector<ScriptStep> steps;
    ScriptEnd end;
    std::string error;
  };
  // The error text names the step that failed: a refused greeting, USER or PASS gives Bad
  // Connection, Bad User Name or Bad Password Name, and a reply starting "-err" in lower case
  // counts as a refusal.
  const Case cases[] = {
      {"lower-case -err is an error",
       {{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"-err denied\r\n"}}},
       ScriptEnd::kReadUntilClosed,
       "Bad Password Name"},
      {"user refused",
       {{{"+OK\r\n"}}, {{"-ERR who?\r\n"}}},
       ScriptEnd::kReadUntilClosed,
       "Bad User Name"},
      {"greeting refused", {{{"-ERR busy\r\n"}}}, ScriptEnd::kReadUntilClosed, "Bad Connection"},
      {"a server that hangs up at once is not logged in",
       {{{}}},
       ScriptEnd::kHangUp,
       "Bad Connection"},
      {"a silent server runs into the time limit",
       {{{"+OK\r\n"}}},
       ScriptEnd::kReadUntilClosed,
       "Error reading from socket!"},
  };
  for (const Case& c : cases) {
    ScriptedPop3Server server(c.steps, c.end);
    auto client = Client();
    EXPECT_FALSE(client->Login("u", "p", "127.0.0.1", server.port())) << c.why;
    EXPECT_EQ(client->last_error(), c.error) << c.why;
    EXPECT_FALSE(client->logged_in());
  }
  auto client = Client();
  // A loopback port with nothing listening fails at connecting, with its own text.
  EXPECT_FALSE(client->Login("u", "p", "127.0.0.1", test::FreeLoopbackPort()));
  EXPECT_EQ(client->last_error(), "Server cannot be connected");
}

TEST(Pop3Client, MultiLineReplyCutShortIsAFailure) {
  // The UIDL list stops after one line without its terminating dot and the server hangs up; Get
  // returns kErrorText rather than the partial list.
  ScriptedPop3Server server({{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n1 a\r\n"}}},
                            ScriptEnd::kHangUp);
  auto client = Client();
  ASSERT_TRUE(client->Login("u", "p", "127.0.0.1", server.port()));
  EXPECT_EQ(client->Get(Pop3Client::kUidl), kErrorText);
  EXPECT_EQ(client->last_error(), "Error reading from socket!");
}

TEST(Pop3Client, StatReplies) {
  // A bare "+OK" reads as zero messages of zero size; tabs separate the numbers and text after the
  // second is ignored.
  const std::pair<std::string, std::pair<int, int>> cases[] = {
      {"+OK\r\n", {0, 0}}, {"+OK 2 320\r\n", {2, 320}}, {"+OK\t7\t99 extra\r\n", {7, 99}}};
  for (const auto& [reply, expected] : cases) {
    ScriptedPop3Server server(
        {{{"+OK\r\n"}}, {{"+OK\r\n"}}, {{"+OK\r\n"}}, {{reply}}, {{"+OK\r\n"}}});
    auto client = Client();
    ASSERT_TRUE(client->Login("u", "p", "127.0.0.1", server.port()));
    ASSERT_TRUE(client->Stat());
    EXPECT_EQ(client->GetMessageCount(), expected.first) << reply;
    EXPECT_EQ(client->mailbox_size(), expected.second) << reply;
  }
}

TEST(Pop3Client, RefusesLineBreaksInUserOrPasswordBeforeConnecting) {
  // Refused logins never connect, so this one-step script is still waiting for the single
  // connection made at the end.
  ScriptedPop3Server server({{{"+OK\r\n"}}}, ScriptEnd::kHangUp);
  for (const auto& [user, password] : {std::pair<std::string, std::string>{"u\r\nDELE 1", "p"},
                                       {"u", "p\nDELE 1"},
                                       {"u", std::string("p\0x", 3)}}) {
    auto client = Client();
    EXPECT_FALSE(client->Login(user, password, "127.0.0.1", server.port()));
    EXPECT_NE(client->last_error(), "Server cannot be connected") << "refused before connecting";
  }
  Client()->Login("u", "p", "127.0.0.1", server.port());  // lets the server finish
}

TEST(Pop3Client, UnknownGetKindIsAnError) {
  auto client = Client();
  // Kinds outside the known ones yield kErrorText, here on a client that has not logged in.
  EXPECT_EQ(client->Get(4), kErrorText);
  EXPECT_EQ(client->Get(-1), kErrorText);
}

// A scripted transport records where the client connects, without a network.
class RecordingTransport : public Transport {
 public:
  // The string is not owned and must outlive the transport.
  explicit RecordingTransport(std::string* target) : target_(target) {}
  // Records host and port, then fails, so Login ends at connecting.
  bool Connect(std::string_view host, int port) override {
    *target_ = std::string(host) + ":" + std::to_string(port);
    return false;
  }
  long Send(std::string_view) override { return -1; }
  long Receive(char*, std::size_t) override { return -1; }
  void Close() override {}

 private:
  std::string* target_;
};

// With TLS on, port 110 is turned into 443 while another port such as 995 is kept; without TLS,
// 110 stays.
TEST(Pop3Client, OverTlsPort110Means443) {
  const std::tuple<bool, int, std::string> cases[] = {{true, 110, "pop.example.jp:443"},
                                                      {true, 995, "pop.example.jp:995"},
                                                      {false, 110, "pop.example.jp:110"}};
  for (const auto& [ssl, port, expected] : cases) {
    std::string target;
    Pop3Client client(0, ssl, std::make_unique<RecordingTransport>(&target));
    client.Login("u", "p", "pop.example.jp", port);
    EXPECT_EQ(target, expected);
  }
}

}  // namespace
}  // namespace kitemail
