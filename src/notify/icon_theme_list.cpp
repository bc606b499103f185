/*
 * Lists the icon themes, nine built-in entries with fixed labels and resource names followed by
 * one entry per non-folder file of the user's icons folder, and maps the tray's icon indexes to
 * pictures of a theme's strip.
 */
#include "notify/icon_theme_list.h"

#include <system_error>

#include "app/tray_animation.h"
#include "platform/file_name_text.h"

namespace kitemail {

namespace fs = std::filesystem;

std::vector<IconThemeEntry> BuiltInIconThemes() {
  // The cat comes before the rabbit although their pictures were numbered the other way round.
  return {
      {"\x83\x73\x83\x52\x83\x89", "picola", {}},                            // ピコラ
      {"\x91\x83\x94\xA0\x82\xC6\x92\xB9", "nestbox", {}},                   // 巣箱と鳥
      {"\x8B\xB0\x97\xB3\x82\xC6\x82\xBD\x82\xDC\x82\xB2", "dinosaur", {}},  // 恐竜とたまご
      {"\x83\x65\x83\x66\x83\x42\x83\x78\x83\x41", "teddybear", {}},         // テディベア
      {"\x82\xCB\x82\xB1\x82\xBF\x82\xE1\x82\xF1", "cat", {}},               // ねこちゃん
      {"\x82\xA4\x82\xB3\x82\xAC", "rabbit", {}},                            // うさぎ
      {"\x83\x7C\x83\x58\x83\x67", "postbox", {}},                           // ポスト
      {"\x83\x81\x81\x5B\x83\x8B", "letter", {}},                            // メール
      {"\x83\x89\x83\x93\x83\x76", "lamp", {}},                              // ランプ
  };
}

std::string IconStripResource(int position, const IconThemeEntry& theme, int pixel_size) {
  // Example: position 3, resource name "teddybear", size 16 give
  // ":/icons/theme3_teddybear_16.png".
  return ":/icons/theme" + std::to_string(position) + "_" + theme.resource_name + "_" +
         std::to_string(pixel_size) + ".png";
}

std::vector<IconThemeEntry> IconThemeCandidates(const fs::path& icons_folder) {
  std::vector<IconThemeEntry> themes = BuiltInIconThemes();
  std::error_code ec;
  // A folder that cannot be opened sets ec at once and adds nothing; an error while moving on ends
  // the loop, keeping the files found so far.
  for (fs::directory_iterator it(icons_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // A directory_iterator does not go into sub-folders; an entry whose type cannot be read is not
    // a directory here and stays a candidate.
    if (it->is_directory(type_ec)) continue;
    // The label is the file name without its extension; the empty resource name marks a user
    // strip.
    themes.push_back({FileNameToCp932(it->path().stem().string()), {}, it->path()});
  }
  return themes;
}

int StripPictureOf(int icon) {
  // Example: kFirstFrameIcon + 2 is picture 4.
  if (icon >= kFirstFrameIcon && icon < kFirstFrameIcon + 4) return 2 + (icon - kFirstFrameIcon);
  if (icon == kIdleIcon) return 0;
  if (icon == kErrorIcon) return 1;
  return -1;
}

}  // namespace kitemail
