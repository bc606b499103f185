// One check cycle over the accounts of a settings folder, first with the accounts checked one
// after the other, then side by side; prints both wall times.
//   cycle_bench FOLDER
#include <chrono>
#include <cstdio>

#include "app/core_mailbox_checks.h"
#include "app/cycle_checks.h"
#include "settings/settings_file.h"

int main(int argc, char** argv) {
  using namespace kitemail;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  Settings settings;
  if (LoadSettings(std::filesystem::path(argv[1]) / "Kitemail.ini", settings) != 0) return 2;
  SystemClock clock;
  const CycleSnapshot snapshot{settings, {}};

  auto time_cycle = [&](bool side_by_side) {
    CoreMailboxChecks core(clock);
    const auto start = std::chrono::steady_clock::now();
    std::vector<CheckOutcome> outcomes;
    if (side_by_side) {
      outcomes = RunCycleChecks(core, snapshot);
    } else {
      core.BeginCycle(snapshot);
      for (std::size_t i = 0; i < settings.accounts.size(); ++i) {
        outcomes.push_back(core.Check(static_cast<int>(i), settings.accounts[i]));
      }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    int failed = 0;
    for (const CheckOutcome& o : outcomes) failed += !o.ran();
    std::printf("%-12s %6lld ms  (%zu accounts, %d failed)\n",
                side_by_side ? "side by side" : "one by one", static_cast<long long>(ms),
                settings.accounts.size(), failed);
  };
  time_cycle(false);
  time_cycle(true);
  return 0;
}
