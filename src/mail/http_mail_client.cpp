/*
 * Speaks PROPFIND, GET and MOVE to an HTTPMail service, each on a fresh connection made by
 * Exchange. ParseResponseHeader files every reply's cookies, redirect and challenge before the
 * status is looked at, so a 302 or 401 readies the next attempt. DiscoverFolders repeats the root
 * PROPFIND until a 207 gives the folder URLs. ListInbox then lists the inbox, and
 * ParseMultistatus, steered by mode_, hands each entry to JudgeHttpMailMessage to fetch, judge and
 * perhaps move.
 */
#include "mail/http_mail_client.h"

#include <cerrno>
#include <cstdio>

#include "mail/digest_auth.h"
#include "mail/http_requests.h"
#include "mail/http_response.h"
#include "mail/httpmail_inbox_sweep.h"
#include "mail/httpmail_multistatus.h"
#include "mail/httpmail_service.h"
#include "mail/md5.h"
#include "mail/socket_transports.h"
#include "platform/host_port.h"
#include "text/cp932.h"

namespace kitemail {
namespace {

// At most this many requests to one place in a row, and this many in all, per discovery.
constexpr int kAttemptsPerPlace = 3;
constexpr int kRequestsPerDiscovery = 30;
// Keeps "no connection" apart from the -1 that ParseResponseHeader returns for a head without a
// status; NoteFailure words the two differently.
constexpr int kNoConnection = -2;

// Its length goes into the request head, so Propfind builds the body before the head.
std::string RootPropfindBody() {
  return std::string("<?xml version=\"1.0\"?>\r\n") + "<D:propfind xmlns:D=\"DAV:\" xmlns:h=\"" +
         kHttpMailSchemaNamespace +
         "\" xmlns:hm=\"urn:schemas:httpmail:\">\r\n"
         "\t<D:prop>\r\n"
         "\t\t<h:adbar/>\r\n"
         "\t\t<hm:inbox/>\r\n"
         "\t\t<hm:deleteditems/>\r\n"
         "\t\t<h:sig/>\r\n"
         "\t</D:prop>\r\n"
         "</D:propfind>";
}

std::string InboxPropfindBody() {
  return "<?xml version=\"1.0\"?>\r\n"
         "<D:propfind xmlns:D=\"DAV:\" xmlns:hm=\"urn:schemas:httpmail:\" "
         "xmlns:m=\"urn:schemas:mailheader:\">\r\n"
         "\t<D:prop>\r\n"
         "\t\t<D:isfolder/>\r\n"
         "\t\t<hm:read/>\r\n"
         "\t\t<m:hasattachment/>\r\n"
         "\t\t<m:to/>\r\n"
         "\t\t<m:from/>\r\n"
         "\t\t<D:getcontentlength/>\r\n"
         "\t</D:prop>\r\n"
         "</D:propfind>";
}

// "host/path" into its host (with any ":port") and its path (with the "/").
bool SplitPlace(std::string_view place, std::string& host, std::string& path) {
  // For "mail:8080/dav/" the host is "mail:8080" and the path "/dav/". Text without a slash gives
  // false and leaves both outputs unchanged.
  const std::size_t slash = place.find('/');
  if (slash == std::string_view::npos) return false;
  host = std::string(place.substr(0, slash));
  path = std::string(place.substr(slash));
  return true;
}

}  // namespace

HttpMailClient::HttpMailClient(const Clock& clock, NetLimits limits, FetchedMessageJudge* judge)
    : HttpMailClient(
          clock, [limits] { return MakeSocketTransport(false, limits); }, judge) {}

HttpMailClient::HttpMailClient(const Clock& clock, HttpConnector connect,
                               FetchedMessageJudge* judge)
    : clock_(clock), connect_(std::move(connect)), judge_(judge) {}

void HttpMailClient::SetPlace(std::string_view host, std::string_view path) {
  host_ = std::string(host);
  path_ = std::string(path);
}

void HttpMailClient::set_credentials(std::string_view user, std::string_view password) {
  user_ = std::string(user);
  password_ = std::string(password);
}

std::optional<HttpResponse> HttpMailClient::Exchange(std::string_view host,
                                                     std::string_view request,
                                                     std::unique_ptr<Transport>& connection) {
  // The transport is handed back before connecting, so the caller can read its failure cause even
  // when Connect fails.
  connection = connect_();
  const std::optional<HostPort> server = ParseHostPort(host, kHttpPort);
  // A host that ParseHostPort cannot read counts as no connection. Without a ":port", the HTTP
  // port is used.
  if (!server || !connection->Connect(server->host, server->port)) return std::nullopt;
  connection->Send(request);
  HttpResponse response = ReadHttpResponse(*connection);
  connection->Close();
  return response;
}

int HttpMailClient::ParseResponseHeader(std::string_view head) {
  // Reset first, so a reply without Content-Length does not keep the previous reply's length.
  content_length_ = 0;
  const HttpHead parsed = ParseHttpHead(head);
  // Nothing is taken from a head without a status.
  if (parsed.status < 0) return -1;
  for (const auto& [name, value] : parsed.headers) {
    // Header names are compared without regard to case, as HTTP defines them.
    if (EqualsNoCase(name, "Set-Cookie")) {
      StoreCookie(value);
    } else if (EqualsNoCase(name, "Location")) {
      // This moves host_ and path_ at once, so the next Propfind follows the redirect. A challenge
      // later in the same head then files its nonce under the new host.
      TakeOverLocation(value);
    } else if (EqualsNoCase(name, "Content-Length")) {
      content_length_ = parsed.content_length.value_or(0);
    } else if (EqualsNoCase(name, "WWW-Authenticate")) {
      // A later challenge overwrites what an earlier one set; a parameter it lacks stays.
      if (const std::optional<DigestChallenge> c = ParseDigestChallenge(value)) {
        if (c->realm) realm_ = *c->realm;
        if (c->algorithm) algorithm_ = *c->algorithm;
        if (c->qop) qop_ = *c->qop;
        if (c->opaque) opaque_ = *c->opaque;
        if (c->nonce) StoreNonce(*c->nonce);
      }
    }
  }
  return parsed.status;
}

void HttpMailClient::TakeOverLocation(std::string_view value) {
  std::string text;
  for (char c : Trim(value)) {
    if (c != '\r' && c != '\n') text.push_back(c);
  }
  const std::size_t slashes = text.find("//");
  // Only a value that starts with "/" and has no "//" is taken, and it keeps the current host. A
  // value that starts with "//" is ignored.
  if (slashes == std::string::npos || slashes == 0) {
    if (!text.empty() && text.front() == '/' && slashes != 0) path_ = text;  // same host
    return;
  }
  const std::size_t slash = text.find('/', slashes + 2);
  host_ = text.substr(slashes + 2,
                      slash == std::string::npos ? std::string::npos : slash - slashes - 2);
  path_ = slash == std::string::npos ? "/" : text.substr(slash);
}

void HttpMailClient::StoreCookie(std::string_view value) {
  value = TrimLeft(value);
  const std::size_t semicolon = value.find(';');
  // Only the first item is stored; a value without ";" or "=" is ignored.
  if (semicolon == std::string_view::npos) return;
  const std::string item(value.substr(0, semicolon));
  const std::size_t equals = item.find('=');
  if (equals == std::string::npos) return;
  // Stored items each start with a blank, so " SID=" cannot match inside "XSID=".
  const std::string key = " " + item.substr(0, equals + 1);

  // Offsets found in the upper-case copy are used on the original, keeping the domain's own letter
  // case.
  const std::string upper = UpperAscii(value);
  const std::size_t attribute = upper.find("DOMAIN=");
  if (attribute == std::string::npos) return;
  const std::size_t start = attribute + 7;
  const std::size_t end = value.find(';', start);
  if (end == std::string_view::npos) return;  // the domain must be followed by ";"
  const std::string domain(value.substr(start, end - start));
  // An empty domain would look like a free slot, so it is refused.
  if (domain.empty()) return;

  // The first free slot is claimed unless an earlier slot holds this domain. With all 64 slots
  // held by other domains, the cookie is dropped.
  for (CookieEntry& entry : cookies_) {
    if (entry.domain.empty()) entry.domain = domain;
    if (entry.domain != domain) continue;
    const std::size_t at = entry.cookies.find(key);
    if (at == std::string::npos) {
      if (!entry.cookies.empty()) entry.cookies += ";";
      entry.cookies += " " + item;
      return;
    }
    // The old item, without its leading blank, is replaced wherever it stands.
    std::size_t old_end = entry.cookies.find(';', at);
    if (old_end == std::string::npos) old_end = entry.cookies.size();
    // For " A=1; B=2" and a new "A=7", old_item is "A=1" and the result is " A=7; B=2".
    const std::string old_item = entry.cookies.substr(at + 1, old_end - at - 1);
    std::string replaced;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = entry.cookies.find(old_item, pos)) != std::string::npos;
         pos = hit + old_item.size()) {
      replaced.append(entry.cookies, pos, hit - pos);
      replaced += item;
    }
    replaced.append(entry.cookies, pos);
    entry.cookies = replaced;
    return;
  }
}

std::string HttpMailClient::FindCookies() const {
  for (const CookieEntry& entry : cookies_) {
    // Slots fill in order, so the first free one ends the search.
    if (entry.domain.empty()) break;
    // The domain need only occur in the host: ".mail.test" matches "in.mail.test".
    if (host_.find(entry.domain) != std::string::npos) return entry.cookies;
  }
  return {};
}

void HttpMailClient::StoreNonce(std::string_view nonce) {
  // A new nonce restarts the count at 1. With every slot held by another host, the nonce is
  // dropped.
  for (NonceEntry& entry : nonces_) {
    if (entry.host.empty() || entry.host == host_) {
      entry.host = host_;
      entry.nonce = std::string(nonce);
      entry.count = 1;
      return;
    }
  }
}

std::pair<std::string, int> HttpMailClient::FindNonce() const {
  for (const NonceEntry& entry : nonces_) {
    if (entry.host.empty()) break;
    if (entry.host == host_) return {entry.nonce, entry.count};
  }
  return {std::string(), 0};
}

void HttpMailClient::BumpNonceCount() {
  for (NonceEntry& entry : nonces_) {
    if (entry.host == host_) {
      ++entry.count;
      return;
    }
  }
}

std::string HttpMailClient::ComputeHa1() const {
  // Uses the cnonce_ of the last MakeAuthorization, which sets it before calling this.
  return kitemail::ComputeHa1(user_, realm_, password_, algorithm_, FindNonce().first, cnonce_);
}

std::string HttpMailClient::MakeAuthorization() {
  const auto [nonce, count] = FindNonce();
  // Without a nonce the request goes unauthenticated, and the server's 401 challenge supplies one
  // for the next attempt.
  if (nonce.empty()) return {};
  // The client nonce is the MD5 hex of the local date text, so it stays the same through a day.
  cnonce_ = Md5Hex(DigestDateText(clock_.Local()));
  const std::string uri = path_.substr(0, path_.find('?'));
  char nc[16];
  // Eight decimal digits: the service reads the count as a decimal number.
  std::snprintf(nc, sizeof nc, "%08d", count);

  const std::string ha1 = ComputeHa1();
  // The method is fixed, so the value fits only a PROPFIND request. The URI leaves out any query.
  const std::string ha2 = Md5Hex("PROPFIND:" + uri);
  std::string digest_input = ha1 + ":" + nonce + ":";
  // With a qop the response is MD5(HA1:nonce:nc:cnonce:qop:HA2); without one it is
  // MD5(HA1:nonce:HA2).
  if (!qop_.empty()) digest_input += std::string(nc) + ":" + cnonce_ + ":" + qop_ + ":";
  const std::string response = Md5Hex(digest_input + ha2);

  // Realm and qop are always written, even when empty.
  std::string value =
      "Digest username=\"" + user_ + "\", realm=\"" + realm_ + "\", qop=\"" + qop_ + "\", ";
  if (!algorithm_.empty()) value += "algorithm=\"" + algorithm_ + "\", ";
  value += "uri=\"" + uri + "\", nonce=\"" + nonce + "\", nc=\"" + nc + "\", cnonce=\"" + cnonce_ +
           "\", response=\"" + response + "\"";
  if (!opaque_.empty()) value += ", opaque=\"" + opaque_ + "\"";
  // Counted after building, so a nonce's first value carries nc "00000001" and the next one
  // "00000002".
  BumpNonceCount();
  return value;
}

// Why an exchange that ended in `status` (-1: no response, -2: no connection) failed.
void HttpMailClient::NoteFailure(int status, const Transport* connection) {
  // Every call resets the flag; a transport cancelled with ECANCELED marks the check as stopped.
  stopped_ = connection != nullptr && connection->last_error() == ECANCELED;
  if (status < 0) {
    const std::string reason = connection != nullptr ? connection->failure_reason() : "";
    failure_reason_ = !reason.empty()           ? reason
                      : status == kNoConnection ? "connection failed"
                                                : "server closed the connection";
  } else if (status == 401) {
    failure_reason_ = "login refused";
  } else {
    // For example, a 500 reply gives "server answered 500"; a 302 that discovery follows is
    // recorded like this too.
    failure_reason_ = "server answered " + std::to_string(status);
  }
}

int HttpMailClient::Propfind(bool root) {
  // Made first; it sets cnonce_ and uses up one count of the nonce, whether or not the exchange
  // works.
  const std::string authorization = MakeAuthorization();
  const std::string body = root ? RootPropfindBody() : InboxPropfindBody();
  const std::string cookies = FindCookies();
  const std::string request =
      (root ? MakeRootPropfindRequest(host_, path_, cookies, authorization, body.size())
            : MakeInboxPropfindRequest(host_, path_, cookies, authorization, body.size())) +
      body;
  std::unique_ptr<Transport> connection;
  const std::optional<HttpResponse> response = Exchange(host_, request, connection);
  if (!response) {
    NoteFailure(kNoConnection, connection.get());
    return kNoConnection;
  }
  // A 401 stores the server's new nonce here, which the next Propfind answers.
  const int status = ParseResponseHeader(response->head_text);
  if (status == 207) {
    ParseMultistatus(response->body);
  } else {
    NoteFailure(status, connection.get());
  }
  return status;
}

int HttpMailClient::DiscoverFolders(std::string_view user, std::string_view password,
                                    std::string_view server) {
  // The credentials of every check are used, so that a changed password takes effect at once;
  // the folders are asked once per client.
  set_credentials(user, password);
  stopped_ = false;
  // Once the inbox is known, later checks only refresh the credentials.
  if (!inbox_url_.empty()) return 0;
  if (!SplitPlace(server, host_, path_)) {
    failure_reason_ = "server address unusable";
    return -1;
  }
  mode_ = kFolders;
  // Starting at 302 makes the first request and starts the attempt count at 0.
  int status = 302;
  int attempts = 0;
  int sent = 0;
  // Any other status, including -1 and -2, ends the loop. For example, 302, 401, 401, 401 makes
  // four requests and returns -1.
  while (status == 302 || status == 401) {
    if (status == 302) {
      attempts = 0;  // a new place: three attempts again
    } else if (attempts == kAttemptsPerPlace) {
      break;
    }
    if (sent == kRequestsPerDiscovery) break;
    ++attempts;
    ++sent;
    status = Propfind(true);
  }
  return status == 207 ? 0 : -1;
}

std::string HttpMailClient::ListInbox(const HttpMailRules& rules) {
  stopped_ = false;
  if (inbox_url_.empty()) {
    failure_reason_ = "no inbox folder";
    return kHttpMailErrorText;
  }
  rules_ = rules;
  // The inbox place replaces whatever host_ and path_ an earlier redirect left.
  if (!SplitPlace(inbox_url_, host_, path_)) {
    failure_reason_ = "inbox address unusable";
    return kHttpMailErrorText;
  }
  mode_ = kListing;
  int status = Propfind(false);
  // A nonce that expired since the last check: answer the new challenge at once.
  if (status == 401) status = Propfind(false);
  return status == 207 ? new_list_ : kHttpMailErrorText;
}

void HttpMailClient::ParseMultistatus(std::string_view body) {
  if (mode_ == kFolders) {
    const FolderUrls folders = ParseFolderUrls(body);
    // A 207 without an inbox leaves inbox_url_ empty. DiscoverFolders still returns 0, ListInbox
    // then fails with "no inbox folder", and the next check discovers again.
    if (!folders.inbox) return;
    inbox_url_ = *folders.inbox;
    if (folders.deleted_items) deleted_items_url_ = *folders.deleted_items;
    return;
  }
  // Each listed URL goes to JudgeHttpMailMessage. This sweep's count and list replace the last
  // sweep's.
  InboxCount inbox = SweepInbox(ParseInboxListing(body),
                                [this](std::string_view url) { return JudgeHttpMailMessage(url); });
  new_count_ = inbox.count;
  new_list_ = std::move(inbox.urls);
}

int HttpMailClient::JudgeHttpMailMessage(std::string_view url) {
  // Without a deleted-items folder there is nowhere to move junk, so nothing is judged.
  if (deleted_items_url_.empty() || judge_ == nullptr) return -1;
  const std::size_t last_slash = url.rfind('/');
  if (last_slash == std::string_view::npos) return -1;
  const std::string_view name = url.substr(last_slash + 1);
  // WebDAV wants an absolute URI here; servers refuse a bare "host/path". A collection URL
  // usually ends in "/": the name follows exactly one slash, as a server may not merge two.
  std::string_view folder = deleted_items_url_;
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  const std::string destination = "http://" + std::string(folder) + "/" + std::string(name);

  const std::size_t slashes = url.find("//");
  if (slashes == std::string_view::npos) return -1;
  const std::string_view after = url.substr(slashes + 2);
  const std::size_t slash = after.find('/');
  // The URL needs a "//" and a non-empty host before its path.
  if (slash == std::string_view::npos || slash == 0) return -1;
  const std::string message_host(after.substr(0, slash));
  const std::string message_path(after.substr(slash));

  std::unique_ptr<Transport> connection;
  const std::optional<HttpResponse> fetched =
      Exchange(host_, MakeGetRequest(message_host, message_path, FindCookies()), connection);
  // An error page is not the message: judged, it would likely be called junk and the real
  // message moved away.
  if (!fetched || fetched->head.status < 200 || fetched->head.status > 299) return -1;
  if (!judge_->JudgeFetchedMessage(fetched->head_text + fetched->body, rules_)) return 0;
  if (rules_.log_only) return 0;  // logged by the judge; stays and counts as unread

  // Whether the move worked is not looked at: the message is judged again at the next check.
  Exchange(host_, MakeMoveRequest(message_host, message_path, FindCookies(), destination),
           connection);
  // 1 means junk even if the move failed.
  return 1;
}

}  // namespace kitemail
