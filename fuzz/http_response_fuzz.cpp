// Any response head and any Set-Cookie value: no crash, no read out of bounds; the client's
// tables stay within their 64 entries and every Authorization value it then makes is well formed.
#include "fixed_clock.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mail/http_mail_client.h"
#include "mail/http_response.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kitemail::fuzz::FixedClock clock;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kitemail::HttpMailClient client(clock, kitemail::kDefaultNetLimits, nullptr);
  client.SetPlace("mail.example.com", "/svcs");
  client.set_credentials("user", "password");
  client.ParseResponseHeader(text);
  client.StoreCookie(text);
  const std::string authorization = client.MakeAuthorization();
  if (!authorization.empty() && authorization.rfind("Digest username=\"user\"", 0) != 0) {
    std::abort();
  }
  kitemail::DecodeChunked(text);
  return 0;
}
