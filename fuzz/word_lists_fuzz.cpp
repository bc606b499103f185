// Any bytes as a deny or allow list: no crash, and every entry is one non-empty line of at most
// one read, without white space at its end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/word_lists.h"
#include "text/cp932.h"

namespace {

void CheckEntries(const kitemail::WordList& list) {
  if (!list) return;
  if (list->empty()) std::abort();  // an empty list is absent
  for (const std::string& entry : *list) {
    if (entry.empty() || entry.size() > 511) std::abort();
    if (entry.find('\n') != std::string::npos) std::abort();
    if (kitemail::TrimRight(entry).size() != entry.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckEntries(kitemail::ParseDenyList(bytes));
  CheckEntries(kitemail::ParseAllowList(bytes));
  return 0;
}
