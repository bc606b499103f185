// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kitemail {

enum class ReadStatus { kOk, kMissing, kError };

struct FileContent {
  ReadStatus status = ReadStatus::kMissing;
  std::string bytes;
};

FileContent ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a crash or a full disk at any moment leaves either the
// old file or the new one whole: the bytes go to a temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the old one. The file is created with
// `mode` (owner-only by default). Returns false and leaves the old file as it was on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         unsigned mode = 0600);

}  // namespace kitemail
