// A minimal HTTP/1.0 client for fetching certificate revocation data (CRLs, OCSP answers) from
// the plain "http://" addresses that certificates name. Time-limited and size-limited.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net_limits.h"

namespace kitemail {

// GET `url`, or POST `body` with `content_type` when a body is given. The response body of a
// 200 answer, or nullopt on any failure, another status, or more than `max_bytes`.
std::optional<std::string> FetchHttp(std::string_view url, const NetLimits& limits,
                                     std::optional<std::string_view> body = std::nullopt,
                                     std::string_view content_type = {},
                                     std::size_t max_bytes = 8 << 20);

}  // namespace kitemail
