// The client of one HTTPMail user: an HTTP/1.1 transport with a cookie jar, server nonces and
// Digest authentication, and the HTTPMail operations on top of it (find the folders, list the
// inbox, fetch, judge and move messages). It lives as long as the program, so cookies and
// nonces carry over from one check to the next. Every exchange uses a fresh connection.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "mail/fetched_message_judge.h"
#include "mail/http_response.h"
#include "mail/transport.h"
#include "platform/clock.h"
#include "platform/net_limits.h"

namespace kitemail {

struct NonceEntry {
  std::string host;  // empty: free
  std::string nonce;
  int count = 0;
};

struct CookieEntry {
  std::string domain;   // empty: free
  std::string cookies;  // " A=1; B=2"
};

// A fresh, unconnected transport for one HTTP exchange.
using HttpConnector = std::function<std::unique_ptr<Transport>()>;

// What ListInbox returns when the listing failed.
inline constexpr char kHttpMailErrorText[] = "Error";

class HttpMailClient {
 public:
  static constexpr std::size_t kTableEntries = 64;
  enum Mode { kFolders = 1, kListing = 2 };

  // `judge` may be null: then no message is fetched and every unread one counts. Plain TCP
  // connections with `limits`, or the transports `connect` makes (tests play a server with them).
  HttpMailClient(const Clock& clock, NetLimits limits, FetchedMessageJudge* judge);
  HttpMailClient(const Clock& clock, HttpConnector connect, FetchedMessageJudge* judge);

  // --- Transport ---
  // Acts on Set-Cookie, Location, Content-Length and WWW-Authenticate whatever the status;
  // returns the status (-1 when there is none).
  int ParseResponseHeader(std::string_view head);
  void StoreCookie(std::string_view value);
  // The cookie string of the first domain that occurs in the current host; empty when none.
  std::string FindCookies() const;
  void StoreNonce(std::string_view nonce);
  std::pair<std::string, int> FindNonce() const;
  void BumpNonceCount();
  // The Authorization value for a PROPFIND of the current path; empty when no nonce is known for
  // the current host. Each value made counts one use of the nonce.
  std::string MakeAuthorization();
  std::string ComputeHa1() const;

  // --- HTTPMail ---
  // 0 when the folders' request ended in 207 (at once when they are known already), else -1.
  int DiscoverFolders(std::string_view user, std::string_view password, std::string_view server);
  // The URLs of unread messages that are not junk, each followed by "\n", or "Error".
  std::string ListInbox(const HttpMailRules& rules);
  // Takes the folders (folder mode) or sweeps and counts the inbox (listing mode) of a 207 body.
  void ParseMultistatus(std::string_view body);
  // 1 junk (moved), 0 kept, -1 not judged.
  int JudgeHttpMailMessage(std::string_view url);
  int GetNewCount() const { return new_count_; }
  // Why the last discovery or listing failed ("login refused", "no answer within 60 s", ...), and
  // whether the program's request to stop the checks ended it.
  const std::string& failure_reason() const { return failure_reason_; }
  bool stopped() const { return stopped_; }

  // Where the next request goes: host (with ":port" when not 80) and path.
  void SetPlace(std::string_view host, std::string_view path);
  const std::string& host() const { return host_; }
  const std::string& path() const { return path_; }
  const std::string& inbox_url() const { return inbox_url_; }
  const std::string& deleted_items_url() const { return deleted_items_url_; }
  long long content_length() const { return content_length_; }
  const std::string& realm() const { return realm_; }
  const std::string& algorithm() const { return algorithm_; }
  const std::string& qop() const { return qop_; }
  const std::string& opaque() const { return opaque_; }
  void set_mode(Mode mode) { mode_ = mode; }
  void set_credentials(std::string_view user, std::string_view password);

 private:
  // One PROPFIND to the current place: Authorization, cookies, head, body; the status. A 207
  // body is read by ParseMultistatus. -2 when no connection could be made.
  int Propfind(bool root);
  // One exchange on a fresh connection to `host` ("name" or "name:port"): the response, or
  // nullopt when no connection could be made. `connection` keeps the transport for its failure
  // cause.
  std::optional<HttpResponse> Exchange(std::string_view host, std::string_view request,
                                       std::unique_ptr<Transport>& connection);
  void TakeOverLocation(std::string_view value);
  void NoteFailure(int status, const Transport* connection);

  const Clock& clock_;
  HttpConnector connect_;
  FetchedMessageJudge* judge_;

  std::string host_, path_;
  std::string user_, password_;
  std::string realm_, qop_, algorithm_, opaque_, cnonce_;
  long long content_length_ = 0;
  std::array<NonceEntry, kTableEntries> nonces_;
  std::array<CookieEntry, kTableEntries> cookies_;

  std::string inbox_url_, deleted_items_url_;  // "host/path", without the scheme
  Mode mode_ = kFolders;
  int new_count_ = 0;
  std::string new_list_;
  HttpMailRules rules_;
  std::string failure_reason_;
  bool stopped_ = false;
};

}  // namespace kitemail
