#include "junk/junk_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace kitemail {

std::string JunkLogTimeStamp(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d ", t.year % 100, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

void AppendJunkLog(const std::filesystem::path& app_folder, std::string_view line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);

  std::error_code ec;
  std::filesystem::create_directories(app_folder / "Conf", ec);
  const std::filesystem::path log = app_folder / kJunkLogPath;
  // Subjects and senders of the user's mail: readable by the user alone.
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;  // the line is lost; the verdict stands

  std::string bytes;
  bytes.reserve(line.size() + 8);
  for (char c : line) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0;
  ::close(fd);

  // The whole log becomes the backup at once; a failed rename leaves it to grow until the next
  // line tries again.
  if (sized && static_cast<std::uintmax_t>(st.st_size) > kJunkLogRotateBytes) {
    std::filesystem::rename(log, app_folder / kJunkLogBackupPath, ec);
  }
}

}  // namespace kitemail
