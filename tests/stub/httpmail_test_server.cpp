/*
 * Plays an HTTPMail service on a loopback listener, with one background thread taking one
 * connection at a time. Handle reads a request, and Answer replies under mutex_, keeping every
 * request, moved id and detected error for the test. A session goes: PROPFIND on the service path
 * (optionally after one 302), Digest challenge and retry, inbox listing, GET of each message, then
 * MOVE to the deleted folder. The nonce, nonce count, redirect flag and cookie flag carry over
 * between connections.
 */
#include "stub/httpmail_test_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "mail/md5.h"

namespace kitemail::test {
namespace {

constexpr char kServicePath[] = "/svcs/hotmail/httpmail.asp";
constexpr char kMovedServicePath[] = "/moved/httpmail.asp";
constexpr char kCookie[] = "MSPAuth=t0k3n";

// The header is searched after a CR LF, so the request line never matches and names are
// case-sensitive. The value starts four characters past the match (CR LF, colon, space). For
// "...\r\nDepth: 1,noroot\r\n" it returns "1,noroot". The head must end with CR LF, or the last
// value runs to its end.
std::string HeaderValue(const std::string& head, const std::string& name) {
  const std::size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

// The name="value" (or name=value) pairs of a Digest Authorization value.
std::map<std::string, std::string> DigestParameters(const std::string& value) {
  std::map<std::string, std::string> out;
  // Skips the scheme word before the first space; a value with no space gives an empty map. For
  // example, Digest username="taro", nc=1 yields username → taro and nc → 1, and a repeated name
  // keeps its last value.
  std::size_t pos = value.find(' ');
  while (pos != std::string::npos && pos < value.size()) {
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == ',')) ++pos;
    const std::size_t equals = value.find('=', pos);
    if (equals == std::string::npos) break;
    const std::string name = value.substr(pos, equals - pos);
    std::string parameter;
    if (equals + 1 < value.size() && value[equals + 1] == '"') {
      const std::size_t close = value.find('"', equals + 2);
      parameter = value.substr(equals + 2, close - equals - 2);
      pos = close == std::string::npos ? close : close + 1;
    } else {
      const std::size_t end = value.find(',', equals + 1);
      parameter = value.substr(equals + 1, end == std::string::npos ? end : end - equals - 1);
      pos = end;
    }
    out[name] = parameter;
  }
  return out;
}

std::string Reply(int status, const std::string& reason, const std::string& headers,
                  const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

// thread_ is the last member, so Serve starts only after the options, listener and first nonce
// exist.
HttpMailTestServer::HttpMailTestServer(HttpMailServerOptions options)
    : options_(std::move(options)), nonce_("n0nce-1"), thread_([this] { Serve(); }) {}

HttpMailTestServer::~HttpMailTestServer() {
  stop_ = true;
  thread_.join();
}

std::string HttpMailTestServer::ServerText() const {
  return host() + kServicePath;
}

void HttpMailTestServer::ExpireNonce() {
  std::lock_guard lock(mutex_);
  // Numbering continues from the constructor's nonce, so the first call gives suffix 2 and the
  // next gives 3. last_nc_ restarts at zero because nonce counts belong to one nonce.
  nonce_ = "n0nce-" + std::to_string(++nonce_serial_ + 1);
  last_nc_ = 0;
}

void HttpMailTestServer::SetInbox(std::vector<TestMessage> inbox) {
  std::lock_guard lock(mutex_);
  options_.inbox = std::move(inbox);
}

void HttpMailTestServer::SetPassword(std::string password) {
  std::lock_guard lock(mutex_);
  options_.password = std::move(password);
}

std::vector<HttpMailTestServer::Request> HttpMailTestServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> HttpMailTestServer::moved() {
  std::lock_guard lock(mutex_);
  return moved_;
}

std::vector<std::string> HttpMailTestServer::errors() {
  std::lock_guard lock(mutex_);
  return errors_;
}

void HttpMailTestServer::Serve() {
  while (!stop_) {
    const int fd = listener_.Accept(50);
    if (fd >= 0) Handle(fd);
  }
}

void HttpMailTestServer::Handle(int fd) {
  std::string data;
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  std::size_t length = 0;
  // Reads until the head and Content-Length bytes of body are in. Each wait lasts at most three
  // seconds, and a timeout or closed socket ends the read early; without a complete head the
  // socket is closed unanswered.
  while (head_end == std::string::npos || data.size() < head_end + 4 + length) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
      const std::string value = HeaderValue(data.substr(0, head_end + 2), "Content-Length");
      length = value.empty() ? 0 : std::stoul(value);
    }
  }
  if (head_end != std::string::npos) {
    Request request;
    request.head = data.substr(0, head_end + 2);
    const std::size_t space = request.head.find(' ');
    request.method = request.head.substr(0, space);
    // Method and path are the first two space-separated words of the request line; the path keeps
    // any query string.
    request.path = request.head.substr(space + 1, request.head.find(' ', space + 1) - space - 1);
    const std::string reply = Answer(request, data.substr(head_end + 4));
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    // Like a server that honours keep-alive: hold the connection until the client closes it.
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 2000);
  }
  ::close(fd);
}

std::string HttpMailTestServer::Challenge(bool stale) {
  const std::string algorithm =
      options_.quote_algorithm ? "\"" + options_.algorithm + "\"" : options_.algorithm;
  // stale=true is added only when the request carried a nonce other than the current one.
  return "WWW-Authenticate: Digest realm=\"" + options_.realm + "\", qop=\"" + options_.qop +
         "\", nonce=\"" + nonce_ + "\", opaque=\"" + options_.opaque +
         "\", algorithm=" + algorithm + (stale ? ", stale=true" : "") + "\r\n";
}

// Runs with mutex_ held by Answer. A missing Authorization header returns false with why left
// empty, which produces a plain challenge. The nonce is checked before anything else, so an
// expired nonce gets a stale challenge. The uri parameter must equal the path without its query
// string. A nonce count that did not rise is only logged, and the check goes on.
bool HttpMailTestServer::Authorized(const Request& request, std::string& why) {
  const std::string value = HeaderValue(request.head, "Authorization");
  if (value.empty()) return false;
  std::map<std::string, std::string> p = DigestParameters(value);
  if (p["nonce"] != nonce_) {
    why = "stale";
    return false;
  }
  const std::string uri = request.path.substr(0, request.path.find('?'));
  if (p["username"] != options_.user || p["realm"] != options_.realm || p["uri"] != uri ||
      p["opaque"] != options_.opaque || p["qop"] != options_.qop) {
    errors_.push_back("wrong parameters in " + value);
    return false;
  }
  const long nc = std::stol(p["nc"]);  // decimal, as the client writes it
  if (nc <= last_nc_) errors_.push_back("nc did not rise: " + p["nc"]);
  last_nc_ = nc;

  // The server's own digest, computed from the RFC's formulas.
  std::string ha1 = Md5Hex(options_.user + ":" + options_.realm + ":" + options_.password);
  std::string lower = options_.algorithm;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The comparison is on lower case, so both spellings of md5-sess take this branch. Here HA1 is
  // the MD5 of the 16 raw bytes of MD5(user:realm:password) followed by ":nonce:cnonce". The hex
  // digest is turned back into those bytes two digits at a time.
  if (lower == "md5-sess") {
    Md5Context context;
    Md5Init(context);
    const std::string raw = Md5Hex(options_.user + ":" + options_.realm + ":" + options_.password);
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
      bytes[i] = static_cast<unsigned char>(std::stoi(raw.substr(2 * i, 2), nullptr, 16));
    Md5Update(context, bytes, 16);
    Md5Update(context, ":" + nonce_ + ":" + p["cnonce"]);
    ha1 = Md5ToHex(Md5Final(context));
  }
  const std::string ha2 = Md5Hex(request.method + ":" + uri);
  // response = MD5(HA1:nonce:nc:cnonce:qop:HA2) with HA2 = MD5(method:uri), using nc and cnonce
  // exactly as the client sent them.
  const std::string expected =
      Md5Hex(ha1 + ":" + nonce_ + ":" + p["nc"] + ":" + p["cnonce"] + ":" + p["qop"] + ":" + ha2);
  if (p["response"] != expected) {
    why = "wrong response digest";
    return false;
  }
  return true;
}

// One D:response per inbox message, giving its href under /mail/inbox/, the read flag as 1 or 0,
// and the content length in bytes.
std::string HttpMailTestServer::Listing() {
  std::string body =
      "<?xml version=\"1.0\"?>\r\n<D:multistatus xmlns:D=\"DAV:\" "
      "xmlns:hm=\"urn:schemas:httpmail:\">\r\n";
  for (const TestMessage& m : options_.inbox) {
    body += "<D:response><D:href>http://" + host() + "/mail/inbox/" + m.id +
            "</D:href><D:propstat><D:prop><D:isfolder>0</D:isfolder><hm:read>" +
            (m.read ? "1" : "0") + "</hm:read><D:getcontentlength>" +
            std::to_string(m.content.size()) +
            "</D:getcontentlength></D:prop></D:propstat></D:response>\r\n";
  }
  return body + "</D:multistatus>";
}

std::string HttpMailTestServer::Answer(const Request& request, const std::string& body) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
  // A substring match of the cookie constant, so other cookies may stand beside it in the header.
  const bool has_cookie = HeaderValue(request.head, "Cookie").find(kCookie) != std::string::npos;

  if (request.method == "PROPFIND") {
    const bool root = request.path == kServicePath || request.path == kMovedServicePath;
    // Only the first PROPFIND to a root path is redirected; later ones, including the one at the
    // moved path, go on to authentication.
    if (root && options_.redirect_first && !redirected_) {
      redirected_ = true;
      return Reply(302, "Found", "Location: http://" + host() + kMovedServicePath + "\r\n", "");
    }
    std::string why;
    if (!Authorized(request, why)) {
      return Reply(401, "Unauthorized", Challenge(why == "stale"), "");
    }
    if (root) {
      if (body.find("<hm:inbox/>") == std::string::npos) errors_.push_back("no inbox property");
      // From now on the inbox listing expects the cookie back; GET expects it in any case.
      cookie_set_ = true;
      return Reply(207, "Multi-Status",
                   std::string("Set-Cookie: ") + kCookie + "; domain=127.0.0.1; path=/\r\n",
                   "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
                   "xmlns:hm=\"urn:schemas:httpmail:\"><D:response><D:propstat><D:prop>"
                   "<hm:inbox>http://" +
                       host() +
                       "/mail/inbox</hm:inbox>"
                       "<hm:deleteditems>http://" +
                       host() +
                       (options_.deleted_items_slash ? "/mail/deleted/" : "/mail/deleted") +
                       "</hm:deleteditems>"
                       "</D:prop></D:propstat></D:response></D:multistatus>");
    }
    // The listing is authenticated like the root and must ask for Depth "1,noroot".
    if (request.path == "/mail/inbox") {
      if (HeaderValue(request.head, "Depth") != "1,noroot") errors_.push_back("listing depth");
      if (cookie_set_ && !has_cookie) errors_.push_back("listing without the cookie");
      return Reply(207, "Multi-Status", "", Listing());
    }
    return Reply(404, "Not Found", "", "");
  }

  const std::string prefix = "/mail/inbox/";
  const std::string id =
      request.path.rfind(prefix, 0) == 0 ? request.path.substr(prefix.size()) : "";
  auto message = std::find_if(options_.inbox.begin(), options_.inbox.end(),
                              [&](const TestMessage& m) { return m.id == id; });
  // GET and MOVE skip the Digest check; GET only notes a missing cookie.
  if (request.method == "GET") {
    if (!has_cookie) errors_.push_back("GET without the cookie");
    if (message == options_.inbox.end()) return Reply(404, "Not Found", "", "<html>gone</html>");
    if (message->get_status != 200) {
      return Reply(message->get_status, "Error", "Content-Type: text/html\r\n",
                   "<html><body>Service unavailable</body></html>");
    }
    return Reply(200, "OK", "Content-Type: message/rfc822\r\n", message->content);
  }
  if (request.method == "MOVE") {
    const std::string destination = HeaderValue(request.head, "Destination");
    // Compared with the single-slash form whatever deleted_items_slash says.
    if (destination != "http://" + host() + "/mail/deleted/" + id) {
      errors_.push_back("MOVE destination " + destination);
      return Reply(400, "Bad Request", "", "");
    }
    if (message == options_.inbox.end()) return Reply(404, "Not Found", "", "");
    moved_.push_back(id);
    // The message leaves later listings, so a second MOVE of the same id gets 404.
    options_.inbox.erase(message);
    return Reply(201, "Created", "", "");
  }
  return Reply(405, "Method Not Allowed", "", "");
}

}  // namespace kitemail::test
