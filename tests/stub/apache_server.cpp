/*
 * Starts a throwaway Apache httpd for tests, built entirely inside a TempFolder. The constructor
 * writes a Digest password file and a config with "/auth/" under Digest and "/dav/" open. It then
 * runs apache2 with "-k start" and polls the port until a connection succeeds, throwing with the
 * error log if either step fails. The destructor stops the daemon through the pid file that the
 * config names.
 */
#include "stub/apache_server.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "mail/md5.h"
#include "platform/tcp_socket.h"
#include "stub/loopback_listener.h"
#include "stub/subprocess.h"

namespace kitemail::test {
namespace {

constexpr char kApache[] = "/usr/sbin/apache2";
constexpr char kModules[] = "/usr/lib/apache2/modules/";

// Changes ownership of root and everything beneath it; return values from chown are not checked.
void ChownTree(const std::filesystem::path& root, uid_t uid, gid_t gid) {
  ::chown(root.c_str(), uid, gid);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    ::chown(entry.path().c_str(), uid, gid);
  }
}

}  // namespace

// Tests can call this first and skip when the binary is missing or not executable.
bool ApacheServer::Available() {
  return ::access(kApache, X_OK) == 0;
}

ApacheServer::ApacheServer(const std::string& user, const std::string& password,
                           const std::string& realm) {
  const auto& dir = folder_.path();
  ::chmod(dir.c_str(), 0755);
  port_ = FreeLoopbackPort();
  for (const char* sub : {"htdocs/auth", "htdocs/dav/inbox", "htdocs/dav/deleted", "run", "lock"}) {
    std::filesystem::create_directories(dir / sub);
  }
  std::ofstream(dir / "mime.types") << "";
  // Each htdigest line is user:realm:MD5(user:realm:password), the format AuthUserFile expects for
  // Digest.
  std::ofstream(dir / "htdigest") << user << ":" << realm << ":"
                                  << Md5Hex(user + ":" + realm + ":" + password) << "\n";
  // If no www-data account exists, the User and Group lines are left out and the trees keep their
  // owner.
  const passwd* pw = ::getpwnam("www-data");
  if (pw != nullptr) {  // the server's processes write documents and the lock database
    ChownTree(dir / "htdocs", pw->pw_uid, pw->pw_gid);
    ChownTree(dir / "lock", pw->pw_uid, pw->pw_gid);
  }

  std::string conf;
  for (const char* module : {"mpm_event", "authn_core", "authz_core", "authz_user", "auth_digest",
                             "authn_file", "dav", "dav_fs", "alias", "mime"}) {
    conf += "LoadModule " + std::string(module) + "_module " + kModules + "mod_" + module + ".so\n";
  }
  const std::string d = dir.string();
  // The pid file path here is the one the destructor passes to StopDaemon. AuthDigestNcCheck makes
  // the server reject nonce counts that do not rise.
  conf += "Listen 127.0.0.1:" + std::to_string(port_) + "\nServerName 127.0.0.1\n" + "PidFile " +
          d + "/httpd.pid\nErrorLog " + d + "/error.log\nDefaultRuntimeDir " + d +
          "/run\nTypesConfig " + d + "/mime.types\nDocumentRoot " + d + "/htdocs\nDAVLockDB " + d +
          "/lock/davlock\n" + (pw != nullptr ? "User www-data\nGroup www-data\n" : "") +
          "<Directory " + d +
          "/htdocs>\n  Require all granted\n</Directory>\n"
          "<Location /auth/>\n  Dav On\n  AuthType Digest\n  AuthName \"" +
          realm +
          "\"\n"
          "  AuthDigestDomain /auth/\n  AuthDigestProvider file\n  AuthUserFile " +
          d +
          "/htdigest\n  AuthDigestNcCheck On\n  Require valid-user\n</Location>\n"
          "<Location /dav/>\n  Dav On\n</Location>\n";
  std::ofstream(dir / "httpd.conf") << conf;

  // With "-k start" the server runs in the background, so a zero result only means the launch
  // command succeeded.
  const std::string command = std::string(kApache) + " -f '" + d + "/httpd.conf' -k start";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("apache did not start\n" + ErrorLog());
  // Up to 100 connection attempts with a 50 ms pause between them. The constructor returns on the
  // first one that connects.
  for (int i = 0; i < 100; ++i) {
    TcpSocket probe(NetLimits{500, 500});
    if (probe.Connect("127.0.0.1", port_)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("apache does not listen\n" + ErrorLog());
}

ApacheServer::~ApacheServer() {
  StopDaemon((folder_.path() / "httpd.pid").string());
}

// Gives the on-disk path under htdocs, so tests can check or seed what the server stores.
std::filesystem::path ApacheServer::Document(const std::string& relative) const {
  return folder_.path() / "htdocs" / relative;
}

std::string ApacheServer::ErrorLog() const {
  return folder_.Read("error.log");
}

}  // namespace kitemail::test
