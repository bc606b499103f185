// How the engine has a cycle's checks run without waiting for them: it hands over the snapshot
// and is called back on its own thread with the outcomes.
#pragma once

#include <functional>
#include <vector>

#include "app/check_outcome.h"
#include "app/cycle_snapshot.h"

namespace kitemail {

class CycleRunner {
 public:
  using Done = std::function<void(std::vector<CheckOutcome>)>;
  virtual ~CycleRunner() = default;
  // Starts the checks of `snapshot`; `done` runs later on the owner's thread with one outcome per
  // account. At most one cycle runs at a time: the engine never starts a second one.
  virtual void StartCycle(CycleSnapshot snapshot, Done done) = 0;
  // Asks the running cycle to end now; its `done` still comes, with stopped outcomes.
  virtual void StopCycle() = 0;
};

}  // namespace kitemail
