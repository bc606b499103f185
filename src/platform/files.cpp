/*
 * Reads files whole and replaces them through a temporary sibling and a rename. ReadWholeFile
 * tells a missing file from an unreadable one; WriteFileAtomically writes, flushes and renames,
 * then syncs the folder so that the rename itself survives a crash.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kitemail {

FileContent ReadWholeFile(const std::filesystem::path& path) {
  FileContent content;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR, a file standing where a folder is expected in the path, also counts as missing.
    content.status =
        errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kError;
    return content;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // Bytes already read are dropped, so an error never comes with partial content.
      content.bytes.clear();
      content.status = ReadStatus::kError;  // a directory, or a failing disk
      return content;
    }
    if (n == 0) break;
    content.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  content.status = ReadStatus::kOk;
  return content;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes a rename in `folder` durable; a failure here does not undo the rename.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  const std::filesystem::path folder = path.parent_path();
  // The hidden name sits in the same folder so that the rename stays on one file system:
  // "/a/b.ini" gives "/a/.b.ini.XXXXXX", the X's filled in by mkstemp.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());  // created 0600
  if (fd < 0) return false;

  // fchmod is not filtered by the umask, so the file ends up with exactly `mode`.
  const bool written =
      ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  // On any failure the temporary file is removed and the old file is left untouched.
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace kitemail
