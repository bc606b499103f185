// Error codes of the TLS channel. Nothing outside the channel acts on them; their texts are the
// reasons a failed check shows.
#pragma once

namespace kitemail {

enum SslError : unsigned long {
  kSslOk = 0,
  kSslOutOfMemory = 14,
  kSslServerClosedDuringHandshake = 240,
  kSslSocketError = 0x1000,        // connect, send or receive failed or timed out
  kSslLibraryError = 0x1001,       // the TLS library could not be set up
  kSslHandshakeFailed = 0x1002,    // protocol failure during the handshake
  kSslWrongPrincipal = 0x1003,     // no certificate, no server name, or the name does not match
  kSslCertExpired = 0x1004,        // outside its validity period
  kSslUntrustedChain = 0x1005,     // no chain to a trusted root, or a broken chain
  kSslRevoked = 0x1006,            // the certificate is revoked
  kSslRevocationUnknown = 0x1007,  // revocation could not be confirmed either way
  kSslContextExpired = 0x1008,     // the server sent its closing alert
  kSslNotConnected = 0x1009,
};

// A short reason a person can act on: "certificate expired", "certificate not trusted", ...
const char* SslErrorText(unsigned long code);

}  // namespace kitemail
