// kitemail-check: the mail checker without a desktop. It runs check cycles over the accounts of
// a settings file, side by side, and writes each cycle's statuses and board text to standard
// output. See ParseCheckOptions for the command line and the README for the output.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core_mailbox_checks.h"
#include "app/mail_checker.h"
#include "app/owner_queue.h"
#include "app/threaded_cycle_runner.h"
#include "app/timer_table.h"
#include "cli/check_options.h"
#include "cli/console_ports.h"
#include "junk/whois.h"
#include "notify/board_list.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/stop_signals.h"
#include "platform/terminal_text.h"
#include "settings/settings_file.h"
#include "settings/word_lists.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitRunning = 3;

// The account's line: number, status, count, fresh flag, and its name.
std::string AccountLine(const kitemail::MailChecker& checker, int n) {
  const kitemail::AccountSettings& a = checker.settings().accounts[static_cast<std::size_t>(n)];
  const kitemail::CheckOutcome& r = checker.last_outcome(n);
  std::string line = std::to_string(n) + "\t" + std::to_string(checker.mail_stati()[n]) + "\t" +
                     std::to_string(r.count) + "\t" + std::to_string(r.fresh) + "\t" + a.User;
  if (a.IsPop3Kind()) line += "@" + a.Server;
  return line;
}

void PrintCycle(const kitemail::MailChecker& checker, const std::string& encoding) {
  std::string text;
  for (int n = 0; n < static_cast<int>(checker.mail_stati().size()); ++n) {
    text += AccountLine(checker, n) + "\n";
  }
  std::string_view board = checker.board_text();
  while (!board.empty()) {
    const std::size_t lf = board.find('\n');
    text += "board\t" + std::string(board.substr(0, lf)) + "\n";
    board = lf == std::string_view::npos ? std::string_view() : board.substr(lf + 1);
  }
  const std::string out = kitemail::FromCp932(text, encoding);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kitemail;
  std::string error;
  const std::optional<CheckOptions> options =
      ParseCheckOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "kitemail-check: %s\n%s\n", error.c_str(), kCheckUsage);
    return kExitUsage;
  }
  const std::optional<CheckPaths> paths =
      ResolveCheckPaths(*options, CurrentExecutablePath(), ProcessFolderEnvironment());
  if (!paths) {
    std::fprintf(stderr, "kitemail-check: no home folder is known; give --folder DIR\n");
    return kExitUsage;
  }
  // The folder the rule chose is created on first use, as the desktop program does.
  if (paths->chosen_by_rule) CreateOwnerOnlyFolder(paths->folder);
  // Relative paths of the checker (Conf/, ringtones) are taken in the application folder.
  std::error_code ec;
  std::filesystem::current_path(paths->folder, ec);
  if (ec) {
    std::fprintf(stderr, "kitemail-check: cannot use folder %s: %s\n", paths->folder.c_str(),
                 ec.message().c_str());
    return kExitUsage;
  }
  const std::filesystem::path folder = ".";
  const std::filesystem::path settings_file = paths->settings;

  InstanceLock lock;
  const std::filesystem::path lock_file = settings_file.string() + ".lock";
  switch (lock.Acquire(lock_file)) {
    case InstanceLock::Result::kAcquired:
      break;
    case InstanceLock::Result::kHeldElsewhere:
      std::fprintf(stderr, "kitemail-check: already running for %s\n",
                   std::filesystem::absolute(settings_file).c_str());
      return kExitRunning;
    case InstanceLock::Result::kUnavailable:
      std::fprintf(stderr,
                   "kitemail-check: warning: cannot create %s; not guarding against a "
                   "second instance\n",
                   lock_file.c_str());
      break;
  }

  Settings settings;
  if (LoadSettings(settings_file, settings) != 0) {
    std::fprintf(stderr, "kitemail-check: cannot read the settings file %s\n",
                 settings_file.c_str());
    return kExitUsage;
  }

  // Blocked before any thread starts, so that every thread inherits it.
  BlockStopSignals();
  const int signal_fd = OpenStopSignalFd();

  SystemClock clock;
  CoreChecksConfig config;
  config.registries = LoadWhoisRegistries(folder);
  CoreMailboxChecks checks(clock, config);
  OwnerQueue owner_queue;
  ThreadedCycleRunner runner(
      checks, [&owner_queue](std::function<void()> task) { owner_queue.Post(std::move(task)); });
  TimerTable timers(clock);  // the checker paces its cycles itself; the engine's timers idle
  ConsoleRinger ringer(stdout);
  NoTray tray;
  MailChecker checker(timers, runner, ringer, tray);
  checker.settings() = settings;
  checker.word_lists() = LoadWordLists(folder);
  // The board list as the settings window fills it, so that a skin board's text gets its colours.
  checker.board_list() = LoadBoardList(folder / "Skins");
  checker.settings().options.Notify =
      ClampNotify(checker.settings().options.Notify, checker.board_list().size());

  const std::string encoding = TerminalEncodingFor(STDOUT_FILENO);
  const long long pause_ms = options->every.value_or(settings.options.Interval * 60L) * 1000LL;
  for (long cycle = 1;; ++cycle) {
    std::printf("cycle %ld\n", cycle);
    std::fflush(stdout);
    checker.RunCheckCycle();
    bool stopping = false;
    while (checker.cycle_running()) {
      const int event = WaitForStopOr(signal_fd, owner_queue.fd(), -1);
      if (event == 1 && !stopping) {
        stopping = true;
        checker.StopCheckCycle();  // every network wait ends now; the outcomes follow at once
      } else if (event == 2) {
        owner_queue.RunPending();
      }
    }
    if (stopping) break;
    ringer.EndRingtones();
    PrintCycle(checker, encoding);
    if (options->cycles && cycle >= *options->cycles) break;
    if (WaitForStopOr(signal_fd, -1, pause_ms) == 1) break;
  }
  if (signal_fd >= 0) ::close(signal_fd);
  return 0;
}
