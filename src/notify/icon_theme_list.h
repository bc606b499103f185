// The icon themes the tray chooses from: nine built into the program, then the user's strips in
// the icons folder. The `Icon` option is a position in the list.
//
// Each theme has six pictures: four animation frames, idle and error (see tray_animation.h). A
// strip holds them side by side, 16 x 16 each, in the order idle, error, frame 0 to frame 3;
// magenta pixels are transparent.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kitemail {

struct IconThemeEntry {
  std::string label;  // code page 932
  // Built-in themes: the picture's resource base name ("picola", "nestbox", ...); empty for a
  // user strip.
  std::string resource_name;
  std::filesystem::path strip_file;  // user strips only
  bool built_in() const { return !resource_name.empty(); }
  friend bool operator==(const IconThemeEntry&, const IconThemeEntry&) = default;
};

constexpr int kBuiltInIconThemeCount = 9;

// The nine built-in themes in list order.
std::vector<IconThemeEntry> BuiltInIconThemes();

// The resource path of a built-in theme's strip at `pixel_size` (16 or 32):
// ":/icons/theme<position>_<name>_<size>.png".
std::string IconStripResource(int position, const IconThemeEntry& theme, int pixel_size);

// The built-in themes followed by one candidate per file of `icons_folder`, in the order the file
// system lists them; sub-folders are skipped with everything in them, a missing folder adds
// nothing. Whether a file is a picture is for the picture loader to say: the caller drops the
// candidates that do not load, keeping the order, and the positions of what remains are the
// `Icon` values.
std::vector<IconThemeEntry> IconThemeCandidates(const std::filesystem::path& icons_folder);

// The strip picture (0-5, from the left) that shows theme icon `icon`: frames 0-3 are pictures
// 2-5, idle (kIdleIcon) is picture 0, error (kErrorIcon) picture 1. -1 for any other index.
int StripPictureOf(int icon);

}  // namespace kitemail
