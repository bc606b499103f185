/*
 * Resolves names with a deadline and a stop. A numeric address is parsed at once; a name goes to
 * getaddrinfo on a detached thread that stores its result in a shared Pending and signals an
 * eventfd, while the caller polls that eventfd and the stop descriptor. When the caller gives up
 * first, the thread still finishes into Pending, and the shared pointer frees it once both have
 * let go.
 */
#include "platform/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kitemail {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Resolution Lookup(const std::string& host, const std::string& port, int extra_flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG | extra_flags;
  addrinfo* results = nullptr;
  int gai = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &results);
  if (gai != 0 || results == nullptr) {
    // The second try drops AI_ADDRCONFIG, keeping only the numeric flag when there is one.
    hints.ai_flags =
        extra_flags;  // loopback-only machines: AI_ADDRCONFIG may hide ::1 and 127.0.0.1
    gai = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &results);
  }
  Resolution resolution;
  if (gai != 0 || results == nullptr) {
    // Every getaddrinfo failure becomes EHOSTUNREACH; the resolver's own code is dropped.
    resolution.error = EHOSTUNREACH;
    return resolution;
  }
  for (const addrinfo* ai = results; ai != nullptr; ai = ai->ai_next) {
    // Skipping oversized entries keeps the memcpy inside sockaddr_storage.
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    ResolvedAddress a;
    std::memcpy(&a.address, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    a.family = ai->ai_family;
    resolution.addresses.push_back(a);
  }
  ::freeaddrinfo(results);
  if (resolution.addresses.empty()) resolution.error = EHOSTUNREACH;
  return resolution;
}

// What the lookup thread and the waiting caller share; whoever leaves last frees it.
struct Pending {
  std::mutex mutex;
  Resolution result;
  int done_fd = -1;
  ~Pending() {
    if (done_fd >= 0) ::close(done_fd);
  }
};

}  // namespace

Resolution ResolveHost(std::string_view host, int port, int timeout_ms, int stop_fd) {
  const std::string host_text(host);
  const std::string port_text = std::to_string(port);
  // Numeric addresses need no resolver and cannot block.
  Resolution numeric = Lookup(host_text, port_text, AI_NUMERICHOST);
  // A name fails the numeric lookup at once and goes on to the real lookup below.
  if (numeric.error == 0) return numeric;

  auto pending = std::make_shared<Pending>();
  pending->done_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Without an eventfd there is nothing to wait on, so the name is resolved on this thread with no
  // time limit.
  if (pending->done_fd < 0) return Lookup(host_text, port_text, 0);
  try {
    // The lambda holds copies of the strings and its own share of Pending, so it never touches the
    // caller's stack after ResolveHost returns.
    std::thread([pending, host_text, port_text] {
      Resolution r = Lookup(host_text, port_text, 0);
      std::lock_guard lock(pending->mutex);
      pending->result = std::move(r);
      const std::uint64_t one = 1;
      // The result is stored before the signal under the same mutex the caller takes, so the
      // caller sees it once the eventfd is readable.
      [[maybe_unused]] const ssize_t n = ::write(pending->done_fd, &one, sizeof one);
    }).detach();
  } catch (const std::system_error&) {
    return Lookup(host_text, port_text, 0);  // no thread to spare: resolve here
  }

  const long long deadline = NowMs() + timeout_ms;
  Resolution failed;
  for (;;) {
    pollfd fds[2] = {{pending->done_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const long long left = deadline - NowMs();
    // A timeout of 0 or less fails with ETIMEDOUT before any poll.
    if (left <= 0) {
      failed.error = ETIMEDOUT;
      return failed;
    }
    const int r = ::poll(fds, stop_fd >= 0 ? 2 : 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      failed.error = errno;
      return failed;
    }
    // The stop is checked first, so when both are ready the stop wins.
    if (stop_fd >= 0 && (fds[1].revents & POLLIN) != 0) {
      failed.error = ECANCELED;
      return failed;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::lock_guard lock(pending->mutex);
      return std::move(pending->result);
    }
  }
}

std::string ResolveAddressText(std::string_view host, int timeout_ms, int stop_fd) {
  // Port 0 stands in only to make the lookup; just the address is used.
  const Resolution resolved = ResolveHost(host, 0, timeout_ms, stop_fd);
  if (resolved.addresses.empty()) return {};
  const ResolvedAddress& first = resolved.addresses.front();
  char text[INET6_ADDRSTRLEN] = {};
  if (first.family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&first.address)->sin6_addr, text,
                sizeof text);
  } else if (first.family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&first.address)->sin_addr, text,
                sizeof text);
  }
  // A family other than IPv4 or IPv6 leaves the text, and so the result, empty.
  return text;
}

}  // namespace kitemail
