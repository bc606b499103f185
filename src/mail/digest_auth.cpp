/*
 * Reads a Digest WWW-Authenticate value and builds the date text and H(A1) that the Authorization
 * digest is made from. ParseDigestChallenge walks name=value pairs split by commas or blanks. The
 * other two functions depend only on their arguments.
 */
#include "mail/digest_auth.h"

#include <cstdio>

#include "mail/md5.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

bool IsTokenEnd(char c) {
  return c == ',' || IsWhiteSpace(static_cast<unsigned char>(c));
}

}  // namespace

std::optional<DigestChallenge> ParseDigestChallenge(std::string_view value) {
  value = TrimLeft(value);
  // The scheme is compared without case and must stand alone: "digest realm=x" passes, while
  // "DigestX" or "Basic realm=x" give nullopt. A bare "Digest" gives a challenge with every
  // parameter nullopt.
  if (UpperAscii(value.substr(0, 6)) != "DIGEST" ||
      (value.size() > 6 && !IsWhiteSpace(static_cast<unsigned char>(value[6])))) {
    return std::nullopt;
  }
  DigestChallenge challenge;
  std::size_t pos = 6;
  while (pos < value.size()) {
    while (pos < value.size() && IsTokenEnd(value[pos])) ++pos;
    const std::size_t equals = value.find('=', pos);
    if (equals == std::string_view::npos) break;
    // The text up to the next "=" becomes the name, trimmed and upper-cased, so "Realm" and
    // "REALM" fill the same field.
    const std::string name = UpperAscii(Trim(value.substr(pos, equals - pos)));
    pos = equals + 1;
    std::optional<std::string> parameter;
    if (pos < value.size() && value[pos] == '"') {
      // A quoted value ends at the next quote, with no escapes: realm="a, b" gives "a, b".
      const std::size_t close = value.find('"', pos + 1);
      if (close == std::string_view::npos) break;  // unterminated: the rest is unusable
      parameter = std::string(value.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      const std::size_t start = pos;
      while (pos < value.size() && !IsTokenEnd(value[pos])) ++pos;
      parameter = std::string(value.substr(start, pos - start));
    }
    // Unknown names are dropped, and a name that comes twice keeps its later value.
    if (name == "REALM")
      challenge.realm = parameter;
    else if (name == "ALGORITHM")
      challenge.algorithm = parameter;
    else if (name == "QOP")
      challenge.qop = parameter;
    else if (name == "NONCE")
      challenge.nonce = parameter;
    else if (name == "OPAQUE")
      challenge.opaque = parameter;
  }
  return challenge;
}

std::string DigestDateText(const LocalTime& date) {
  static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  char text[128];
  // Both indexes are wrapped into range, so weekday -1 gives Saturday and month 13 gives January,
  // with no read past the tables.
  std::snprintf(text, sizeof text, "%s, %s %02d, %04d", kDays[(date.weekday % 7 + 7) % 7],
                kMonths[((date.month - 1) % 12 + 12) % 12], date.day, date.year);
  return text;
}

std::string ComputeHa1(std::string_view user, std::string_view realm, std::string_view password,
                       std::string_view algorithm, std::string_view nonce,
                       std::string_view cnonce) {
  Md5Context context;
  Md5Init(context);
  Md5Update(context, user);
  Md5Update(context, ":");
  Md5Update(context, realm);
  Md5Update(context, ":");
  Md5Update(context, password);
  Md5Digest digest = Md5Final(context);
  // RFC 2617 names the algorithm case-insensitively; servers send "MD5-sess".
  if (UpperAscii(algorithm) == "MD5-SESS") {
    Md5Init(context);
    // The second pass hashes the raw 16 bytes of the first digest, not its hex text.
    Md5Update(context, digest.data(), digest.size());
    Md5Update(context, ":");
    Md5Update(context, nonce);
    Md5Update(context, ":");
    Md5Update(context, cnonce);
    digest = Md5Final(context);
  }
  return Md5ToHex(digest);
}

}  // namespace kitemail
