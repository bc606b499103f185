// One whole HTTPMail check against the loopback test server: Digest discovery (401, 207), the
// listing of 100 unread messages, and a GET and judgement of each.
#include <benchmark/benchmark.h>

#include <memory>

#include "junk/httpmail_junk_rules.h"
#include "mail/httpmail_mailbox_check.h"
#include "platform/clock.h"
#include "stub/httpmail_test_server.h"

namespace {

// The inbox of state.range(0) messages (100 as registered) and the loopback server are set up
// once, outside the timed loop.
void BM_HttpMailCheck(benchmark::State& state) {
  const int messages = static_cast<int>(state.range(0));
  kitemail::test::HttpMailServerOptions options;
  for (int i = 0; i < messages; ++i) {
    options.inbox.push_back({"m" + std::to_string(i), false,
                             "From: a@example.jp\r\nSubject: =?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\r\n"
                             "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nbody\r\n"});
  }
  kitemail::test::HttpMailTestServer server(options);
  kitemail::SystemClock clock;
  kitemail::WordLists lists;
  kitemail::GlobalOptions flags;
  flags.DelJunkMsg = 1;
  kitemail::HttpMailJunkRules rules(lists, {"LACNIC", "127.0.0.1", 1, "Not allocated"},
                                    kitemail::kDefaultNetLimits, clock, "/tmp/kitemail-bench");
  for (auto _ : state) {
    // The client table and seen-message table are rebuilt each iteration, so no client state or
    // seen memory carries over and every timed check repeats discovery.
    kitemail::HttpMailClientTable clients(clock, kitemail::kDefaultNetLimits, &rules);
    kitemail::SeenMessageTable seen;
    kitemail::AccountSettings account;
    account.User = options.user;
    account.Passwd = options.password;
    account.Server = server.ServerText();
    account.ServType = kitemail::kServTypeHttpMail;
    const kitemail::CheckOutcome outcome =
        kitemail::CheckHttpMailMailbox(clients, seen, flags, account);
    // A check that fails or counts fewer than `messages` marks the run as an error instead of
    // reporting a misleadingly short time.
    if (!outcome.ran() || outcome.count != messages) state.SkipWithError("check failed");
  }
}
// UseRealTime reports wall time, which includes waiting on the loopback server's replies and not
// just this thread's CPU time.
BENCHMARK(BM_HttpMailCheck)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
