// UIDL listing parse plus comparison with the previous check's list, for mailboxes of 1,000 to
// 100,000 messages with one new message.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mail/uidl_listing.h"

namespace {

// The captured form of a Dovecot UIDL listing: "N 16-hex-digit-id" lines ending in CR.
std::string Listing(int n) {
  std::string text;
  char line[64];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %08x%08x\r", i, 0x5a000000 + i, 0x6b3c2d1e);
    text += line;
  }
  return text + ".\r";
}

void BM_SplitAndCompare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string listing = Listing(n);
  // The last message is new.
  const kitemail::SeenList previous = kitemail::SplitUidlListing(listing, n - 1);
  for (auto _ : state) {
    const kitemail::SeenList current = kitemail::SplitUidlListing(listing, n);
    const std::vector<std::size_t> fresh = kitemail::NewMessagePositions(current, previous);
    benchmark::DoNotOptimize(fresh.data());
    if (fresh.size() != 1) state.SkipWithError("expected exactly one new message");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(listing.size()));
}

BENCHMARK(BM_SplitAndCompare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
