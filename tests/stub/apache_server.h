// A private Apache httpd on loopback, as an independent HTTP Digest and WebDAV peer: "/auth/"
// needs Digest (MD5, qop auth, rising nonce counts checked), "/dav/" is open WebDAV.
#pragma once

#include <filesystem>
#include <string>

#include "stub/temp_folder.h"

namespace kitemail::test {

class ApacheServer {
 public:
  ApacheServer(const std::string& user, const std::string& password, const std::string& realm);
  ~ApacheServer();

  static bool Available();
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // Files under the document root ("dav/inbox/msg1").
  std::filesystem::path Document(const std::string& relative) const;
  std::string ErrorLog() const;

 private:
  TempFolder folder_;
  int port_ = 0;
};

}  // namespace kitemail::test
