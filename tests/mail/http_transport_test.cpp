// The HTTPMail transport without a network: request heads byte for byte, header reading,
// cookie jar, nonce table and Authorization values.
#include <gtest/gtest.h>

#include "mail/digest_auth.h"
#include "mail/http_mail_client.h"
#include "mail/http_requests.h"
#include "mail/http_response.h"
#include "mail/md5.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

// The agent constant is a whole header line ending in CR LF, since the expected heads put "Host:"
// right after it.
const std::string kAgent = kHttpMailUserAgent;

// Arguments are host, path, cookies, authorization and content length. The cookie text already
// begins with a space, which gives "Cookie:  A=1" with two spaces.
TEST(HttpRequests, HeadsAreWrittenLineForLine) {
  EXPECT_EQ(MakeRootPropfindRequest("h.example", "/svcs", " A=1", "Digest x", 12),
            "PROPFIND /svcs HTTP/1.1\r\nDepth: 0\r\nContent-Type: text/xml\r\nBrief: t\r\n" +
                kAgent +
                "Host: h.example\r\nContent-Length: 12\r\nConnection: Keep-Alive\r\n"
                "Cache-Control: no-cache\r\nCookie:  A=1\r\nAuthorization: Digest x\r\n\r\n");
  // Empty cookie and authorization arguments leave those headers out entirely.
  EXPECT_EQ(MakeInboxPropfindRequest("h:8080", "/in", "", "", 3),
            "PROPFIND /in HTTP/1.1\r\nDepth: 1,noroot\r\nContent-Type: text/xml\r\nBrief: t\r\n"
            "X-Timestamp: ACTIVE=\r\nAccept-Charset: shift_jis\r\n" +
                kAgent +
                "Host: h:8080\r\nContent-Length: 3\r\nConnection: Keep-Alive\r\n"
                "Cache-Control: no-cache\r\n\r\n");
  // A GET head carries no Content-Length.
  EXPECT_EQ(
      MakeGetRequest("h", "/m/1", " A=1"),
      "GET /m/1 HTTP/1.1\r\nAccept: message/rfc822, */*\r\nTranslate: f\r\n" + kAgent +
          "Host: h\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\nCookie:  A=1\r\n\r\n");
  // A MOVE head carries the absolute Destination URL and an explicit Content-Length of 0.
  EXPECT_EQ(MakeMoveRequest("h", "/m/1", "", "http://h/d/1"),
            "MOVE /m/1 HTTP/1.1\r\nDestination: http://h/d/1\r\nAllow-Rename: t\r\n" + kAgent +
                "Host: h\r\nContent-Length: 0\r\nConnection: Keep-Alive\r\nCache-Control: "
                "no-cache\r\n\r\n");
}

// A status of -1 marks a head that cannot be read. Chunk extensions such as ";ext=1" are skipped,
// a body cut short gives nullopt, and NUL bytes inside a chunk are kept.
TEST(HttpResponse, HeadAndChunkedBodies) {
  EXPECT_EQ(ParseHttpHead("HTTP/1.1 207 Multi-Status\r\n\r\n").status, 207);
  EXPECT_EQ(ParseHttpHead("").status, -1);
  EXPECT_EQ(ParseHttpHead("garbage").status, -1);
  const HttpHead head = ParseHttpHead("HTTP/1.1 200 OK\r\ncontent-length:  42\r\nX: y\r\n\r\n");
  EXPECT_EQ(head.content_length, 42) << "header names are not case-sensitive";
  EXPECT_EQ(DecodeChunked("5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n"), "hello world");
  EXPECT_EQ(DecodeChunked("5\r\nhel"), std::nullopt) << "incomplete";
  EXPECT_EQ(DecodeChunked(std::string("3\r\na\0b\r\n0\r\n\r\n", 13)), std::string("a\0b", 3));
}

TEST(HttpResponse, AbsurdLengthsFromThePeerSizeNothing) {
  EXPECT_EQ(ParseHttpHead("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n")
                .content_length,
            std::nullopt)
      << "a length beyond reason is no length: the body runs to the close";
  // Three tiers: a size past 64 bits and a size past any body read both decode to an empty string,
  // while a large but plausible size gives nullopt, as an incomplete body does.
  const std::pair<std::string, std::optional<std::string>> chunked[] = {
      {"ffffffffffffffffff\r\nab\r\n0\r\n\r\n", ""},  // beyond 64 bits: malformed
      {"7fffffffffffffff\r\nab\r\n", ""},             // beyond any body we read
      {"10000000000\r\nab\r\n", std::nullopt},        // large but sane: waits for more bytes
  };
  for (const auto& [body, decoded] : chunked) EXPECT_EQ(DecodeChunked(body), decoded) << body;
}

class HttpMailClientTest : public ::testing::Test {
 protected:
  // Every test starts from the same host, path and credentials, with no judge.
  HttpMailClientTest() : client(clock, kDefaultNetLimits, nullptr) {
    client.SetPlace("mail.example.com", "/svcs/httpmail.asp");
    client.set_credentials("Mufasa", "Circle Of Life");
  }
  test::ManualClock clock;  // Sunday, December 06, 2026
  HttpMailClient client;
};

// The returned status is whatever the head says; the Location, cookie and Digest headers are acted
// on anyway. An absolute Location replaces both the host, including its port, and the path,
// including its query.
TEST_F(HttpMailClientTest, ReadsStatusAndActsOnHeadersWhateverTheStatus) {
  const int status = client.ParseResponseHeader(
      "HTTP/1.1 302 Found\r\nSet-Cookie: A=1; domain=example.com; path=/\r\n"
      "Location: http://other.example.com:8080/new/place?x=1\r\nContent-Length: 0\r\n"
      "WWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", qop=\"auth\", algorithm=MD5, "
      "opaque=\"o\"\r\n\r\n");
  EXPECT_EQ(status, 302);
  EXPECT_EQ(client.host(), "other.example.com:8080");
  EXPECT_EQ(client.path(), "/new/place?x=1");
  EXPECT_EQ(client.realm(), "r");
  EXPECT_EQ(client.algorithm(), "MD5") << "a bare token is read whole";
  EXPECT_EQ(client.qop(), "auth");
  EXPECT_EQ(client.opaque(), "o");
  EXPECT_EQ(client.FindNonce(), (std::pair<std::string, int>{"n1", 1}));
  EXPECT_EQ(client.FindCookies(), " A=1");

  client.ParseResponseHeader("HTTP/1.1 401 X\r\nWWW-Authenticate: Basic realm=\"b\"\r\n\r\n");
  EXPECT_EQ(client.realm(), "r") << "a Basic challenge is not ours to answer";
  // A relative Location changes only the path; the host from the earlier redirect stays.
  client.ParseResponseHeader("HTTP/1.1 301 X\r\nLocation: /relative/path\r\n\r\n");
  EXPECT_EQ(client.path(), "/relative/path");
  EXPECT_EQ(client.host(), "other.example.com:8080");
}

TEST_F(HttpMailClientTest, CookieJar) {
  // A cookie is kept only when its domain attribute ends with ';'. Here one cookie has no domain
  // and the other has its domain last without ';', so neither is stored.
  client.StoreCookie("NoDomain=1; path=/");
  client.StoreCookie("Last=1; path=/; domain=example.com");
  EXPECT_EQ(client.FindCookies(), "") << "without a domain, or with it last, nothing is kept";
  client.StoreCookie(" A=1; domain=example.com; path=/");
  client.StoreCookie("B=2; Domain=example.com;");
  // FindCookies joins the stored pairs with "; " and starts with a space.
  EXPECT_EQ(client.FindCookies(), " A=1; B=2");
  client.StoreCookie("A=3; domain=example.com;");
  EXPECT_EQ(client.FindCookies(), " A=3; B=2") << "the later value replaces the earlier";
  client.StoreCookie("C=9; domain=elsewhere.net;");
  EXPECT_EQ(client.FindCookies(), " A=3; B=2");
  client.SetPlace("www.elsewhere.net", "/");
  EXPECT_EQ(client.FindCookies(), " C=9") << "sent to every host that contains the domain";
}

TEST_F(HttpMailClientTest, AuthorizationValues) {
  EXPECT_EQ(client.MakeAuthorization(), "") << "no nonce known for this host";
  client.ParseResponseHeader(
      "HTTP/1.1 401 X\r\nWWW-Authenticate: Digest realm=\"testrealm@host.com\", "
      "qop=\"auth\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
      "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n\r\n");
  EXPECT_EQ(client.ComputeHa1(), "939e7578ed9e3c518a452acee763bce9") << "RFC 2617's example";

  // The query part is dropped from the digest uri, leaving "/dir/index.html".
  client.SetPlace("mail.example.com", "/dir/index.html?query=1");
  std::string value;
  // Each call counts up the nonce use. The count is written as decimal digits, so the tenth call
  // sends "00000010", and the next count stored is 11.
  for (int i = 0; i < 10; ++i) value = client.MakeAuthorization();
  // The cnonce is the MD5 of the clock's date text, so a manual clock makes it fixed.
  const std::string cnonce = Md5Hex("Sunday, December 06, 2026");
  const std::string ha2 = Md5Hex("PROPFIND:/dir/index.html");
  const std::string response = Md5Hex(
      "939e7578ed9e3c518a452acee763bce9:"
      "dcd98b7102dd2f0e8b11d0f600bfb0c093:00000010:" +
      cnonce + ":auth:" + ha2);
  EXPECT_EQ(value,
            "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", qop=\"auth\", "
            "uri=\"/dir/index.html\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
            "nc=\"00000010\", cnonce=\"" +
                cnonce + "\", response=\"" + response +
                "\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
  EXPECT_EQ(client.FindNonce().second, 11);
}

// With qop present but empty, the response hash leaves out nc, cnonce and qop (HA1:nonce:HA2), but
// the header still carries qop="" and nc.
TEST_F(HttpMailClientTest, EmptyQopLeavesNcAndCnonceOutOfTheDigestOnly) {
  client.ParseResponseHeader(
      "HTTP/1.1 401 X\r\nWWW-Authenticate: Digest realm=\"r\", qop=\"\", nonce=\"n\"\r\n\r\n");
  const std::string value = client.MakeAuthorization();
  const std::string expected = Md5Hex(ComputeHa1("Mufasa", "r", "Circle Of Life", "", "n", "") +
                                      ":n:" + Md5Hex("PROPFIND:/svcs/httpmail.asp"));
  EXPECT_NE(value.find("qop=\"\", "), std::string::npos);
  EXPECT_NE(value.find("nc=\"00000001\""), std::string::npos);
  EXPECT_NE(value.find("response=\"" + expected + "\""), std::string::npos) << value;
}

// The session variant is matched in any letter case. The last field of the date struct picks the
// weekday name, with 0 giving Sunday and 5 Friday. A quoted realm keeps its comma, and an unquoted
// nonce is read to the end.
TEST(DigestAuth, SessionVariantInAnyLetterCaseAndTheDateText) {
  const std::string plain = ComputeHa1("u", "r", "p", "MD5", "n", "c");
  EXPECT_EQ(plain, Md5Hex("u:r:p"));
  EXPECT_NE(ComputeHa1("u", "r", "p", "MD5-sess", "n", "c"), plain);
  EXPECT_EQ(ComputeHa1("u", "r", "p", "MD5-sess", "n", "c"),
            ComputeHa1("u", "r", "p", "md5-sess", "n", "c"));
  EXPECT_EQ(DigestDateText({2026, 12, 6, 9, 0, 0, 0}), "Sunday, December 06, 2026");
  EXPECT_EQ(DigestDateText({2027, 1, 1, 0, 0, 0, 5}), "Friday, January 01, 2027");
  EXPECT_FALSE(ParseDigestChallenge("Basic realm=\"x\""));
  EXPECT_EQ(ParseDigestChallenge("Digest realm=\"a, b\", nonce=xyz")->realm, "a, b");
  EXPECT_EQ(ParseDigestChallenge("Digest realm=\"a, b\", nonce=xyz")->nonce, "xyz");
}

}  // namespace
}  // namespace kitemail
