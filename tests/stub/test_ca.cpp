/*
 * Builds a throwaway certificate authority by running the openssl command line inside one folder.
 * The constructor lays out the files that openssl ca needs (index, serial, CRL number, config) and
 * makes a self-signed CA certificate. Issue writes an extension file for the request, makes a key
 * and a signing request, and signs it with the CA. Revoke marks a certificate in index.txt, and
 * CrlDer and OcspResponseDer read that file later. Every command runs in the folder through Run,
 * which throws with the accumulated log on a non-zero exit.
 */
#include "stub/test_ca.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kitemail::test {
namespace {

// Each certificate gets a fresh P-256 EC key, written without a passphrase so that test servers
// can load it unattended.
constexpr char kNewKey[] = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TestCa::TestCa(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_ / "newcerts");
  WriteText(folder_ / "index.txt", "");
  // openssl ca reads the next serial number from this file and advances it, so issued certificates
  // count up from 1000.
  WriteText(folder_ / "serial", "1000\n");
  WriteText(folder_ / "crlnumber", "1000\n");
  WriteText(folder_ / "ca.cnf",
            "[ca]\ndefault_ca = test_ca\n"
            "[test_ca]\ndir = " +
                folder_.string() +
                "\ndatabase = $dir/index.txt\nnew_certs_dir = $dir/newcerts\n"
                "certificate = $dir/ca.crt\nprivate_key = $dir/ca.key\nserial = $dir/serial\n"
                "crlnumber = $dir/crlnumber\ndefault_md = sha256\ndefault_days = 30\n"
                "default_crl_days = 1\npolicy = policy_any\nunique_subject = no\n"
                "[policy_any]\ncommonName = supplied\n");
  Run(std::string("openssl req -x509 ") + kNewKey +
      " -keyout ca.key -out ca.crt -days 30 -subj '/CN=Kitemail Test CA'"
      " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  ca_cert_ = folder_ / "ca.crt";
}

void TestCa::Run(const std::string& command) {
  // Output is appended to openssl.log, so the exception text also carries the output of every
  // earlier command.
  const std::string line = "cd '" + folder_.string() + "' && " + command + " >>openssl.log 2>&1";
  if (std::system(line.c_str()) != 0) {
    throw std::runtime_error("openssl failed: " + command + "\n" +
                             ReadBytes(folder_ / "openssl.log"));
  }
}

std::string TestCa::SubjectAltName(const CertRequest& request) const {
  std::string san;
  for (const std::string& dns : request.dns) san += (san.empty() ? "DNS:" : ",DNS:") + dns;
  for (const std::string& ip : request.ips) san += (san.empty() ? "IP:" : ",IP:") + ip;
  return san;
}

IssuedCert TestCa::Issue(const CertRequest& request) {
  const std::string& n = request.name;
  std::string ext =
      "[server_ext]\nbasicConstraints = CA:FALSE\n"
      "keyUsage = digitalSignature, keyEncipherment\n"
      "extendedKeyUsage = serverAuth\n";
  if (!SubjectAltName(request).empty()) ext += "subjectAltName = " + SubjectAltName(request) + "\n";
  if (!request.crl_url.empty()) ext += "crlDistributionPoints = URI:" + request.crl_url + "\n";
  if (!request.ocsp_url.empty()) ext += "authorityInfoAccess = OCSP;URI:" + request.ocsp_url + "\n";
  WriteText(folder_ / (n + ".ext"), ext);
  Run(std::string("openssl req ") + kNewKey + " -keyout " + n + ".key -out " + n +
      ".csr -subj '/CN=" + n + "'");
  // An unexpired certificate is valid for 30 days from signing.
  const std::string dates =
      request.expired ? " -startdate 200101000000Z -enddate 200201000000Z" : " -days 30";
  Run("openssl ca -batch -notext -config ca.cnf -in " + n + ".csr -out " + n + ".crt -extfile " +
      n + ".ext -extensions server_ext" + dates);
  return {folder_ / (n + ".crt"), folder_ / (n + ".key")};
}

IssuedCert TestCa::SelfSigned(const CertRequest& request) {
  const std::string& n = request.name;
  Run(std::string("openssl req -x509 ") + kNewKey + " -keyout " + n + ".key -out " + n +
      ".crt -days 30 -subj '/CN=" + n + "' -addext subjectAltName=" + SubjectAltName(request));
  return {folder_ / (n + ".crt"), folder_ / (n + ".key")};
}

void TestCa::Revoke(const IssuedCert& cert) {
  // This only updates index.txt; CrlDer must be called again to get a CRL that lists the
  // revocation.
  Run("openssl ca -config ca.cnf -revoke '" + cert.cert.string() + "'");
}

std::string TestCa::CrlDer() {
  Run("openssl ca -config ca.cnf -gencrl -out ca.crl.pem");
  // openssl ca writes the CRL as PEM, and it is converted because callers take DER.
  Run("openssl crl -in ca.crl.pem -outform DER -out ca.crl");
  return ReadBytes(folder_ / "ca.crl");
}

std::string TestCa::OcspResponseDer(const IssuedCert& cert) {
  // The CA key signs the answer and the status comes from index.txt; -ndays 1 sets the answer's
  // next update one day ahead.
  Run("openssl ocsp -index index.txt -rsigner ca.crt -rkey ca.key -CA ca.crt -issuer ca.crt"
      " -cert '" +
      cert.cert.string() + "' -respout ocsp.der -ndays 1");
  return ReadBytes(folder_ / "ocsp.der");
}

}  // namespace kitemail::test
