// Whether a server certificate is revoked: from the OCSP answer the server stapled to the
// handshake, else from the CRL its distribution point names (plain HTTP, cached until the CRL's
// next update), else from its OCSP responder. What cannot be confirmed either way counts as
// unknown, and the channel refuses it.
#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "mail/ssl_errors.h"
#include "platform/net_limits.h"

namespace kitemail {

// `chain` is the verified chain, leaf first; `stapled` the DER OCSP answer or null.
SslError CheckRevocation(STACK_OF(X509) * chain, X509_STORE* trusted, const unsigned char* stapled,
                         long stapled_length, const NetLimits& limits);

// Forgets every cached CRL (tests use it between cases).
void ClearCrlCache();

}  // namespace kitemail
