/*
 * Decides whether the leaf certificate (chain[0]) has been revoked by its issuer (chain[1]).
 * CheckRevocation asks three sources in turn: the stapled OCSP answer, then the CRLs at the leaf's
 * distribution points, then the leaf's OCSP responders, and the first that answers good or revoked
 * wins. Downloaded CRLs sit in a process-wide cache keyed by URL and guarded by a mutex, and they
 * are handed out as shared_ptr. An answer must be signed by the issuer or verified against the
 * trusted store, and it must be current within a 300-second skew, or it is ignored.
 */
#include "mail/revocation_check.h"

#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mail/plain_http_fetch.h"

namespace kitemail {
namespace {

// Clock skew allowed between us and the issuer of revocation data.
constexpr long kSkewSeconds = 300;

// Deleter so that smart pointers release CRLs through OpenSSL.
struct CrlFree {
  void operator()(X509_CRL* crl) const { X509_CRL_free(crl); }
};
using CrlPtr = std::unique_ptr<X509_CRL, CrlFree>;

// kUnknown means a source gave no usable verdict, and CheckRevocation then moves on to the next
// source.
enum class Status { kGood, kRevoked, kUnknown };

// Guards only the map; cached CRLs are shared read-only through shared_ptr, so a caller still
// holding one keeps it alive after it is replaced or ClearCrlCache runs.
std::mutex g_crl_mutex;
std::map<std::string, std::shared_ptr<X509_CRL>> g_crl_cache;

// Issued no later than now (give or take the skew), and not past its next update. A missing
// next update never goes stale by itself.
bool IsCurrent(const ASN1_TIME* this_update, const ASN1_TIME* next_update) {
  // Without an issue time, data never counts as current.
  if (this_update == nullptr) return false;
  time_t latest = time(nullptr) + kSkewSeconds;
  // X509_cmp_time gives -1 only when this_update is earlier than now + 300 s, so data dated 200 s
  // in the future passes, while 0 (a parse error) or 1 rejects it.
  if (X509_cmp_time(this_update, &latest) != -1) return false;
  // The next update is compared with the plain current time, with no skew.
  return next_update == nullptr || X509_cmp_time(next_update, nullptr) == 1;
}

std::shared_ptr<X509_CRL> ParseCrl(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // DER is tried first; d2i advances p, which is why it is a copy of the data pointer.
  X509_CRL* crl = d2i_X509_CRL(nullptr, &p, static_cast<long>(bytes.size()));
  if (crl == nullptr) {  // some servers hand out PEM
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    if (bio != nullptr) {
      crl = PEM_read_bio_X509_CRL(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
    }
  }
  return std::shared_ptr<X509_CRL>(crl, CrlFree());
}

// A CRL from the cache while it is current, else fetched anew.
std::shared_ptr<X509_CRL> CurrentCrl(const std::string& url, const NetLimits& limits) {
  {
    // The lock covers only the lookup, so a slow download never blocks other threads. Two threads
    // missing the same URL may both fetch it, and the later store wins.
    std::lock_guard lock(g_crl_mutex);
    const auto it = g_crl_cache.find(url);
    if (it != g_crl_cache.end() && IsCurrent(X509_CRL_get0_lastUpdate(it->second.get()),
                                             X509_CRL_get0_nextUpdate(it->second.get()))) {
      return it->second;
    }
  }
  const std::optional<std::string> bytes = FetchHttp(url, limits);
  if (!bytes) return nullptr;
  std::shared_ptr<X509_CRL> crl = ParseCrl(*bytes);
  if (!crl) return nullptr;
  std::lock_guard lock(g_crl_mutex);
  // Stored before any signature check; StatusFromCrl verifies the CRL each time it uses one.
  g_crl_cache[url] = crl;
  return crl;
}

std::vector<std::string> CrlUrls(X509* cert) {
  std::vector<std::string> urls;
  auto* points = static_cast<STACK_OF(DIST_POINT)*>(
      X509_get_ext_d2i(cert, NID_crl_distribution_points, nullptr, nullptr));
  if (points == nullptr) return urls;
  for (int i = 0; i < sk_DIST_POINT_num(points); ++i) {
    const DIST_POINT* point = sk_DIST_POINT_value(points, i);
    // Only a full name (type 0) lists URIs; relative names are skipped.
    if (point->distpoint == nullptr || point->distpoint->type != 0) continue;
    const GENERAL_NAMES* names = point->distpoint->name.fullname;
    for (int j = 0; j < sk_GENERAL_NAME_num(names); ++j) {
      const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
      if (name->type != GEN_URI) continue;
      const ASN1_IA5STRING* uri = name->d.uniformResourceIdentifier;
      std::string text(reinterpret_cast<const char*>(ASN1_STRING_get0_data(uri)),
                       static_cast<std::size_t>(ASN1_STRING_length(uri)));
      if (text.rfind("http://", 0) == 0) urls.push_back(std::move(text));
    }
  }
  // Frees the decoded extension; the strings copied into urls stay valid.
  sk_DIST_POINT_pop_free(points, DIST_POINT_free);
  return urls;
}

Status StatusFromCrl(X509* leaf, X509* issuer, const NetLimits& limits) {
  EVP_PKEY* issuer_key = X509_get0_pubkey(issuer);
  // The first CRL that passes the issuer-name, signature and currency checks decides. A CRL that
  // fails any of them is skipped, and the next URL is tried.
  for (const std::string& url : CrlUrls(leaf)) {
    const std::shared_ptr<X509_CRL> crl = CurrentCrl(url, limits);
    if (!crl || issuer_key == nullptr) continue;
    if (X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_issuer_name(leaf)) != 0) continue;
    if (X509_CRL_verify(crl.get(), issuer_key) != 1) continue;
    if (!IsCurrent(X509_CRL_get0_lastUpdate(crl.get()), X509_CRL_get0_nextUpdate(crl.get()))) {
      continue;
    }
    X509_REVOKED* revoked = nullptr;
    // Listed means revoked; a verified, current CRL without the serial means good.
    return X509_CRL_get0_by_cert(crl.get(), &revoked, leaf) == 1 ? Status::kRevoked : Status::kGood;
  }
  return Status::kUnknown;
}

Status StatusFromOcspResponse(OCSP_RESPONSE* response, X509* leaf, X509* issuer,
                              STACK_OF(X509) * chain, X509_STORE* trusted) {
  // Any non-successful response status, such as tryLater, gives no verdict.
  if (response == nullptr || OCSP_response_status(response) != OCSP_RESPONSE_STATUS_SUCCESSFUL) {
    return Status::kUnknown;
  }
  OCSP_BASICRESP* basic = OCSP_response_get1_basic(response);
  if (basic == nullptr) return Status::kUnknown;
  Status status = Status::kUnknown;
  OCSP_CERTID* id = OCSP_cert_to_id(nullptr, leaf, issuer);
  int cert_status = -1;
  int reason = 0;
  ASN1_GENERALIZEDTIME *revoked_at = nullptr, *this_update = nullptr, *next_update = nullptr;
  // The signature is checked against the chain and the trusted store, the answer for exactly this
  // leaf/issuer pair is found, and it must be current within the skew; -1 sets no maximum age.
  if (id != nullptr && OCSP_basic_verify(basic, chain, trusted, 0) > 0 &&
      OCSP_resp_find_status(basic, id, &cert_status, &reason, &revoked_at, &this_update,
                            &next_update) == 1 &&
      OCSP_check_validity(this_update, next_update, kSkewSeconds, -1) == 1) {
    // V_OCSP_CERTSTATUS_UNKNOWN leaves the status at kUnknown.
    if (cert_status == V_OCSP_CERTSTATUS_GOOD) status = Status::kGood;
    if (cert_status == V_OCSP_CERTSTATUS_REVOKED) status = Status::kRevoked;
  }
  OCSP_CERTID_free(id);
  OCSP_BASICRESP_free(basic);
  return status;
}

Status StatusFromStapled(const unsigned char* der, long length, X509* leaf, X509* issuer,
                         STACK_OF(X509) * chain, X509_STORE* trusted) {
  if (der == nullptr || length <= 0) return Status::kUnknown;
  const unsigned char* p = der;
  OCSP_RESPONSE* response = d2i_OCSP_RESPONSE(nullptr, &p, length);
  const Status status = StatusFromOcspResponse(response, leaf, issuer, chain, trusted);
  OCSP_RESPONSE_free(response);
  return status;
}

Status StatusFromResponder(X509* leaf, X509* issuer, STACK_OF(X509) * chain, X509_STORE* trusted,
                           const NetLimits& limits) {
  // Null when the leaf names no responder; sk_OPENSSL_STRING_num then returns -1, so the loop does
  // not run.
  STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(leaf);
  Status status = Status::kUnknown;
  // Stops at the first responder that gives good or revoked.
  for (int i = 0; i < sk_OPENSSL_STRING_num(urls) && status == Status::kUnknown; ++i) {
    const std::string url = sk_OPENSSL_STRING_value(urls, i);
    OCSP_REQUEST* request = OCSP_REQUEST_new();
    OCSP_CERTID* id = OCSP_cert_to_id(nullptr, leaf, issuer);
    // On success add0 gives id to the request, which frees it later. On failure both are freed
    // here, and the loop stops, since later URLs would fail the same way.
    if (request == nullptr || id == nullptr || OCSP_request_add0_id(request, id) == nullptr) {
      OCSP_CERTID_free(id);
      OCSP_REQUEST_free(request);
      break;
    }
    unsigned char* der = nullptr;
    const int der_length = i2d_OCSP_REQUEST(request, &der);
    OCSP_REQUEST_free(request);
    if (der_length <= 0) break;
    // The DER request is POSTed, and answers above 1 MiB are refused.
    const std::optional<std::string> answer = FetchHttp(
        url, limits,
        std::string_view(reinterpret_cast<const char*>(der), static_cast<std::size_t>(der_length)),
        "application/ocsp-request", 1 << 20);
    OPENSSL_free(der);
    if (!answer) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(answer->data());
    OCSP_RESPONSE* response = d2i_OCSP_RESPONSE(nullptr, &p, static_cast<long>(answer->size()));
    status = StatusFromOcspResponse(response, leaf, issuer, chain, trusted);
    OCSP_RESPONSE_free(response);
  }
  X509_email_free(urls);
  return status;
}

}  // namespace

SslError CheckRevocation(STACK_OF(X509) * chain, X509_STORE* trusted, const unsigned char* stapled,
                         long stapled_length, const NetLimits& limits) {
  // Without an issuer certificate at index 1, no CERTID can be built and no CRL signature can be
  // checked.
  if (chain == nullptr || sk_X509_num(chain) < 2) return kSslRevocationUnknown;  // no issuer
  X509* leaf = sk_X509_value(chain, 0);
  X509* issuer = sk_X509_value(chain, 1);

  Status status = StatusFromStapled(stapled, stapled_length, leaf, issuer, chain, trusted);
  if (status == Status::kUnknown) status = StatusFromCrl(leaf, issuer, limits);
  if (status == Status::kUnknown)
    status = StatusFromResponder(leaf, issuer, chain, trusted, limits);

  switch (status) {
    case Status::kGood:
      return kSslOk;
    case Status::kRevoked:
      return kSslRevoked;
    case Status::kUnknown:
      break;
  }
  return kSslRevocationUnknown;
}

void ClearCrlCache() {
  std::lock_guard lock(g_crl_mutex);
  g_crl_cache.clear();
}

}  // namespace kitemail
