/*
 * Runs each cycle on a std::thread that calls RunCycleChecks and then hands `done` with the
 * outcomes to post_. StartCycle first joins the previous thread. The mutex guards thread_, and
 * Join moves the thread out under the lock so that it waits without holding the lock.
 */
#include "app/threaded_cycle_runner.h"

#include <utility>

#include "app/cycle_checks.h"

namespace kitemail {

ThreadedCycleRunner::ThreadedCycleRunner(MailboxChecks& checks, Post post)
    : checks_(checks), post_(std::move(post)) {}

ThreadedCycleRunner::~ThreadedCycleRunner() {
  // Stopping first lets the join below end without waiting for slow checks to finish.
  StopCycle();
  Join();
}

void ThreadedCycleRunner::StartCycle(CycleSnapshot snapshot, Done done) {
  Join();  // the previous cycle's thread has posted its outcomes and is ending
  std::lock_guard lock(mutex_);
  thread_ = std::thread([this, snapshot = std::move(snapshot), done = std::move(done)]() mutable {
    std::vector<CheckOutcome> outcomes = RunCycleChecks(checks_, snapshot);
    post_([done = std::move(done), outcomes = std::move(outcomes)]() mutable {
      done(std::move(outcomes));
    });
  });
}

void ThreadedCycleRunner::StopCycle() {
  checks_.RequestStop();
}

void ThreadedCycleRunner::Join() {
  std::thread finished;
  {
    std::lock_guard lock(mutex_);
    finished = std::move(thread_);
  }
  if (finished.joinable()) finished.join();
}

}  // namespace kitemail
