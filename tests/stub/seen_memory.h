// Setting and reading a mailbox's memory in tests, through the table's own lending.
#pragma once

#include <string>

#include "mail/seen_message_table.h"

namespace kitemail::test {

inline void Remember(SeenMessageTable& table, const std::string& key, SeenList list) {
  SeenListLease lease(table, key);
  lease.list() = std::move(list);
}

inline SeenList Remembered(SeenMessageTable& table, const std::string& key) {
  SeenListLease lease(table, key);
  return lease.list();
}

}  // namespace kitemail::test
