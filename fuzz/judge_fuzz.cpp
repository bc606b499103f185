// Any captured TOP text through the junk rules with every rule on, a small fixed deny and allow
// list and a country lookup that answers from the text: no crash, a verdict of 0 or -1.
#include "fixed_clock.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "junk/junk_filter.h"

namespace {

class EchoCountries : public kitemail::CountryLookup {
 public:
  std::optional<std::string> LookupCountry(std::string_view address) override {
    if (address.empty()) return std::nullopt;
    return std::string(address.substr(0, 2));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kitemail::GlobalOptions options = [] {
    kitemail::GlobalOptions o;
    o.DelJunkMsg = o.DelKeywordMsg = o.DelWhoisUse = 1;
    return o;
  }();
  static const kitemail::WordLists lists{
      std::vector<std::string>{"viagra", "s::win", "f:l:spam@", "f:t:.example", "h::X-Bulk",
                               "b::click", "m:t:Mailer", "x::ignored", "::also", "b::"},
      std::vector<std::string>{"friend@example.jp", "#team"}};
  static EchoCountries countries;
  static kitemail::fuzz::FixedClock clock;
  static kitemail::JunkFilter filter(options, lists, &countries, clock,
                                     std::filesystem::temp_directory_path() / "kitemail-fuzz");
  // Vary which rules are on from the first byte.
  if (size > 0) {
    options.DelJunkMsg = data[0] & 1;
    options.DelKeywordMsg = data[0] >> 1 & 1;
    options.DelWhoisUse = data[0] >> 2 & 1;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kitemail::JunkVerdict verdict = filter.JudgeMessage(text);
  if (verdict != kitemail::kKeep && verdict != kitemail::kJunk) std::abort();
  return 0;
}
