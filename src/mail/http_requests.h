// The four request heads of the HTTPMail transport, byte for byte. Each ends with the empty
// line; a body, where there is one, is sent separately. "Cookie:" and "Authorization:" lines
// appear only when their values are not empty.
#pragma once

#include <string>
#include <string_view>

namespace kitemail {

inline constexpr char kHttpMailUserAgent[] =
    "User-Agent: Outlook-Express/6.0 (MSIE 6.0; Windows NT 5.1; .NET CLR 1.0.3705; TmstmpExt)\r\n";

std::string MakeRootPropfindRequest(std::string_view host, std::string_view path,
                                    std::string_view cookies, std::string_view authorization,
                                    std::size_t body_length);
std::string MakeInboxPropfindRequest(std::string_view host, std::string_view path,
                                     std::string_view cookies, std::string_view authorization,
                                     std::size_t body_length);
std::string MakeGetRequest(std::string_view host, std::string_view path, std::string_view cookies);
std::string MakeMoveRequest(std::string_view host, std::string_view path, std::string_view cookies,
                            std::string_view destination);

}  // namespace kitemail
