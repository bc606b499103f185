/*
 * Issues the loopback server certificate, publishes the first CRL, and points SSL_CERT_FILE at the
 * CA so that TLS in this process trusts it. The members are built in declaration order (folder,
 * crl_server, ca), so the CRL URL and the CA folder exist before this body runs.
 */
#include "stub/test_pki.h"

#include <cstdlib>

namespace kitemail::test {

TestPki::TestPki() {
  server = ca.Issue(LocalRequest("server"));
  PublishCrl();
  ::setenv("SSL_CERT_FILE", ca.ca_cert().c_str(), 1);
}

CertRequest TestPki::LocalRequest(const std::string& name) const {
  CertRequest request;
  request.name = name;
  request.dns = {"localhost"};
  request.ips = {"127.0.0.1", "::1"};
  request.crl_url = crl_server.url("/ca.crl");
  return request;
}

}  // namespace kitemail::test
