// What one mail check reports: to the check cycle, and to the settings window's connection test.
#pragma once

#include <string>

namespace kitemail {

struct CheckOutcome {
  enum class State {
    kRan,      // the check ran: count and fresh hold
    kFailed,   // it failed; `reason` says why
    kStopped,  // the program asked it to stop before it ended
  };
  State state = State::kFailed;
  int count = 0;  // messages waiting
  int fresh = 0;  // 1 when at least one of them is new since the previous check
  // A short reason a person can act on ("login refused", "certificate expired", "no answer
  // within 60 s"); empty when the check ran.
  std::string reason;

  // 0 when the check ran, -1 otherwise: the return of the mail checks.
  int result() const { return state == State::kRan ? 0 : -1; }
  bool ran() const { return state == State::kRan; }

  static CheckOutcome Ran(int count, int fresh) { return {State::kRan, count, fresh, {}}; }
  static CheckOutcome Failed(std::string reason) {
    return {State::kFailed, 0, 0, std::move(reason)};
  }
  static CheckOutcome Stopped() { return {State::kStopped, 0, 0, "stopped"}; }
};

}  // namespace kitemail
