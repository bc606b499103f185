// One check cycle over the accounts of a settings folder, first with the accounts checked one
// after the other, then side by side; prints both wall times.
//   cycle_bench FOLDER
#include <chrono>
#include <cstdio>

#include "app/concurrent_mailbox_checks.h"
#include "app/core_mailbox_checks.h"
#include "app/mail_checker.h"
#include "cli/console_ports.h"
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
  NoTray tray;
  ConsoleRinger ringer(settings, stdout);

  auto time_cycle = [&](bool side_by_side) {
    CoreMailboxChecks core(settings.options, nullptr, nullptr, clock);
    ConcurrentMailboxChecks concurrent(core);
    MailChecker checker(clock, side_by_side ? static_cast<MailboxChecks&>(concurrent) : core,
                        ringer, tray);
    checker.settings() = settings;
    const auto start = std::chrono::steady_clock::now();
    checker.RunCheckCycle();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    int failed = 0;
    for (int status : checker.mail_stati()) failed += status == -1;
    std::printf("%-12s %6lld ms  (%zu accounts, %d failed)\n",
                side_by_side ? "side by side" : "one by one", static_cast<long long>(ms),
                settings.accounts.size(), failed);
  };
  time_cycle(false);
  time_cycle(true);
  return 0;
}
