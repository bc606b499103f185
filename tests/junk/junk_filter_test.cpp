/*
 * Checks JunkFilter's verdicts on corpus messages and on hand-made texts, one rule at a time and
 * with rules combined. FakeCountries stands in for whois, a manual clock fixes the log's time
 * stamp, and a temporary folder receives Conf/junklog.txt. Each fixture test switches on the rules
 * it needs through options and fills lists before judging. The free tests cover
 * ExtractJudgedTexts, which splits a message into the subject, sender, header and body that the
 * rules read, and AppendJunkLog's line ends and rotation.
 */
#include "junk/junk_filter.h"

#include <gtest/gtest.h>

#include <map>

#include "junk/junk_log.h"
#include "stub/cp932_text.h"
#include "stub/manual_clock.h"
#include "stub/message_corpus.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::CapturedTop;
using test::CorpusMessage;
using test::Sjis;

// Countries by relay address, with the addresses asked for.
class FakeCountries : public CountryLookup {
 public:
  // The transparent std::less<> lets find take the string_view argument without building a string.
  std::map<std::string, std::string, std::less<>> countries = {{"192.0.2.10", "JP"},
                                                               {"198.51.100.20", "CN"},
                                                               {"198.51.100.30", "US"},
                                                               {"[203.0.113.7]", "RU"}};
  std::vector<std::string> asked;
  // Records every address asked for, known or not, and returns nullopt for any address not in the
  // map.
  std::optional<std::string> LookupCountry(std::string_view address) override {
    asked.emplace_back(address);
    const auto it = countries.find(address);
    if (it == countries.end()) return std::nullopt;
    return it->second;
  }
};

class JunkFilterTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the filter, declared last, receives options, lists,
  // countries, clock and a folder that already exist.
  JunkFilterTest() : filter(options, lists, &countries, clock, folder.path()) {}

  JunkVerdict Judge(const std::string& corpus_name) {
    return filter.JudgeMessage(CapturedTop(CorpusMessage(corpus_name)));
  }
  std::string Log() const { return folder.Read("Conf/junklog.txt"); }
  // Replaces the whole deny list, so each keyword case is judged against its one entry alone.
  void Deny(std::vector<std::string> entries) { lists.deny = std::move(entries); }

  GlobalOptions options;
  WordLists lists;
  FakeCountries countries;
  test::ManualClock clock;  // 2026-12-06 09:05:07
  test::TempFolder folder;
  JunkFilter filter;
};

TEST_F(JunkFilterTest, LanguageRuleWantsAJapaneseCharsetLabelAnywhere) {
  // Only the language rule is on.
  options.DelJunkMsg = 1;
  const std::pair<const char*, JunkVerdict> cases[] = {
      {"jp_iso2022.eml", kKeep},
      {"jp_sjis.eml", kKeep},
      {"jp_utf8_ad.eml", kKeep},
      {"en_spam.eml", kJunk},
      {"en_friend.eml", kJunk},
      {"en_unknown_relay.eml", kKeep},  // "utf-8" in lower case, in the body
  };
  for (const auto& [name, verdict] : cases) EXPECT_EQ(Judge(name), verdict) << name;
}

TEST_F(JunkFilterTest, LogLineIsByteForByteInCodePage932) {
  options.DelJunkMsg = 1;
  ASSERT_EQ(Judge("en_spam.eml"), kJunk);
  // An 18-character time stamp with its space, the reason, the subject with its leading space,
  // then " from:" and the sender, ended by CRLF; the double space comes from the reason's trailing
  // blank meeting the subject's leading one.
  EXPECT_EQ(Log(), "26/12/06 09:05:07 " + Sjis("[日本語以外] ") +
                       " Cheap watches for you from:Best Deals <deals@bulk.example.net>\r\n");
}

TEST_F(JunkFilterTest, WhenTheLanguageRuleFiresNoOtherRuleRuns) {
  options.DelJunkMsg = options.DelWhoisUse = options.DelKeywordMsg = 1;
  Deny({"Cheap"});
  ASSERT_EQ(Judge("en_spam.eml"), kJunk);
  // The language rule decided first, so no whois query was made and the keyword entry logged
  // nothing.
  EXPECT_TRUE(countries.asked.empty()) << "no whois query";
  EXPECT_NE(Log().find(Sjis("[日本語以外] ")), std::string::npos);
}

TEST_F(JunkFilterTest, WhoisRuleLooksUpTheFirstRelay) {
  options.DelWhoisUse = 1;
  struct Case {
    const char* name;
    JunkVerdict verdict;
    std::vector<std::string> asked;
  };
  // Each case lists the addresses asked for: at most one, the first relay's.
  const Case cases[] = {
      {"jp_iso2022.eml", kKeep, {"192.0.2.10"}},   {"jp_utf8_ad.eml", kJunk, {"198.51.100.20"}},
      {"en_friend.eml", kJunk, {"198.51.100.30"}},  // no brackets: the host before the space
      {"en_spam.eml", kJunk, {"[203.0.113.7]"}},    // a bracket first: looked up as it stands
      {"en_unknown_relay.eml", kKeep, {}},          // "unknown" is no address
  };
  for (const Case& c : cases) {
    countries.asked.clear();
    EXPECT_EQ(Judge(c.name), c.verdict) << c.name;
    EXPECT_EQ(countries.asked, c.asked) << c.name;
  }
  // The whois log line gives the country, then the subject and the sender.
  EXPECT_NE(
      Log().find(Sjis("[日本サーバ以外] Country=CN") + " " + Sjis("【未承諾広告】今だけ半額") +
                 " from:" + Sjis("激安ショップ") + " <info@shop.example.com>\r\n"),
      std::string::npos)
      << Log();
}

TEST_F(JunkFilterTest, KeywordRuleEntries) {
  options.DelKeywordMsg = 1;
  struct Case {
    std::string entry;
    const char* message;
    std::string reason;  // empty: kept
  };
  // An entry without a prefix is matched against the subject; the others give category, flag and
  // keyword between colons, and the expected reasons show s, f or F, b, h and m reading subject,
  // sender, body, header and mailer.
  const Case cases[] = {
      {Sjis("未承諾広告"), "jp_utf8_ad.eml", Sjis("[Sublectに「未承諾広告」を含む] ")},
      {"cheap", "en_spam.eml", ""},  // case-sensitive
      {"Cheap", "en_spam.eml", Sjis("[Sublectに「Cheap」を含む] ")},
      {"s:t:" + Sjis("半額"), "jp_utf8_ad.eml", Sjis("[Sublectに「半額」を含む] ")},
      {"f:l:info@shop", "jp_utf8_ad.eml", Sjis("[差し出し名に「info@shop」を含む] ")},
      {"F:t:.example.com", "jp_utf8_ad.eml", Sjis("[差し出し名に「.example.com」を含む] ")},
      {"f:l:" + Sjis("激安"), "jp_utf8_ad.eml", ""},  // head match reads the address
      {"f::" + Sjis("激安"), "jp_utf8_ad.eml", Sjis("[差し出し名に「激安」を含む] ")},
      {"b::" + Sjis("今すぐ"), "jp_utf8_ad.eml", ""},  // a UTF-8 body is matched as it came
      {"b::" + Sjis("会議"), "jp_iso2022.eml", Sjis("[本文に「会議」を含む] ")},
      {"h::BulkMailer", "jp_utf8_ad.eml", Sjis("[ヘッダに「BulkMailer」を含む] ")},
      {"m:l:BulkMailer", "jp_utf8_ad.eml", Sjis("[メーラーが「BulkMailer」を含む] ")},
      {"b::", "jp_sjis.eml", Sjis("[本文に「」を含む] ")},   // an empty keyword matches all
      {"x::" + Sjis("未承諾広告"), "jp_utf8_ad.eml", ""},    // no such category
      {"::" + Sjis("未承諾広告"), "jp_utf8_ad.eml", ""},     // no category at all
      {"  s::" + Sjis("未承諾広告"), "jp_utf8_ad.eml", ""},  // leading blanks spoil it
  };
  for (const Case& c : cases) {
    Deny({c.entry});
    // Deleting the log before each case leaves that case's line as the only one.
    std::filesystem::remove(folder.path() / "Conf/junklog.txt");
    EXPECT_EQ(Judge(c.message), c.reason.empty() ? kKeep : kJunk) << c.entry;
    if (!c.reason.empty()) {
      // The reason follows the 18-character time stamp; the min keeps substr in range when the log
      // is shorter.
      EXPECT_EQ(Log().substr(std::min<std::size_t>(18, Log().size()), c.reason.size()), c.reason)
          << c.entry;
    }
  }
}

TEST_F(JunkFilterTest, AllowListedSendersSurviveEveryRuleUnlogged) {
  options.DelJunkMsg = options.DelWhoisUse = options.DelKeywordMsg = 1;
  Deny({Sjis("未承諾広告")});
  // The friend is allowed by address and the shop by sender name.
  lists.allow = std::vector<std::string>{"mike@example.org", Sjis("激安ショップ")};
  EXPECT_EQ(Judge("en_friend.eml"), kKeep) << "saved from the language rule";
  EXPECT_EQ(Judge("jp_utf8_ad.eml"), kKeep) << "saved from whois and keywords";
  EXPECT_EQ(Judge("en_spam.eml"), kJunk);
  const std::string log = Log();
  // Only en_spam reaches the log; allowed senders leave no line.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(JunkFilterTest, AMessageThatBeginsWithItsFromOrReceivedLineIsJudgedWhole) {
  // A bare "+OK" to TOP starts the captured text at the first header line.
  options.DelJunkMsg = options.DelWhoisUse = 1;
  lists.allow = std::vector<std::string>{"mike@example.org"};
  // Lines here end with a bare CR.
  EXPECT_EQ(filter.JudgeMessage("From: Mike <mike@example.org>\rSubject: hi\r\rHello\r.\r"), kKeep)
      << "the allow list is consulted";
  EXPECT_EQ(filter.JudgeMessage("Received: from relay (relay [198.51.100.20]) by mx\r"
                                "From: Shop <shop@example.cn>\rSubject: sale\r"
                                "Content-Type: text/plain; charset=ISO-2022-JP\r\rx\r.\r"),
            kJunk);
  // Only the bracketed address from the first Received line is asked for.
  EXPECT_EQ(countries.asked, std::vector<std::string>{"198.51.100.20"});
  EXPECT_NE(Log().find(" sale from:Shop <shop@example.cn>\r\n"), std::string::npos) << Log();
}

TEST_F(JunkFilterTest, NoRulesOnKeepsEverything) {
  // Even an entry that matches every body is ignored while no rule is switched on.
  lists.deny = std::vector<std::string>{"b::"};
  for (const char* name : {"en_spam.eml", "jp_utf8_ad.eml"}) EXPECT_EQ(Judge(name), kKeep);
  EXPECT_TRUE(countries.asked.empty());
  // Kept messages write no log, so the file is never created.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Conf/junklog.txt"));
}

TEST(JudgedTexts, SubjectRunsToTheNextFromLineAndSenderAddressRules) {
  const JudgedTexts t = ExtractJudgedTexts(
      "Received: x\rSubject: first\r\tsecond\rX-Other: y\rFrom: <a@b.example>\r\rbody\r.\r");
  // The subject takes the continuation line and the X-Other header too, and stops before From.
  EXPECT_EQ(t.subject, " first\r\tsecond\rX-Other: y");
  EXPECT_EQ(t.sender_address, "<a@b.example>") << "a value that begins with '<' keeps it";
  // The header stops before the blank line, and the body is everything after it.
  EXPECT_EQ(t.header, "Received: x\rSubject: first\r\tsecond\rX-Other: y\rFrom: <a@b.example>");
  EXPECT_EQ(t.body, "body\r.\r");

  const JudgedTexts u = ExtractJudgedTexts("x\rFrom: Name >odd< \rSubject: s\r\r");
  // The address is left empty when '>' comes before '<'.
  EXPECT_EQ(u.sender_address, "") << "'>' before '<'";
  EXPECT_EQ(u.subject, " s");
}

// The first case takes the address from inside angle brackets; the second uses a bare address as
// both sender and address.
TEST(JudgedTexts, HeadersAreFoundAtTheStartOfTheTextAsAtAnyLineStart) {
  struct Case {
    const char* text;
    std::string sender, sender_address, subject;
  };
  const Case cases[] = {
      {"From: Mike <mike@example.org>\rTo: x\r\rbody", "Mike <mike@example.org>",
       "mike@example.org", ""},
      {"Subject: hi\rFrom: a@b.example\rTo: x\r\r", "a@b.example", "a@b.example", " hi"},
      {"x-From: a\rX-Subject: b\r\r", "", "", ""},  // inside a line: not a header
  };
  for (const Case& c : cases) {
    const JudgedTexts t = ExtractJudgedTexts(c.text);
    EXPECT_EQ(t.sender, c.sender) << c.text;
    EXPECT_EQ(t.sender_address, c.sender_address) << c.text;
    EXPECT_EQ(t.subject, c.subject) << c.text;
  }
}

TEST(JunkLog, CreatesTheFolderWritesCrLfAndRotatesPast100KiB) {
  test::TempFolder folder;
  const std::string line = std::string(99, 'x') + "\n";  // 101 bytes on disk
  // The LF is written as CRLF, and the Conf folder is created by the first append.
  AppendJunkLog(folder.path(), line);
  EXPECT_EQ(folder.Read("Conf/junklog.txt"), std::string(99, 'x') + "\r\n");

  // Fill the log to exactly the limit: it stays.
  const std::string filler(kJunkLogRotateBytes - 101 - 101, 'f');
  // 101 bytes plus the filler leave room for exactly one more 101-byte line.
  folder.Write("Conf/junklog.txt", folder.Read("Conf/junklog.txt") + filler);
  AppendJunkLog(folder.path(), line);
  // Reaching the limit exactly does not rotate.
  ASSERT_EQ(std::filesystem::file_size(folder.path() / "Conf/junklog.txt"), kJunkLogRotateBytes);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Conf/junklog_back.txt"));

  // One more line: written, then the whole log becomes the backup.
  AppendJunkLog(folder.path(), "last\n");
  // "last\n" adds 6 bytes, so the file passes the limit and is renamed whole to the backup,
  // leaving no current log.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Conf/junklog.txt"));
  const std::string backup = folder.Read("Conf/junklog_back.txt");
  EXPECT_EQ(backup.size(), kJunkLogRotateBytes + 6);
  EXPECT_EQ(backup.substr(backup.size() - 6), "last\r\n");

  AppendJunkLog(folder.path(), "new\n");
  // The next append starts a fresh log.
  EXPECT_EQ(folder.Read("Conf/junklog.txt"), "new\r\n");
}

}  // namespace
}  // namespace kitemail
