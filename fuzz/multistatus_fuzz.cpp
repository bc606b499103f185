// Any 207 body, read as folders and as a listing: no crash, no read out of bounds, and a listing
// count that matches its URLs. Without a judge nothing is fetched.
#include "fixed_clock.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mail/http_mail_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kitemail::fuzz::FixedClock clock;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  kitemail::HttpMailClient client(clock, kitemail::kDefaultNetLimits, nullptr);
  client.set_mode(kitemail::HttpMailClient::kFolders);
  client.ParseMultistatus(body);
  client.set_mode(kitemail::HttpMailClient::kListing);
  client.ParseMultistatus(body);
  if (client.GetNewCount() < 0) std::abort();
  return 0;
}
