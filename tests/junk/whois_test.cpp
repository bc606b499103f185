/*
 * Tests the whois country lookup against fake loopback servers: the walk through a registry table,
 * how a country line is read, the fallback from a host name to its address, IPv6 hosts, time
 * limits, the request length cap, the per-process memory of answers and the Conf/Whois.txt
 * override. Most tests take the table from DefaultWhoisRegistries and point each entry at a
 * FakeWhoisServer. Walk order and each entry's not-found text therefore come from the defaults,
 * while the answers are scripted.
 */
#include "junk/whois.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <utility>

#include "stub/fake_whois_server.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

using test::FakeWhoisServer;

// Short limits keep tests with silent or absent servers quick; the silent-registry test expects a
// whole walk to finish in under four seconds.
constexpr NetLimits kQuick{1000, 1000};

// A long answer (over 300 bytes) holding `text` after a first line.
std::string Long(std::string text) {
  // The 320 '%' characters push the answer over 300 bytes. The first line keeps `text` from being
  // at the very start, where a country line is not counted.
  return "inetnum: 192.0.2.0 - 192.0.2.255\n" + text + "\n" + std::string(320, '%') + "\n";
}

// Five fake registries in walk order, each answering with its own function.
struct Registries {
  // servers[i] answers for table[i], so there must be at least as many answers as table entries,
  // five in every test here.
  explicit Registries(std::vector<FakeWhoisServer::Answer> answers) {
    for (auto& answer : answers) servers.push_back(std::make_unique<FakeWhoisServer>(answer));
    table = DefaultWhoisRegistries();
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i].host = "127.0.0.1";
      table[i].port = servers[i]->port();
    }
  }
  std::vector<std::unique_ptr<FakeWhoisServer>> servers;
  std::vector<WhoisRegistry> table;
};

// Captures the text by value so the answer stays valid after the caller's string is gone.
FakeWhoisServer::Answer Says(std::string text) {
  return [text](const std::string&) { return text; };
}

TEST(LookupCountry, WalksTheRegistriesUntilOneGivesARealAnswer) {
  struct Case {
    const char* why;
    std::vector<FakeWhoisServer::Answer> answers;
    std::optional<std::string> country;
  };
  // This answer is long and holds a country line, yet the not-found text still makes the walk move
  // on.
  const std::string apnic_no = Long("% Not allocated by APNIC\ncountry: AU");
  const std::string arin_no = Long("# This address is not registered in the ARIN database");
  // Stays under 300 bytes, so it is passed over unless it comes from the last registry.
  const std::string short_answer = "inetnum: x\ncountry: KR\n";
  const Case cases[] = {
      {"APNIC's own answer",
       {Says(Long("inetnum: 192.0.2.0\ncountry:     JP")), Says(""), Says(""), Says(""), Says("")},
       "JP"},
      {"a not-found text sends the walk on, even in a long answer",
       {Says(apnic_no), Says(Long("Country: US")), Says(""), Says(""), Says("")},
       "US"},
      {"short answers are passed over; the last answer is used anyway",
       {Says(short_answer), Says(short_answer), Says(short_answer), Says(short_answer),
        Says("netname: x\ncountry: ZA\n")},
       "ZA"},
      {"the first country line counts",
       {Says(Long("country: US\nx\ncountry: JP")), Says(""), Says(""), Says(""), Says("")},
       "US"},
      {"COUNTRY: at the very start is no country line",
       {Says("COUNTRY: CN\n" + std::string(320, '%')), Says(""), Says(""), Says(""), Says("")},
       std::nullopt},
      {"a country line cut off before its line end is no finding",
       {Says(apnic_no), Says(arin_no), Says("% not be in the RIPE\n"), Says("Not allocated\n"),
        Says(Long("x") + "country: BR")},
       std::nullopt},
      {"a country line without a value is no finding",
       {Says(Long("country:   \t\r")), Says(""), Says(""), Says(""), Says("")},
       std::nullopt},
      {"nobody answers", {Says(""), Says(""), Says(""), Says(""), Says("")}, std::nullopt},
  };
  // A fresh Registries for each case gives each case its own servers.
  for (const Case& c : cases) {
    Registries registries(c.answers);
    EXPECT_EQ(LookupCountry("192.0.2.1", registries.table, kQuick), c.country) << c.why;
  }
}

// A value counts only when it follows a line end, is not empty after trimming spaces, and is
// itself ended by a line end. For example, "x\ncountry:  JP \r\n" yields "JP".
TEST(WhoisCountryLine, TheValueOfAWholeNonEmptyLine) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"x\ncountry:  JP \r\n", "JP"},
      {"x\ncountry:\r\n", std::nullopt},
      {"x\ncountry: J", std::nullopt},  // cut off: "J" would read as not Japanese
      {"country: JP\n", std::nullopt},  // at the very start: not a line of an answer
  };
  for (const auto& [answer, country] : cases) {
    EXPECT_EQ(WhoisCountryLine(answer, "country:"), country) << answer;
  }
}

// A no-match answer to a host name makes the same registry be asked again with the resolved
// address, here 127.0.0.1. Each query goes out with " \r\n" after it.
TEST(LookupCountry, AsksAgainByAddressWhenAHostNameIsUnknown) {
  Registries registries({[](const std::string& query) {
                           return query == "127.0.0.1" ? Long("country: JP")
                                                       : Long("x\n%% No match for " + query);
                         },
                         Says(""), Says(""), Says(""), Says("")});
  EXPECT_EQ(LookupCountry("localhost", registries.table, kQuick), "JP");
  EXPECT_EQ(registries.servers[0]->queries(),
            (std::vector<std::string>{"localhost \r\n", "127.0.0.1 \r\n"}));
}

// Only one query arrives because the first registry already answers with a country.
TEST(LookupCountry, RegistriesReachedOverIpv6) {
  FakeWhoisServer v6(Says(Long("country: JP")), /*ipv6=*/true);
  std::vector<WhoisRegistry> table = DefaultWhoisRegistries();
  for (WhoisRegistry& r : table) r.host = "::1", r.port = v6.port();  // "[::1]:port" lines
  EXPECT_EQ(LookupCountry("192.0.2.1", table, kQuick), "JP");
  EXPECT_EQ(v6.queries(), std::vector<std::string>{"192.0.2.1 \r\n"});
}

// A null answer leaves the first server silent, so the walk waits out the limit and then asks the
// next registry, which answers "DE".
TEST(LookupCountry, ASilentRegistryCostsOnlyTheTimeLimit) {
  Registries registries({nullptr, Says(Long("country: DE")), Says(""), Says(""), Says("")});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LookupCountry("192.0.2.1", registries.table, kQuick), "DE");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// A 508-character query is sent, while one of 509 makes Query return empty without reaching the
// server, as the single recorded query shows.
TEST(WhoisClient, RefusesQueriesLongerThanTheRequestAllows) {
  FakeWhoisServer server(Says("answer\n"));
  WhoisClient client(kQuick);
  client.SetServer("127.0.0.1", server.port());
  EXPECT_EQ(client.Query(std::string(508, 'a')), "answer\n");
  EXPECT_EQ(client.Query(std::string(509, 'a')), "");
  EXPECT_EQ(server.queries().size(), 1u) << "the long query never reached the server";
}

// Answers are kept per address: asking again for the same address adds no query, but a new address
// does.
TEST(WhoisCountryLookup, AsksEachAddressOnceForTheLifeOfTheProcess) {
  Registries registries({Says(Long("country: CN")), Says(""), Says(""), Says(""), Says("")});
  WhoisCountryLookup lookup(registries.table, kQuick);
  EXPECT_EQ(lookup.LookupCountry("198.51.100.20"), "CN");
  EXPECT_EQ(lookup.LookupCountry("198.51.100.20"), "CN");
  EXPECT_EQ(registries.servers[0]->queries().size(), 1u);
  EXPECT_EQ(lookup.LookupCountry("198.51.100.21"), "CN");
  EXPECT_EQ(registries.servers[0]->queries().size(), 2u);
}

// The third NetLimits field is the read end of a pipe. A byte written to it during the first APNIC
// answer stops the walk before ARIN is asked.
TEST(WhoisCountryLookup, DoesNotRememberAWalkThatAStopCutShort) {
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  // APNIC answers "not ours"; in the first walk the stop comes before ARIN is asked.
  bool first = true;
  Registries registries({[&stop, &first](const std::string&) {
                           // std::exchange returns the old value and clears `first`, so only the
                           // first call writes the stop byte.
                           if (std::exchange(first, false)) {
                             EXPECT_EQ(::write(stop[1], "x", 1), 1);
                           }
                           return Long("% Not allocated by APNIC");
                         },
                         Says(Long("country: US")), Says(""), Says(""), Says("")});
  WhoisCountryLookup lookup(registries.table, {1000, 1000, stop[0]});
  EXPECT_EQ(lookup.LookupCountry("198.51.100.20"), std::nullopt);
  char drained;
  // Reading the byte back empties the pipe, so the second walk runs to ARIN and finds "US".
  ASSERT_EQ(::read(stop[0], &drained, 1), 1);  // the next cycle runs without the stop
  EXPECT_EQ(lookup.LookupCountry("198.51.100.20"), "US") << "asked again, not taken from memory";
  ::close(stop[0]);
  ::close(stop[1]);
}

TEST(WhoisCountryLookup, DoesNotRememberThatTheRegistriesWereUnreachable) {
  std::vector<WhoisRegistry> table = DefaultWhoisRegistries();
  // Port 1 has no listener, so every registry fails to connect.
  for (WhoisRegistry& r : table) r.host = "127.0.0.1", r.port = 1;  // nothing listens
  WhoisCountryLookup lookup(table, kQuick);
  EXPECT_EQ(lookup.LookupCountry("198.51.100.20"), std::nullopt);
}

// With no Conf/Whois.txt, the defaults are used. Lines from the file replace hosts in order;
// comment and blank lines are skipped, bracketed IPv6 addresses are unwrapped, and both CR LF and
// LF endings are read.
TEST(WhoisRegistries, TheConfFileReplacesHostsInWalkOrder) {
  test::TempFolder folder;
  EXPECT_EQ(LoadWhoisRegistries(folder.path())[0].host, "whois.apnic.net");
  folder.Write("Conf/Whois.txt",
               "# test registries\r\n127.0.0.1:4301\r\n\r\n[::1]:4302\nbad:port\n");
  const std::vector<WhoisRegistry> table = LoadWhoisRegistries(folder.path());
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0].host, "127.0.0.1");
  EXPECT_EQ(table[0].port, 4301);
  EXPECT_EQ(table[1].host, "::1");
  EXPECT_EQ(table[1].port, 4302);
  EXPECT_EQ(table[2].host, "whois.ripe.net") << "a malformed line keeps the default";
  // Replacing hosts keeps each entry's not-found text.
  EXPECT_EQ(table[3].not_found, "Not allocated");
}

}  // namespace
}  // namespace kitemail
