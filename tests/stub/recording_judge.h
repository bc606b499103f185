// A junk judge for the mail checks' tests: records each text it is given and calls junk every
// message whose text contains one of its junk words.
#pragma once

#include <string>
#include <vector>

#include "mail/message_judge.h"

namespace kitemail::test {

class RecordingJudge : public MessageJudge {
 public:
  std::vector<std::string> junk_words;
  std::vector<std::string> judged;

  JunkVerdict JudgeMessage(std::string_view text) override {
    judged.emplace_back(text);
    for (const std::string& word : junk_words) {
      if (text.find(word) != std::string_view::npos) return kJunk;
    }
    return kKeep;
  }
};

}  // namespace kitemail::test
