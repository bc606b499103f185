#include "mail/http_requests.h"

namespace kitemail {
namespace {

std::string Line(std::string_view name, std::string_view value) {
  return std::string(name) + ": " + std::string(value) + "\r\n";
}

std::string Optional(std::string_view name, std::string_view value) {
  return value.empty() ? std::string() : Line(name, value);
}

}  // namespace

std::string MakeRootPropfindRequest(std::string_view host, std::string_view path,
                                    std::string_view cookies, std::string_view authorization,
                                    std::size_t body_length) {
  return "PROPFIND " + std::string(path) + " HTTP/1.1\r\n" + "Depth: 0\r\n" +
         "Content-Type: text/xml\r\n" + "Brief: t\r\n" + kHttpMailUserAgent + Line("Host", host) +
         Line("Content-Length", std::to_string(body_length)) + "Connection: Keep-Alive\r\n" +
         "Cache-Control: no-cache\r\n" + Optional("Cookie", cookies) +
         Optional("Authorization", authorization) + "\r\n";
}

std::string MakeInboxPropfindRequest(std::string_view host, std::string_view path,
                                     std::string_view cookies, std::string_view authorization,
                                     std::size_t body_length) {
  return "PROPFIND " + std::string(path) + " HTTP/1.1\r\n" + "Depth: 1,noroot\r\n" +
         "Content-Type: text/xml\r\n" + "Brief: t\r\n" + "X-Timestamp: ACTIVE=\r\n" +
         "Accept-Charset: shift_jis\r\n" + kHttpMailUserAgent + Line("Host", host) +
         Line("Content-Length", std::to_string(body_length)) + "Connection: Keep-Alive\r\n" +
         "Cache-Control: no-cache\r\n" + Optional("Cookie", cookies) +
         Optional("Authorization", authorization) + "\r\n";
}

std::string MakeGetRequest(std::string_view host, std::string_view path, std::string_view cookies) {
  return "GET " + std::string(path) + " HTTP/1.1\r\n" + "Accept: message/rfc822, */*\r\n" +
         "Translate: f\r\n" + kHttpMailUserAgent + Line("Host", host) +
         "Connection: Keep-Alive\r\n" + "Cache-Control: no-cache\r\n" +
         Optional("Cookie", cookies) + "\r\n";
}

std::string MakeMoveRequest(std::string_view host, std::string_view path, std::string_view cookies,
                            std::string_view destination) {
  return "MOVE " + std::string(path) + " HTTP/1.1\r\n" + Line("Destination", destination) +
         "Allow-Rename: t\r\n" + kHttpMailUserAgent + Line("Host", host) + "Content-Length: 0\r\n" +
         "Connection: Keep-Alive\r\n" + "Cache-Control: no-cache\r\n" +
         Optional("Cookie", cookies) + "\r\n";
}

}  // namespace kitemail
