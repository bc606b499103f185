#include "junk/whois.h"

#include "platform/files.h"
#include "platform/host_port.h"
#include "platform/resolver.h"
#include "platform/stop_source.h"
#include "platform/tcp_socket.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

// Whois answers are small; a server that never stops talking is cut off here.
constexpr std::size_t kMaxAnswer = 1 << 20;
// An answer this long or shorter is not taken as the registry's real answer.
constexpr std::size_t kShortAnswer = 300;

}  // namespace

void WhoisClient::SetServer(std::string_view host, int port) {
  host_ = std::string(host);
  port_ = port;
}

std::string WhoisClient::ResolveHost(std::string_view name) const {
  return ResolveAddressText(name, limits_.connect_ms, limits_.stop_fd);
}

std::string WhoisClient::Query(std::string_view text) const {
  if (text.size() > kMaxWhoisQuery || host_.empty()) return {};
  // The connection resolves the server's name in both families.
  TcpSocket socket(limits_);
  if (!socket.Connect(host_, port_)) return {};
  const std::string request = std::string(text) + " \r\n";
  if (socket.Send(request.data(), request.size()) < 0) return {};
  std::string answer;
  char buffer[4096];
  for (;;) {
    const long n = socket.Receive(buffer, sizeof buffer);
    if (n <= 0) break;  // closed, failed or timed out: what came is the answer
    answer.append(buffer, static_cast<std::size_t>(n));
    if (answer.size() > kMaxAnswer) break;
  }
  return answer;
}

std::vector<WhoisRegistry> DefaultWhoisRegistries() {
  return {
      {"APNIC", "whois.apnic.net", kWhoisPort, "Not allocated by APNIC"},
      {"ARIN", "whois.arin.net", kWhoisPort, "not registered in the ARIN"},
      {"RIPE NCC", "whois.ripe.net", kWhoisPort, "not be in the RIPE"},
      {"LACNIC", "whois.lacnic.net", kWhoisPort, "Not allocated"},
      {"AFRINIC", "whois.afrinic.net", kWhoisPort, "Not allocated"},
  };
}

std::vector<WhoisRegistry> LoadWhoisRegistries(const std::filesystem::path& app_folder) {
  std::vector<WhoisRegistry> registries = DefaultWhoisRegistries();
  const FileContent content = ReadWholeFile(app_folder / kWhoisConfigPath);
  if (content.status != ReadStatus::kOk) return registries;
  std::size_t position = 0;
  std::string_view rest = content.bytes;
  while (!rest.empty() && position < registries.size()) {
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (Trim(line).empty() || Trim(line).front() == '#') continue;
    if (const std::optional<HostPort> server = ParseHostPort(line, kWhoisPort)) {
      registries[position].host = server->host;
      registries[position].port = server->port;
    }
    ++position;  // a malformed line keeps that registry's default host
  }
  return registries;
}

namespace {

struct WalkResult {
  std::optional<std::string> country;
  bool answered = false;  // some registry sent a non-empty answer
};

WalkResult WalkRegistries(std::string_view address, const std::vector<WhoisRegistry>& registries,
                          const NetLimits& limits) {
  WhoisClient client(limits);
  WalkResult result;
  std::string answer;
  for (const WhoisRegistry& registry : registries) {
    client.SetServer(registry.host, registry.port);
    answer = client.Query(address);
    const std::size_t no_match = FindCp932(answer, "%% No match for");
    if (no_match != kNotFound && no_match > 0) {
      // A host name the registry does not know: ask again by its address.
      answer = client.Query(client.ResolveHost(address));
    }
    result.answered = result.answered || !answer.empty();
    if (ContainsCp932(answer, registry.not_found)) continue;
    if (answer.size() > kShortAnswer) break;
  }
  // The last answer is used, also when every registry was asked.
  result.country = WhoisCountryLine(UpperAscii(answer), "COUNTRY:");
  return result;
}

}  // namespace

std::optional<std::string> WhoisCountryLine(std::string_view answer, std::string_view label) {
  const std::size_t at = FindCp932(answer, label);
  if (at == kNotFound || at == 0) return std::nullopt;
  const std::string_view rest = answer.substr(at + label.size());
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return std::nullopt;
  const std::string_view value = Trim(rest.substr(0, lf));
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> LookupCountry(std::string_view address,
                                         const std::vector<WhoisRegistry>& registries,
                                         const NetLimits& limits) {
  return WalkRegistries(address, registries, limits).country;
}

std::optional<std::string> WhoisCountryLookup::LookupCountry(std::string_view address) {
  {
    std::lock_guard lock(mutex_);
    const auto it = cache_.find(address);
    if (it != cache_.end()) return it->second;
  }
  const WalkResult result = WalkRegistries(address, registries_, limits_);
  // A walk that a stop cut short may have missed the registry that knows the address.
  if (result.answered && !StopSignalled(limits_.stop_fd)) {
    std::lock_guard lock(mutex_);
    cache_.emplace(std::string(address), result.country);
  }
  return result.country;
}

}  // namespace kitemail
