/*
 * Maps each SslError code to the short text that a failed check shows.
 */
#include "mail/ssl_errors.h"

namespace kitemail {

const char* SslErrorText(unsigned long code) {
  switch (code) {
    case kSslOk:
      return "no error";
    case kSslOutOfMemory:
      return "out of memory";
    case kSslServerClosedDuringHandshake:
      return "server closed the connection during the TLS handshake";
    case kSslSocketError:
      return "connection failed or timed out";
    case kSslLibraryError:
      return "TLS library could not be set up";
    case kSslHandshakeFailed:
      return "TLS handshake failed";
    case kSslWrongPrincipal:
      return "certificate does not name the server";
    case kSslCertExpired:
      return "certificate expired";
    case kSslUntrustedChain:
      return "certificate not trusted";
    case kSslRevoked:
      return "certificate revoked";
    case kSslRevocationUnknown:
      return "certificate revocation unknown";
    case kSslContextExpired:
      return "server closed the TLS session";
    case kSslNotConnected:
      return "not connected";
  }
  // Any code the switch does not list falls through to this text, so the result is never null.
  return "unknown TLS error";
}

}  // namespace kitemail
