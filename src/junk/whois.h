// Whois country lookup: which country the regional internet registries give for an address.
// The five registries are asked in a fixed order until one gives a real answer; the first
// "country:" line of that answer is the country.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net_limits.h"

namespace kitemail {

constexpr int kWhoisPort = 43;
// A query is sent as its text, a space, CR and LF, in a request of at most 512 bytes.
constexpr std::size_t kMaxWhoisQuery = 508;

// One whois connection per query, to a server chosen with SetServer.
class WhoisClient {
 public:
  explicit WhoisClient(NetLimits limits) : limits_(limits) {}

  // The server asked by Query: a host name, or a numeric address of either family.
  void SetServer(std::string_view host, int port = kWhoisPort);
  // The first address of `name`, IPv4 or IPv6, as numeric text; empty when it does not resolve.
  std::string ResolveHost(std::string_view name) const;
  // The server's whole answer, or empty when it cannot be reached or the query is too long.
  std::string Query(std::string_view text) const;

 private:
  NetLimits limits_;
  std::string host_;
  int port_ = kWhoisPort;
};

struct WhoisRegistry {
  std::string name;
  std::string host;
  int port = kWhoisPort;
  std::string not_found;  // text of an answer that means "not ours, ask the next registry"
};

// APNIC, ARIN, RIPE NCC, LACNIC and AFRINIC, in the order they are asked.
std::vector<WhoisRegistry> DefaultWhoisRegistries();

inline constexpr char kWhoisConfigPath[] = "Conf/Whois.txt";

// The registries with the hosts of "Conf/Whois.txt" in `app_folder`, if it exists: each line
// "host" or "host:port" ("[v6-address]:port" for IPv6) replaces the host of the registry at its
// position, in walk order; blank lines and lines that begin with "#" are skipped.
std::vector<WhoisRegistry> LoadWhoisRegistries(const std::filesystem::path& app_folder);

// The country of `address` (a dotted address, or a host name) in upper case, trimmed; nullopt
// when the answer used names no country.
std::optional<std::string> LookupCountry(std::string_view address,
                                         const std::vector<WhoisRegistry>& registries,
                                         const NetLimits& limits);

// The value of the first `label` line (e.g. "country:") of a whois answer, trimmed; nullopt when
// there is none, when the label is the answer's first byte, when the line is cut off before its
// line end, or when its value is empty: none of these names a country.
std::optional<std::string> WhoisCountryLine(std::string_view answer, std::string_view label);

// How the junk rules ask for a country, so tests can answer without registries.
class CountryLookup {
 public:
  virtual ~CountryLookup() = default;
  virtual std::optional<std::string> LookupCountry(std::string_view address) = 0;
};

// LookupCountry over a registry table, with each address's answer kept for the life of the
// process: registries throttle clients that repeat themselves, and a run of spam comes through
// the same relays. Answers from registries that could not be reached are not kept.
class WhoisCountryLookup : public CountryLookup {
 public:
  explicit WhoisCountryLookup(std::vector<WhoisRegistry> registries, NetLimits limits)
      : registries_(std::move(registries)), limits_(limits) {}
  std::optional<std::string> LookupCountry(std::string_view address) override;

 private:
  std::vector<WhoisRegistry> registries_;
  NetLimits limits_;
  std::mutex mutex_;
  std::map<std::string, std::optional<std::string>, std::less<>> cache_;
};

}  // namespace kitemail
