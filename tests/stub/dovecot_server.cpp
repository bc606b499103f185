/*
 * Starts a private Dovecot daemon for one test. The constructor picks two loopback ports and
 * writes a passwd file, one Maildir per user and a dovecot.conf into the temporary folder. It then
 * runs the daemon and waits until plain POP3 accepts connections. While the daemon runs, Deliver
 * and DeliverMany drop messages straight into a user's Maildir and MessageCount reads the count
 * back. The destructor stops the daemon through the pid file in the configured base directory.
 */
#include "stub/dovecot_server.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "platform/tcp_socket.h"
#include "stub/loopback_listener.h"
#include "stub/subprocess.h"

namespace kitemail::test {
namespace {

constexpr char kDovecot[] = "/usr/sbin/dovecot";

// Dovecot refuses to run mail processes as root: mail belongs to the system's "mail" user.
struct MailOwner {
  uid_t uid;
  gid_t gid;
};

MailOwner Owner() {
  const passwd* pw = ::getpwnam("mail");
  if (pw == nullptr) throw std::runtime_error("no 'mail' user on this machine");
  return {pw->pw_uid, pw->pw_gid};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void ChownTree(const std::filesystem::path& root, MailOwner owner) {
  ::chown(root.c_str(), owner.uid, owner.gid);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    ::chown(entry.path().c_str(), owner.uid, owner.gid);
  }
}

bool Listening(int port) {
  TcpSocket socket(NetLimits{500, 500});
  return socket.Connect("127.0.0.1", port);
}

}  // namespace

bool DovecotServer::Available() {
  return ::access(kDovecot, X_OK) == 0;
}

DovecotServer::DovecotServer(std::vector<MailUser> users, const IssuedCert* tls) {
  const auto& dir = folder_.path();
  ::chmod(dir.c_str(), 0755);  // the mail processes must reach their Maildirs
  pop3_port_ = FreeLoopbackPort();
  pop3s_port_ = FreeLoopbackPort();
  const MailOwner owner = Owner();

  std::string passwd;
  for (const MailUser& user : users) {
    // Each passwd-file line is the name, the password in the PLAIN scheme and six empty fields.
    passwd += user.name + ":{PLAIN}" + user.password + "::::::\n";
    for (const char* sub : {"cur", "new", "tmp"}) {
      std::filesystem::create_directories(Maildir(user.name) / sub);
    }
  }
  WriteFile(dir / "passwd", passwd);
  // The Maildirs were created by the test process; giving them to the mail user lets the mail
  // processes read, move and delete the files.
  ChownTree(dir / "mail", owner);

  // Counts the servers made in this process, so together with the pid each instance_name differs,
  // even while several servers run at once.
  static int instances = 0;
  std::string conf =
      "protocols = pop3\n"
      "listen = 127.0.0.1\n"
      "base_dir = " +
      (dir / "run").string() +
      "\n"
      "state_dir = " +
      (dir / "state").string() +
      "\n"
      "instance_name = kitemail-test-" +
      std::to_string(::getpid()) + "-" + std::to_string(++instances) +
      "\n"
      "log_path = " +
      (dir / "dovecot.log").string() +
      "\n"
      "info_log_path = " +
      (dir / "dovecot.log").string() +
      "\n"
      "disable_plaintext_auth = no\n"
      "auth_mechanisms = plain apop\n"
      "auth_failure_delay = 0\n"
      // Failed logins in one test must not slow down the next ones.
      "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n"
      "first_valid_uid = " +
      std::to_string(owner.uid) +
      "\n"
      "first_valid_gid = " +
      std::to_string(owner.gid) +
      "\n"
      "mail_location = maildir:" +
      (dir / "mail").string() +
      "/%u\n"
      "pop3_uidl_format = %08Xu%08Xv\n"
      "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " +
      (dir / "passwd").string() +
      "\n}\n"
      "userdb {\n  driver = static\n  args = uid=" +
      std::to_string(owner.uid) + " gid=" + std::to_string(owner.gid) +
      " home=" + (dir / "mail").string() +
      "/%u\n}\n"
      "service pop3-login {\n"
      "  inet_listener pop3 {\n    port = " +
      std::to_string(pop3_port_) + "\n  }\n";
  // The pop3-login service block is still open here: the TLS branch adds the pop3s listener and
  // closes it, and the other branch just closes it and turns SSL off.
  if (tls != nullptr) {
    conf += "  inet_listener pop3s {\n    port = " + std::to_string(pop3s_port_) +
            "\n    ssl = yes\n  }\n}\n"
            "ssl = yes\nssl_cert = <" +
            tls->cert.string() + "\nssl_key = <" + tls->key.string() + "\n";
  } else {
    conf += "}\nssl = no\n";
  }
  WriteFile(dir / "dovecot.conf", conf);

  const std::string command =
      std::string(kDovecot) + " -c '" + (dir / "dovecot.conf").string() + "'";
  // A zero status does not mean the listener is up yet, so the loop below probes the port.
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("dovecot did not start:\n" + Log());
  }
  // Up to 100 probes 50 ms apart, about five seconds plus connect time, before the final check
  // throws with the log.
  for (int i = 0; i < 100 && !Listening(pop3_port_); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!Listening(pop3_port_)) throw std::runtime_error("dovecot does not listen:\n" + Log());
}

// The daemon keeps master.pid in base_dir, which the configuration put under run in the temporary
// folder.
DovecotServer::~DovecotServer() {
  StopDaemon((folder_.path() / "run" / "master.pid").string());
}

std::filesystem::path DovecotServer::Maildir(const std::string& user) const {
  return folder_.path() / "mail" / user;
}

// Writes into tmp and then renames into new, the Maildir delivery order, so the daemon never lists
// a half-written file. The name carries delivered_, the pid and the size after S=, so each
// delivery in this process gets a distinct name.
void DovecotServer::Deliver(const std::string& user, const std::string& message) {
  const MailOwner owner = Owner();
  const std::string name = std::to_string(1700000000 + delivered_) + ".M" +
                           std::to_string(delivered_) + "P" + std::to_string(::getpid()) +
                           ".kitemail,S=" + std::to_string(message.size());
  ++delivered_;
  const auto temp = Maildir(user) / "tmp" / name;
  WriteFile(temp, message);
  ::chown(temp.c_str(), owner.uid, owner.gid);
  std::filesystem::rename(temp, Maildir(user) / "new" / name);
}

void DovecotServer::DeliverMany(const std::string& user, int count) {
  for (int i = 0; i < count; ++i) {
    Deliver(user,
            "From: bulk@example.jp\r\nSubject: message " + std::to_string(i) + "\r\n\r\nbody\r\n");
  }
}

// Counts the files in both cur and new, which covers mail the server has already seen and mail it
// has not; tmp is left out.
int DovecotServer::MessageCount(const std::string& user) const {
  int count = 0;
  for (const char* sub : {"cur", "new"}) {
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(Maildir(user) / sub)) {
      ++count;
    }
  }
  return count;
}

std::string DovecotServer::Log() const {
  return folder_.Read("dovecot.log");
}

}  // namespace kitemail::test
