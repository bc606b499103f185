// A test CA whose CRL is served on loopback and which the TLS channel trusts (through
// SSL_CERT_FILE), with a valid server certificate for localhost, 127.0.0.1 and ::1.
#pragma once

#include <string>

#include "stub/http_file_server.h"
#include "stub/temp_folder.h"
#include "stub/test_ca.h"

namespace kitemail::test {

class TestPki {
 public:
  TestPki();

  // A request for localhost and the loopback addresses with this CA's CRL.
  CertRequest LocalRequest(const std::string& name) const;
  // Publishes the CRL again after revocations.
  void PublishCrl() { crl_server.set_body(ca.CrlDer()); }

  TempFolder folder;
  HttpFileServer crl_server;
  TestCa ca{folder.path()};
  IssuedCert server;  // valid, for the loopback names
};

}  // namespace kitemail::test
