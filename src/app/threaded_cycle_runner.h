// Runs each cycle's checks on a thread of its own and hands the outcomes to the owner's thread
// through `post`, which the front end supplies: the desktop program queues the task into its
// event loop, the headless checker into an OwnerQueue.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

#include "app/cycle_runner.h"
#include "app/mailbox_checks.h"

namespace kitemail {

class ThreadedCycleRunner : public CycleRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;
  ThreadedCycleRunner(MailboxChecks& checks, Post post);
  // Stops a running cycle and waits for its thread; a `done` not yet run is dropped.
  ~ThreadedCycleRunner() override;

  void StartCycle(CycleSnapshot snapshot, Done done) override;
  void StopCycle() override;
  // Waits for the running cycle's thread, if any, to end.
  void Join();

 private:
  MailboxChecks& checks_;
  Post post_;
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace kitemail
