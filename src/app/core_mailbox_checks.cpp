/*
 * Wires the core mail checks together for a cycle. The constructor builds limits_ that carry the
 * stop source's descriptor and hands them to the whois lookup, the HTTPMail judge, the HTTPMail
 * clients and the default transport factory. BeginCycle clears the stop, copies the options and
 * word lists that both judges read, and trims the seen-message memory and HTTPMail clients to the
 * snapshot's accounts. Check picks the POP3 or HTTPMail path by account type. TestConnection
 * builds its own limits and transports from the caller's stop descriptor.
 */
#include "app/core_mailbox_checks.h"

#include <cerrno>
#include <set>

#include "mail/socket_transports.h"

namespace kitemail {
namespace {

// Returns a copy of the limits with only stop_fd replaced.
NetLimits WithStop(NetLimits limits, int stop_fd) {
  limits.stop_fd = stop_fd;
  return limits;
}

// With three or fewer registries, the HTTPMail judge gets a default-constructed WhoisRegistry.
WhoisRegistry HttpMailWhoisRegistry(const std::vector<WhoisRegistry>& registries) {
  // The HTTPMail rules ask one registry: the fourth of the walk (LACNIC's) or a test's.
  return registries.size() > 3 ? registries[3] : WhoisRegistry{};
}

}  // namespace

// Initialisation follows declaration order: stop_ comes before limits_, so stop_.fd() is valid
// here. The judges keep references to options_ and lists_, which are filled later by BeginCycle.
// The transport lambda captures limits_ by value.
CoreMailboxChecks::CoreMailboxChecks(const Clock& clock, CoreChecksConfig config)
    : clock_(clock),
      limits_(WithStop(config.limits, stop_.fd())),
      countries_(config.registries, limits_),
      pop3_judge_(options_, lists_, &countries_, clock, config.app_folder),
      httpmail_judge_(lists_, HttpMailWhoisRegistry(config.registries), limits_, clock,
                      config.app_folder),
      httpmail_clients_(clock, limits_, &httpmail_judge_),
      make_transport_([limits = limits_](bool ssl) { return MakeSocketTransport(ssl, limits); }) {}

void CoreMailboxChecks::BeginCycle(const CycleSnapshot& snapshot) {
  stop_.Reset();
  options_ = snapshot.settings.options;
  lists_ = snapshot.lists;
  // std::less<> lets the sets be searched with string views without building a std::string.
  std::set<std::string, std::less<>> keys;
  std::set<std::string, std::less<>> httpmail_users;
  for (const AccountSettings& a : snapshot.settings.accounts) {
    keys.insert(MailboxMemoryKey(a));
    if (a.ServType == kServTypeHttpMail) httpmail_users.insert(a.User);
  }
  seen_.ForgetAllExcept(keys);
  httpmail_clients_.ForgetAllExcept(httpmail_users);
}

// The account number is not used. Each check is keyed by the account itself.
CheckOutcome CoreMailboxChecks::Check(int, const AccountSettings& a) {
  CheckOutcome outcome;
  if (a.IsPop3Kind()) {
    Pop3CheckContext context{seen_, options_, &pop3_judge_, make_transport_};
    outcome = CheckPop3Mailbox(context, a);
  } else if (a.ServType == kServTypeHttpMail) {
    outcome = CheckHttpMailMailbox(httpmail_clients_, seen_, options_, a);
  } else {
    return CheckOutcome::Failed("unknown server type");
  }
  // A check that failed while a stop was asked for failed because of it.
  return stop_.requested() && !outcome.ran() ? CheckOutcome::Stopped() : outcome;
}

CheckOutcome CoreMailboxChecks::TestConnection(const AccountSettings& a, int stop_fd) const {
  // The caller's stop_fd replaces the cycle's descriptor, so RequestStop on a running cycle does
  // not end this test, and vice versa.
  const NetLimits limits = WithStop(limits_, stop_fd);
  if (a.ServType == kServTypeHttpMail) return TestHttpMailConnection(a, clock_, limits);
  if (!a.IsPop3Kind()) return CheckOutcome::Failed("unknown server type");
  // A fresh factory is built with the test's limits instead of make_transport_, which carries the
  // cycle's stop descriptor.
  return TestPop3Connection(a, [limits](bool ssl) { return MakeSocketTransport(ssl, limits); });
}

}  // namespace kitemail
