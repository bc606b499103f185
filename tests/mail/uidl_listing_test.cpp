/*
 * Checks how a captured UIDL listing becomes identifiers and how those are remembered.
 * SplitUidlListing and UidlListingParser must agree on every listing, with the parser fed in
 * pieces before Finish. SeenList and SeenIndex store and look up identifiers, and
 * NewMessagePositions picks the positions not seen before. SeenMessageTable keeps eight keyed
 * lists, and a SeenListLease lends one to a single check at a time and gives it back when it ends.
 */
#include "mail/uidl_listing.h"

#include <gtest/gtest.h>

#include "mail/seen_message_table.h"
#include "stub/seen_memory.h"

namespace kitemail {
namespace {

using Ids = SeenList;

TEST(UidlListing, SplitsTheCapturedListingByPosition) {
  struct Case {
    std::string listing;
    int count;
    Ids ids;
  };
  const Case cases[] = {
      {"1 a\r2 b\r.\r", 2, {"a", "b"}},
      {"1 a\r2 b\r3 c\r.\r", 2, {"a", "b"}},                 // at most the STAT count
      {"1 a\r.\r", 3, {"a"}},                                // the "." line has no space
      {"7   spaced  \r9 next\r.\r", 2, {"spaced", "next"}},  // numbers skipped, not read
      {"1 last-without-cr", 3, {"last-without-cr"}},         // no repeats of a final entry
      {"", 5, {}},
      {"1 \r2 b\r", 2, {"2 b"}},  // an empty identifier reaches into the next line
      {"1 a\r\r \r2 b", 2, {"a", "b"}},
      {"garbage", 2, {}},
      {"1 a\r.\r", 2000000000, {"a"}},  // a server's absurd count sizes nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitUidlListing(c.listing, c.count), c.ids) << c.listing;
    // Fed in pieces of every size, as the listing arrives.
    for (std::size_t piece = 1; piece < 5; ++piece) {
      UidlListingParser parser(c.count);
      for (std::size_t at = 0; at < c.listing.size(); at += piece) {
        parser.Feed(std::string_view(c.listing).substr(at, piece));
      }
      EXPECT_EQ(parser.Finish(), c.ids) << c.listing << " in pieces of " << piece;
    }
  }
}

TEST(SeenList, KeepsItemsInOneBufferInOrder) {
  SeenList list{"a", "", "ccc"};
  list.push_back("dd");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], "ccc");
  EXPECT_EQ(list[3], "dd");
  const SeenIndex index(list);
  for (std::string_view item : {"a", "", "ccc", "dd"}) EXPECT_TRUE(index.Contains(item)) << item;
  for (std::string_view item : {"b", "cc", "acc"}) EXPECT_FALSE(index.Contains(item)) << item;
  // An empty list holds nothing, not even the empty identifier.
  EXPECT_FALSE(SeenIndex(SeenList{}).Contains(""));
}

TEST(UidlListing, NewMessagesAreThoseNotSeenBeforeNewestFirst) {
  // Positions index the first list. Here a (0) and c (2) are new, so the answer is {2, 0}, and
  // "gone", which is seen but no longer listed, plays no part.
  EXPECT_EQ(NewMessagePositions({"a", "b", "c", "d"}, {"b", "d", "gone"}),
            (std::vector<std::size_t>{2, 0}));
  EXPECT_EQ(NewMessagePositions({"a", "b"}, {}), (std::vector<std::size_t>{1, 0}));
  EXPECT_TRUE(NewMessagePositions({}, {"a"}).empty());
}

TEST(SeenMessageTable, ClaimsFreeEntriesInOrderAndSharesAKey) {
  SeenMessageTable table;
  test::Remember(table, "taro@pop", {"1"});
  EXPECT_EQ(test::Remembered(table, "taro@pop"), Ids{"1"}) << "same user and server share one";
  // Keys k1 to k7 fill the seven other slots, making eight in all.
  for (int i = 1; i < 8; ++i) test::Remember(table, "k" + std::to_string(i), {"x"});
  EXPECT_EQ(table.Take("ninth"), std::nullopt) << "a ninth key takes no other key's memory";

  // Keeps k3 and taro@pop; the expected keys put them in the first two slots and leave the other
  // six empty.
  table.ForgetAllExcept({"k3", "taro@pop"});
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"taro@pop", "k3", "", "", "", "", "", ""}));
  EXPECT_EQ(test::Remembered(table, "taro@pop"), Ids{"1"});
  EXPECT_TRUE(test::Remembered(table, "ninth").empty());
}

TEST(SeenMessageTable, ListsAreLentByValueAndForgettingWaitsForNoCheck) {
  SeenMessageTable table;
  test::Remember(table, "a", {"1"});
  {
    // While `first` holds the list, a second lease gets none. Whatever `first` leaves in its list
    // is written back when it ends.
    SeenListLease first(table, "a");
    ASSERT_TRUE(first.remembered());
    EXPECT_EQ(first.list(), Ids{"1"});
    SeenListLease second(table, "a");
    EXPECT_FALSE(second.remembered()) << "a list is lent to one check at a time";
    EXPECT_TRUE(second.list().empty());
    first.list() = {"2"};
  }
  EXPECT_EQ(test::Remembered(table, "a"), Ids{"2"}) << "given back on return";

  {
    SeenListLease lent(table, "a");
    table.ForgetAllExcept({});  // the account was removed while its check ran
    lent.list() = {"3"};
  }
  EXPECT_EQ(table.keys()[0], "");
  EXPECT_TRUE(test::Remembered(table, "a").empty()) << "a forgotten entry is not brought back";
}

}  // namespace
}  // namespace kitemail
