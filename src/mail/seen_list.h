// A compact list of message identifiers (POP3) or message URLs (HTTPMail): all items in one
// buffer with their end offsets, so that a mailbox of 100,000 messages costs its bytes plus four
// bytes per message instead of a heap string per message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kitemail {

class SeenList {
 public:
  SeenList() = default;
  SeenList(std::initializer_list<std::string_view> items);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }
  // False (and nothing added) when the list would pass 4 GiB, which no mailbox reaches.
  bool push_back(std::string_view item);
  void clear();

  friend bool operator==(const SeenList&, const SeenList&) = default;

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;
};

// Which items a list holds, found in constant time: an open-addressing table of positions into
// the list, which must outlive the index and stay unchanged.
class SeenIndex {
 public:
  explicit SeenIndex(const SeenList& list);
  bool Contains(std::string_view item) const;

 private:
  const SeenList& list_;
  std::vector<std::uint32_t> slots_;  // position + 1; 0 is a free slot
};

}  // namespace kitemail
