// The TLS channel against an in-process TLS server, with certificates from a test CA made at
// test time and its CRL served over loopback HTTP.
#include "mail/ssl_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "mail/revocation_check.h"
#include "mail/socket_transports.h"
#include "stub/test_pki.h"
#include "stub/tls_test_server.h"

namespace kitemail {
namespace {

using test::CertRequest;
using test::IssuedCert;
using test::TlsTestServer;

// One set of limits shared by every socket and transport in these tests.
constexpr NetLimits kQuick{2000, 2000};

// Adds to the test CA one certificate per check that CertificateChecks exercises. All are issued
// before the revocation and the CRL publication, so the CRL that gets published already lists
// `revoked`.
struct Pki : test::TestPki {
  test::HttpFileServer ocsp_server;
  IssuedCert other_name, expired, self_signed, revoked, no_revocation_info, ocsp_only, dead_crl;

  Pki() {
    CertRequest other = LocalRequest("other");
    other.dns = {"mail.example.jp"};
    other.ips = {};
    other_name = ca.Issue(other);
    CertRequest old = LocalRequest("expired");
    old.expired = true;
    expired = ca.Issue(old);
    self_signed = ca.SelfSigned(LocalRequest("selfsigned"));
    revoked = ca.Issue(LocalRequest("revoked"));
    CertRequest bare = LocalRequest("norevinfo");
    bare.crl_url.clear();
    no_revocation_info = ca.Issue(bare);
    // Copied from `bare`, so it carries no CRL URL either, and its OCSP responder is its only
    // revocation source.
    CertRequest ocsp = bare;
    ocsp.name = "ocsponly";
    ocsp.ocsp_url = ocsp_server.url("/ocsp");
    ocsp_only = ca.Issue(ocsp);
    CertRequest dead = LocalRequest("deadcrl");
    // The CRL fetch for this certificate goes to port 1 on loopback and fails; the test expects
    // that to come out as revocation unknown.
    dead.crl_url = "http://127.0.0.1:1/ca.crl";
    dead_crl = ca.Issue(dead);
    ca.Revoke(revoked);
    PublishCrl();
    // The responder serves this single DER answer for ocsp_only, made after the revocation above.
    ocsp_server.set_body(ca.OcspResponseDer(ocsp_only));
  }
};

class SslSocketTest : public ::testing::Test {
 protected:
  // Built once for the whole suite, so anything a test issues or revokes through pki_->ca changes
  // the CA that every later test shares.
  static void SetUpTestSuite() { pki_ = new Pki; }
  static void TearDownTestSuite() {
    delete pki_;
    pki_ = nullptr;
  }
  // Each test starts with no cached CRL, so CrlIsFetchedOnce sees exactly its own fetch and no
  // test reuses another's CRL.
  void SetUp() override { ClearCrlCache(); }

  // A server session that only sends the one greeting line after the handshake.
  static TlsTestServer::Session Greeting() {
    return [](SSL* ssl, int) { TlsTestServer::Write(ssl, "+OK ready\r\n"); };
  }

  static Pki* pki_;
};

Pki* SslSocketTest::pki_ = nullptr;

TEST_F(SslSocketTest, CertificateChecks) {
  struct Case {
    const char* why;
    const IssuedCert* cert;
    std::string host;
    unsigned long error;
    std::string reason;  // as a failed check reports it
  };
  const Case cases[] = {
      {"valid, by address", &pki_->server, "127.0.0.1", kSslOk, ""},
      {"valid, by name", &pki_->server, "localhost", kSslOk, ""},
      {"issued for another host", &pki_->other_name, "127.0.0.1", kSslWrongPrincipal,
       "certificate does not name the server"},
      {"expired", &pki_->expired, "127.0.0.1", kSslCertExpired, "certificate expired"},
      {"self-signed", &pki_->self_signed, "127.0.0.1", kSslUntrustedChain,
       "certificate not trusted"},
      {"revoked in the CRL", &pki_->revoked, "127.0.0.1", kSslRevoked, "certificate revoked"},
      {"no way to learn revocation", &pki_->no_revocation_info, "127.0.0.1", kSslRevocationUnknown,
       "certificate revocation unknown"},
      {"CRL server unreachable", &pki_->dead_crl, "127.0.0.1", kSslRevocationUnknown,
       "certificate revocation unknown"},
      {"OCSP responder says good", &pki_->ocsp_only, "127.0.0.1", kSslOk, ""},
  };
  // Each case runs once through CSslSocket to check the error code. When it must fail, it runs
  // once more through the transport, against a second server of its own, to check the reason text.
  for (const Case& c : cases) {
    TlsTestServer server(*c.cert, Greeting());
    CSslSocket socket(kQuick);
    ASSERT_NE(socket.Create(), 0);
    // Connect gives 1 on success and 0 when a check fails.
    EXPECT_EQ(socket.Connect(c.host, server.port()), c.error == kSslOk ? 1 : 0) << c.why;
    EXPECT_EQ(socket.GetLastError(), c.error)
        << c.why << ": " << SslErrorText(socket.GetLastError());
    if (c.error != kSslOk) {
      TlsTestServer again(*c.cert, Greeting());
      const std::unique_ptr<Transport> transport = MakeSocketTransport(true, kQuick);
      EXPECT_FALSE(transport->Connect(c.host, again.port())) << c.why;
      EXPECT_EQ(transport->failure_reason(), c.reason) << c.why;
    }
  }
}

TEST_F(SslSocketTest, StapledOcspAnswerIsUsedWhenTheServerSendsOne) {
  // This certificate names no CRL and no responder: only the stapled answer can vouch for it.
  CertRequest request = pki_->LocalRequest("stapled");
  request.crl_url.clear();
  const IssuedCert stapled = pki_->ca.Issue(request);
  const std::string good = pki_->ca.OcspResponseDer(stapled);
  {
    TlsTestServer server(stapled, Greeting(), good);
    CSslSocket socket(kQuick);
    EXPECT_EQ(socket.Connect("127.0.0.1", server.port()), 1) << SslErrorText(socket.GetLastError());
  }
  // After the revocation, a fresh OCSP answer for the same certificate reports it revoked, and
  // stapling that answer makes Connect fail.
  pki_->ca.Revoke(stapled);
  TlsTestServer server(stapled, Greeting(), pki_->ca.OcspResponseDer(stapled));
  CSslSocket socket(kQuick);
  EXPECT_EQ(socket.Connect("127.0.0.1", server.port()), 0);
  EXPECT_EQ(socket.GetLastError(), kSslRevoked);
}

TEST_F(SslSocketTest, CrlIsFetchedOnceAndCachedUntilItsNextUpdate) {
  TlsTestServer server(pki_->server, Greeting());
  // The request counter is shared across the suite, so only the rise from here is counted: three
  // connects must make one fetch.
  const int before = pki_->crl_server.requests();
  for (int i = 0; i < 3; ++i) {
    CSslSocket socket(kQuick);
    ASSERT_EQ(socket.Connect("127.0.0.1", server.port()), 1);
  }
  EXPECT_EQ(pki_->crl_server.requests() - before, 1);
}

TEST_F(SslSocketTest, GreetingThatCameWithTheHandshakeIsTheFirstReceive) {
  TlsTestServer server(pki_->server, Greeting());
  CSslSocket socket(kQuick);
  ASSERT_EQ(socket.Connect("127.0.0.1", server.port()), 1);
  char buffer[100];
  // The greeting was sent right after the handshake and must come out of the first Receive.
  const int n = socket.Receive(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max(n, 0))), "+OK ready\r\n");
}

TEST_F(SslSocketTest, ReceiveHandsOutARecordInPiecesAndJoinsRecordsThatCameTogether) {
  TlsTestServer server(pki_->server, [](SSL* ssl, int fd) {
    TlsTestServer::Write(ssl, "0123456789");
    char ack[8];
    // Waits for the client's "ok\n" so the two records written next cannot arrive together with
    // the first.
    SSL_read(ssl, ack, sizeof ack);
    TlsTestServer::WriteTogether(ssl, fd, {"first record\r\n", "second record\r\n"});
    SSL_read(ssl, ack, sizeof ack);
    SSL_shutdown(ssl);  // the closing alert
  });
  CSslSocket socket(kQuick);
  ASSERT_EQ(socket.Connect("127.0.0.1", server.port()), 1);

  char buffer[256];
  // The 10-byte record is handed out 4 bytes first and then the 6 that are left, without waiting
  // for more data.
  ASSERT_EQ(socket.Receive(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  ASSERT_EQ(socket.Receive(buffer, sizeof buffer), 6) << "the rest of the record, at once";
  EXPECT_EQ(std::string(buffer, 6), "456789");

  ASSERT_EQ(socket.Send("ok\n", 3), 3);
  // WriteTogether puts both records on the wire at once, and a single Receive returns both.
  const int n = socket.Receive(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max(n, 0))),
            "first record\r\nsecond record\r\n");

  ASSERT_EQ(socket.Send("ok\n", 3), 3);
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 0) << "the closing alert ends the stream";
  EXPECT_EQ(socket.GetLastError(), kSslContextExpired);
  socket.Close();
  EXPECT_EQ(socket.Send("x", 1), 0) << "nothing is sent after Close";
}

TEST_F(SslSocketTest, WritingToAServerThatHungUpFailsInsteadOfEndingTheProgram) {
  TlsTestServer server(pki_->server, [](SSL*, int fd) { ::shutdown(fd, SHUT_RDWR); });
  CSslSocket socket(kQuick);
  ASSERT_EQ(socket.Connect("127.0.0.1", server.port()), 1);
  // Gives the server's hangup time to reach the client before the writes start.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string block(16384, 'x');
  int result = 0;
  // Sends up to 20 blocks of 16384 bytes; the loop stops at the first negative result, which must
  // be -1.
  for (int i = 0; i < 20 && result >= 0; ++i) result = socket.Send(block.data(), 16384);
  EXPECT_EQ(result, -1);
}

TEST_F(SslSocketTest, ServerThatClosesDuringTheHandshake) {
  test::LoopbackListener listener;
  std::thread server([&] {
    // A plain TCP peer that reads the ClientHello and then closes without answering.
    const int fd = listener.Accept(5000);
    char hello[512];
    ::recv(fd, hello, sizeof hello, 0);
    ::close(fd);
  });
  CSslSocket socket(kQuick);
  EXPECT_EQ(socket.Connect("127.0.0.1", listener.port()), 0);
  EXPECT_EQ(socket.GetLastError(), kSslServerClosedDuringHandshake);
  // Joined before the std::thread is destroyed, since destroying a joinable thread ends the
  // program.
  server.join();
}

}  // namespace
}  // namespace kitemail
