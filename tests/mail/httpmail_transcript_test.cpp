// The HTTPMail client against a scripted server without sockets: the request bytes it sends for
// the server bytes it gets.
#include <gtest/gtest.h>

#include "mail/http_mail_client.h"
#include "mail/http_requests.h"
#include "mail/http_response.h"
#include "stub/manual_clock.h"
#include "stub/scripted_http.h"

namespace kitemail {
namespace {

using test::ScriptedHttp;

// Builds a raw HTTP/1.1 reply with Content-Length counted from the body, so a body "hi" gives
// "Content-Length: 2"; each header passed in must end with its own CRLF.
std::string Response(const std::string& status, const std::string& headers,
                     const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A 401 with a Digest challenge and no body; the client is expected to repeat the request with
// credentials built from realm "r" and nonce "n1".
const std::string kChallenge = Response(
    "401 Unauthorized",
    "WWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", qop=\"auth\", algorithm=MD5\r\n", "");
// The discovery answer sets the cookie S=1 that later requests send back; the deleted-items URL
// ends with a slash, which is why the MOVE destination below reads deleted/m2.
const std::string kFolders =
    Response("207 Multi-Status", "Set-Cookie: S=1; domain=h.example; path=/\r\n",
             "<D:multistatus><hm:inbox>http://h.example/mail/inbox</hm:inbox>"
             "<hm:deleteditems>http://h.example/mail/deleted/</hm:deleteditems></D:multistatus>");

// One listing entry under the inbox URL; hm:read is 1 or 0, and only entries marked 0 are expected
// to be fetched and listed.
std::string Listed(const std::string& id, bool read) {
  return "<D:response><D:href>http://h.example/mail/inbox/" + id + "</D:href><hm:read>" +
         (read ? "1" : "0") + "</hm:read><D:getcontentlength>9</D:getcontentlength></D:response>";
}

// Junk is whatever mentions "spam".
class SpamJudge : public FetchedMessageJudge {
 public:
  bool JudgeFetchedMessage(std::string_view reply, const HttpMailRules&) override {
    judged.emplace_back(reply);
    return reply.find("spam") != std::string_view::npos;
  }
  std::vector<std::string> judged;
};

TEST(HttpMailTranscript, DiscoveryListingFetchAndMove) {
  // Six replies for six requests, in order: the challenge, discovery, a listing of m0 (read), m1
  // and m2, the bodies of m1 and m2, and the answer to the move.
  ScriptedHttp server({kChallenge, kFolders,
                       Response("207 Multi-Status", "",
                                Listed("m0", true) + Listed("m1", false) + Listed("m2", false)),
                       Response("200 OK", "", "Subject: hello\r\n\r\nhi\r\n"),
                       Response("200 OK", "", "Subject: spam\r\n\r\nbuy\r\n"),
                       Response("201 Created", "", "")});
  test::ManualClock clock;
  SpamJudge judge;
  HttpMailClient client(clock, server.connector(), &judge);
  ASSERT_EQ(client.DiscoverFolders("taro", "secret", "h.example/svcs/hotmail/httpmail.asp"), 0);
  // Only m1 is unread and not junk, because m0 is read and m2 mentions spam, so one URL is listed
  // and the new count is 1.
  EXPECT_EQ(client.ListInbox({.language = true}), "http://h.example/mail/inbox/m1\n");
  EXPECT_EQ(client.GetNewCount(), 1);

  const std::vector<std::string>& sent = server.requests();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(server.places().front(), "h.example:80");
  EXPECT_EQ(sent[0].rfind("PROPFIND /svcs/hotmail/httpmail.asp HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(sent[0].find("Authorization:"), std::string::npos) << "nothing to answer yet";
  // The check stops at the opening quote of cnonce, leaving its value unchecked; nc starts at
  // 00000001 on the first answered challenge.
  EXPECT_NE(sent[1].find("\r\nAuthorization: Digest username=\"taro\", realm=\"r\", qop=\"auth\", "
                         "algorithm=\"MD5\", uri=\"/svcs/hotmail/httpmail.asp\", nonce=\"n1\", "
                         "nc=\"00000001\", cnonce=\""),
            std::string::npos)
      << sent[1];
  EXPECT_NE(sent[1].find("<hm:inbox/>"), std::string::npos) << "the body follows the head";
  EXPECT_EQ(sent[2].rfind("PROPFIND /mail/inbox HTTP/1.1\r\nDepth: 1,noroot\r\n", 0), 0u);
  // The expected Cookie header has two spaces before S=1, and the cookie argument given to
  // MakeGetRequest below carries the same leading space.
  EXPECT_NE(sent[2].find("\r\nCookie:  S=1\r\n"), std::string::npos) << "the cookie of the 207";
  // The listing reuses nonce n1 without a new challenge, so the nonce count rises to 2.
  EXPECT_NE(sent[2].find("nc=\"00000002\""), std::string::npos);
  EXPECT_EQ(sent[3], MakeGetRequest("h.example", "/mail/inbox/m1", " S=1"));
  EXPECT_EQ(sent[4], MakeGetRequest("h.example", "/mail/inbox/m2", " S=1"));
  // m2 was judged junk, so it is moved to the deleted folder, whose URL gets the message id
  // appended as the destination.
  EXPECT_EQ(sent[5],
            "MOVE /mail/inbox/m2 HTTP/1.1\r\n"
            "Destination: http://h.example/mail/deleted/m2\r\n"
            "Allow-Rename: t\r\n" +
                std::string(kHttpMailUserAgent) +
                "Host: h.example\r\nContent-Length: 0\r\nConnection: Keep-Alive\r\n"
                "Cache-Control: no-cache\r\nCookie:  S=1\r\n\r\n");
  EXPECT_EQ(judge.judged.size(), 2u) << "the read message is not fetched";
}

TEST(HttpMailTranscript, FailuresAndTheirReasons) {
  struct Case {
    const char* why;
    std::vector<std::string> responses;
    std::string reason;
    bool stopped;
  };
  // The first 401 is the normal challenge and the next three refuse the password; an empty script
  // means no server, and only kStop makes stopped() true.
  const Case cases[] = {
      {"the password is refused three times",
       {kChallenge, kChallenge, kChallenge, kChallenge},
       "login refused",
       false},
      {"no server", {}, "connection refused", false},
      {"a stop while waiting", {ScriptedHttp::kStop}, "stopped", true},
      {"an error page", {Response("500 Oops", "", "")}, "server answered 500", false},
      {"nothing but a close", {""}, "server closed the connection", false},
  };
  for (const Case& c : cases) {
    ScriptedHttp server(c.responses);
    test::ManualClock clock;
    HttpMailClient client(clock, server.connector(), nullptr);
    EXPECT_EQ(client.DiscoverFolders("taro", "secret", "h.example/svcs"), -1) << c.why;
    EXPECT_EQ(client.failure_reason(), c.reason) << c.why;
    EXPECT_EQ(client.stopped(), c.stopped) << c.why;
  }
}

// Reading stops where the bytes stop: a length of 4000000000 with three bytes gives "abc", lengths
// past 64 bits or below zero give the bytes present, and an oversized chunk size gives an empty
// body.
TEST(HttpResponse, AbsurdLengthsAreReadAsFarAsBytesCome) {
  struct Case {
    const char* why;
    std::string response;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"a length of 4 GB with three bytes",
       "HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\n\r\nabc", 200, "abc"},
      {"a length beyond 64 bits",
       "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nab", 200, "ab"},
      {"a chunk size beyond reason",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\nab\r\n", 200,
       ""},
      {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nxy", 200, "xy"},
  };
  for (const Case& c : cases) {
    ScriptedHttp server({c.response});
    std::unique_ptr<Transport> connection = server.connector()();
    ASSERT_TRUE(connection->Connect("h", 80));
    const HttpResponse response = ReadHttpResponse(*connection);
    EXPECT_EQ(response.head.status, c.status) << c.why;
    EXPECT_EQ(response.body, c.body) << c.why;
  }
}

}  // namespace
}  // namespace kitemail
