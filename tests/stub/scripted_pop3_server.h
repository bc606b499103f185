// A POP3 server on loopback that plays a script: it answers each line the client sends with
// the next step's replies, each reply sent as its own TCP segment. It records what the client
// sent. For the replies no real server sends: split lines, lower-case "-err", early closes,
// silence.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stub/loopback_listener.h"

namespace kitemail::test {

struct ScriptStep {
  std::vector<std::string> replies;  // sent one by one, a few milliseconds apart
};

enum class ScriptEnd {
  kReadUntilClosed,  // answer nothing more; record the client's lines until it closes
  kHangUp,           // close as soon as the script is done
};

class ScriptedPop3Server {
 public:
  // The first step is sent on accepting (the greeting); each later step answers one line.
  ScriptedPop3Server(std::vector<ScriptStep> steps, ScriptEnd end = ScriptEnd::kReadUntilClosed);
  ~ScriptedPop3Server();

  int port() const { return listener_.port(); }
  // The lines the client sent, CR LF included; complete once the client has closed.
  std::vector<std::string> received();
  void WaitUntilDone();

 private:
  void Serve();

  LoopbackListener listener_;
  std::vector<ScriptStep> steps_;
  ScriptEnd end_;
  std::mutex mutex_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace kitemail::test
