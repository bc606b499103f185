// A certificate authority made at test time with the openssl command: server certificates that
// are valid, expired, for another name or self-signed, revocation, and the CRL.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kitemail::test {

struct IssuedCert {
  std::filesystem::path cert;  // PEM
  std::filesystem::path key;   // PEM
};

struct CertRequest {
  std::string name;              // file base name and common name
  std::vector<std::string> dns;  // subjectAltName DNS entries
  std::vector<std::string> ips;  // subjectAltName IP entries
  std::string crl_url;           // crlDistributionPoints, empty for none
  std::string ocsp_url;          // authorityInfoAccess OCSP, empty for none
  bool expired = false;          // valid only in January 2020
};

class TestCa {
 public:
  // Creates the CA key and certificate in `folder`.
  explicit TestCa(std::filesystem::path folder);

  IssuedCert Issue(const CertRequest& request);
  // A certificate signed by its own key, not by the CA.
  IssuedCert SelfSigned(const CertRequest& request);
  void Revoke(const IssuedCert& cert);
  // A CRL signed by the CA, DER-encoded, listing what was revoked so far.
  std::string CrlDer();
  // An OCSP answer for `cert`, signed by the CA, DER-encoded.
  std::string OcspResponseDer(const IssuedCert& cert);

  const std::filesystem::path& ca_cert() const { return ca_cert_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void Run(const std::string& command);
  std::string SubjectAltName(const CertRequest& request) const;

  std::filesystem::path folder_;
  std::filesystem::path ca_cert_;
};

}  // namespace kitemail::test
