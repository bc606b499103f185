// The junk rules as the mail checks call them.
#pragma once

#include <string_view>

namespace kitemail {

// 0 keep, -1 junk (the reason goes to the junk log, not to the caller).
using JunkVerdict = int;
constexpr JunkVerdict kKeep = 0;
constexpr JunkVerdict kJunk = -1;

class MessageJudge {
 public:
  virtual ~MessageJudge() = default;
  // `top_text` is the captured TOP reply of a new message: its header and first body lines.
  virtual JunkVerdict JudgeMessage(std::string_view top_text) = 0;
};

}  // namespace kitemail
