// The tray's icon themes as pictures: the nine built-in strips from the program's resources (16
// and 32 pixel versions, so that a high-DPI tray takes the sharper one) and the user's strips in
// the icons folder (BMP or PNG, 16 pixels, magenta transparent). Which files are candidates and
// in what order is the core's icon theme list; this only loads and cuts the pictures.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace kitemail {

struct IconTheme {
  QString label;
  // By theme icon index: frames 0-3, idle 4, error 5. A strip too narrow for a picture leaves
  // that icon null.
  std::array<QIcon, 6> icons;
};

// Pixels of this colour in a user strip are transparent.
constexpr QRgb kStripTransparent = 0xFFFF00FF;

// Cuts a strip of six square pictures (height x height each, side by side) into a theme's
// icons, in the order idle, error, frame 0 to frame 3. Each picture is added to the icon at its
// own size, so `icons` may collect several sizes.
void AddStripPictures(const QImage& strip, std::array<QIcon, 6>& icons);

// `strip` with every magenta pixel made fully transparent.
QImage WithMagentaTransparent(const QImage& strip);

// The user strip at `file`, or nullopt when it is not a picture.
std::optional<IconTheme> LoadUserStrip(const std::filesystem::path& file, const QString& label);

class IconThemes {
 public:
  // The built-in themes, then the user strips of `icons_folder` that load as pictures.
  static IconThemes Load(const std::filesystem::path& icons_folder);

  int size() const { return static_cast<int>(themes_.size()); }
  const IconTheme& at(int position) const { return themes_.at(static_cast<std::size_t>(position)); }
  // Icon `index` of the theme at `position`; a position outside the list takes the first theme.
  QIcon Icon(int position, int index) const;
  QStringList labels() const;

 private:
  std::vector<IconTheme> themes_;
};

// The program's own icon in all its sizes.
QIcon ProgramIcon();

}  // namespace kitemail
