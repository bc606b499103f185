/*
 * SeenList packs its strings back to back in one buffer and keeps each string's 32-bit end offset.
 * SeenIndex builds an open-addressing hash table over a SeenList and answers membership by probing
 * it.
 */
#include "mail/seen_list.h"

#include <functional>
#include <limits>

namespace kitemail {

SeenList::SeenList(std::initializer_list<std::string_view> items) {
  for (std::string_view item : items) push_back(item);
}

bool SeenList::push_back(std::string_view item) {
  // ends_ holds uint32 offsets, so an item that would push the buffer past that range is refused,
  // and the list stays unchanged.
  if (item.size() > std::numeric_limits<std::uint32_t>::max() - bytes_.size()) return false;
  bytes_.append(item);
  // Item i spans from the previous end (0 for the first item) to this end.
  ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  return true;
}

void SeenList::clear() {
  bytes_.clear();
  ends_.clear();
}

SeenIndex::SeenIndex(const SeenList& list) : list_(list) {
  if (list.empty()) return;
  // At most half full, so that probes stay short.
  std::size_t capacity = 16;
  while (capacity < 2 * list.size()) capacity *= 2;
  // Slots hold item index + 1, with 0 meaning empty. For 10 items, 16 < 20 gives a capacity of 32.
  slots_.assign(capacity, 0);
  const std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t slot = std::hash<std::string_view>{}(list[i]) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

bool SeenIndex::Contains(std::string_view item) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  // Probing ends at the first empty slot; each occupied slot is checked by comparing the stored
  // string.
  for (std::size_t slot = std::hash<std::string_view>{}(item)&mask; slots_[slot] != 0;
       slot = (slot + 1) & mask) {
    if (list_[slots_[slot] - 1] == item) return true;
  }
  return false;
}

}  // namespace kitemail
