// HTTP Digest authentication (RFC 2617) as the HTTPMail transport uses it: reading a challenge,
// and the digests of an Authorization value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kitemail {

// The parameters of a Digest challenge that the client keeps. A parameter the challenge does
// not carry is nullopt. Values may come quoted or as bare tokens; quoted values run to the next
// quote.
struct DigestChallenge {
  std::optional<std::string> realm, algorithm, qop, nonce, opaque;
};

// The challenge in a WWW-Authenticate value; nullopt for another scheme (such as Basic).
std::optional<DigestChallenge> ParseDigestChallenge(std::string_view value);

// Today's date as the client nonce is made from it: "Sunday, December 06, 2026".
std::string DigestDateText(const LocalTime& date);

// H(A1): MD5 of "user:realm:password", and for the session variant (algorithm "md5-sess" in any
// letter case) MD5 of those 16 bytes, ":", nonce, ":", cnonce. 32 lower-case digits.
std::string ComputeHa1(std::string_view user, std::string_view realm, std::string_view password,
                       std::string_view algorithm, std::string_view nonce, std::string_view cnonce);

}  // namespace kitemail
