// SIGINT and SIGTERM as a request to stop at the next safe point. The signals are blocked (so
// that a check in progress is never interrupted) and collected when the program waits.
#pragma once

namespace kitemail {

// Blocks SIGINT and SIGTERM in this thread and every thread it starts later.
void BlockStopSignals();

// Sleeps until `seconds` have passed or a stop signal arrives; true when one arrived (also when
// it arrived earlier, while the program was busy). The process does not wake up meanwhile.
bool WaitForStopSignal(long seconds);

}  // namespace kitemail
