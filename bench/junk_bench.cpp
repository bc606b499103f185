// The junk rules on a 4 KB Japanese message with the language and keyword rules on and a deny
// list of 1,000 entries that do not match (every entry is tried); and DecodeToShiftJis per KB.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <filesystem>
#include <string>

#include "junk/junk_filter.h"
#include "junk/mime_coder.h"
#include "junk/shift_jis_decode.h"
#include "platform/clock.h"

namespace {

// The output buffer is three times the input plus 16 bytes, leaving room for the escape sequences
// ISO-2022-JP inserts.
std::string Iso2022Jp(const std::string& utf8) {
  iconv_t cd = iconv_open("ISO-2022-JP", "UTF-8");
  std::string out(utf8.size() * 3 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  iconv(cd, &in, &in_left, &dst, &out_left);
  // A call with null input flushes the shift state, writing the closing escape sequence into the
  // remaining space.
  iconv(cd, nullptr, nullptr, &dst, &out_left);
  iconv_close(cd);
  // out_left is the unused tail, so this keeps only the bytes iconv wrote.
  out.resize(out.size() - out_left);
  return out;
}

// A captured TOP text of about 4 KB: header with encoded words, 30 ISO-2022-JP body lines.
std::string JapaneseMessage() {
  const std::string subject =
      kitemail::EncodedWordCoder(Iso2022Jp("来週の打ち合わせについてのご連絡"), 'B').Encoded();
  std::string message =
      "Return-Path: <tanaka@example.co.jp>\rReceived: from mail.example.co.jp (mail.example.co.jp "
      "[192.0.2.10])\r\tby mx.example.jp with ESMTP id 1A2B3C\rFrom: " +
      kitemail::EncodedWordCoder(Iso2022Jp("田中太郎"), 'B').Encoded() +
      " <tanaka@example.co.jp>\rTo: taro@example.jp\rSubject: " + subject +
      "\rMIME-Version: 1.0\rContent-Type: text/plain; charset=ISO-2022-JP\r\r";
  const std::string line = Iso2022Jp("いつもお世話になっております。来週の会議の資料を送ります。");
  while (message.size() < 4000) message += line + "\r";
  return message + ".\r";
}

// The clock is fixed at zero, so the time of day plays no part in the measured judgement.
class FixedClock : public kitemail::Clock {
 public:
  std::int64_t MonotonicMs() const override { return 0; }
  kitemail::LocalTime Local() const override { return {}; }
};

void BM_JudgeMessage(benchmark::State& state) {
  const std::string message = JapaneseMessage();
  kitemail::GlobalOptions options;
  options.DelJunkMsg = options.DelKeywordMsg = 1;
  kitemail::WordLists lists;
  lists.deny.emplace();
  // The five prefixes cycle by i % 5: entry 7 is "b::keyword7" and entry 10 is "keyword10". The
  // message contains no "keyword", so every entry is tried and none matches.
  for (int i = 0; i < 1000; ++i) {
    const char* kinds[] = {"", "s::", "b::", "f:l:", "h::"};
    lists.deny->push_back(kinds[i % 5] + std::string("keyword") + std::to_string(i));
  }
  const FixedClock clock;
  const auto folder = std::filesystem::temp_directory_path() / "kitemail-bench-junk";
  // A null country lookup means no whois query is made during the loop.
  kitemail::JunkFilter filter(options, lists, nullptr, clock, folder);
  for (auto _ : state) {
    // Any verdict other than kKeep means an entry matched, and that would no longer measure the
    // full walk of the list.
    if (filter.JudgeMessage(message) != kitemail::kKeep) state.SkipWithError("judged junk");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<long>(message.size()));
}
BENCHMARK(BM_JudgeMessage);

void BM_DecodeToShiftJis(benchmark::State& state) {
  // JapaneseMessage is at least 4000 bytes long, so both registered lengths, 1024 and 4000, are
  // whole prefixes.
  const std::string body = JapaneseMessage().substr(0, static_cast<std::size_t>(state.range(0)));
  // DoNotOptimize keeps the decoded result, so the call is not removed as unused.
  for (auto _ : state) benchmark::DoNotOptimize(kitemail::DecodeToShiftJis(body));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeToShiftJis)->Arg(1024)->Arg(4000);

}  // namespace
