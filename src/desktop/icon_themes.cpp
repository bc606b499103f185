/*
 * Turns icon strips into the tray's themes: built-in strips from the program's resources and user
 * strips from the icons folder, each cut into six square pictures. Load takes the candidates in
 * the order the core list gives. A built-in entry reads a 16 and a 32 pixel resource into the same
 * icons. A user file is read by its content and has its magenta made transparent, and it is
 * dropped when it does not read as a picture. Icon uses the first theme for an unknown position
 * and returns an empty icon for an unknown index.
 */
#include "desktop/icon_themes.h"

#include <QImageReader>
#include <QPixmap>

#include "app/tray_animation.h"
#include "desktop/qt_text.h"
#include "notify/icon_theme_list.h"

namespace kitemail {

namespace {

constexpr int kStripPictures = 6;

QImage LoadResourceImage(const std::string& resource) {
  return QImage(QString::fromStdString(resource));
}

}  // namespace

// The side of each picture is the strip's height, and the picture for an index, as StripPictureOf
// gives it, starts at picture times side. A 16 pixel high strip 64 wide yields pictures 0 to 3;
// pictures 4 and 5 are skipped, and their icons keep whatever they held.
void AddStripPictures(const QImage& strip, std::array<QIcon, 6>& icons) {
  const int side = strip.height();
  if (side <= 0) return;
  for (int index = 0; index < kStripPictures; ++index) {
    const int picture = StripPictureOf(index);
    if ((picture + 1) * side > strip.width()) continue;  // the strip ends before this picture
    icons[static_cast<std::size_t>(index)].addPixmap(
        QPixmap::fromImage(strip.copy(picture * side, 0, side, side)));
  }
}

// Converting to ARGB32 first makes every pixel a QRgb with alpha, so only opaque magenta matches,
// whatever the file's own format.
QImage WithMagentaTransparent(const QImage& strip) {
  QImage image = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == kStripTransparent) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

std::optional<IconTheme> LoadUserStrip(const std::filesystem::path& file, const QString& label) {
  // The format is taken from the content, so a picture with a misleading extension still loads
  // and a text file named .bmp does not.
  QImageReader reader(QString::fromStdString(file.string()));
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  IconTheme theme{label, {}};
  AddStripPictures(WithMagentaTransparent(image), theme.icons);
  return theme;
}

IconThemes IconThemes::Load(const std::filesystem::path& icons_folder) {
  IconThemes themes;
  const std::vector<IconThemeEntry> candidates = IconThemeCandidates(icons_folder);
  for (std::size_t position = 0; position < candidates.size(); ++position) {
    const IconThemeEntry& entry = candidates[position];
    const QString label = FromCp932(entry.label);
    if (!entry.built_in()) {
      if (auto theme = LoadUserStrip(entry.strip_file, label)) themes.themes_.push_back(*theme);
      continue;
    }
    IconTheme theme{label, {}};
    // A resource that fails to load gives a null image of height 0, which AddStripPictures
    // ignores, so the other size still fills the icons.
    for (int size : {16, 32}) {
      AddStripPictures(
          LoadResourceImage(IconStripResource(static_cast<int>(position), entry, size)),
          theme.icons);
    }
    // The first theme shows the program icon itself when there is no mail.
    if (position == 0) theme.icons[kIdleIcon] = ProgramIcon();
    themes.themes_.push_back(theme);
  }
  return themes;
}

QIcon IconThemes::Icon(int position, int index) const {
  if (themes_.empty() || index < 0 || index >= kStripPictures) return {};
  if (position < 0 || position >= size()) position = 0;
  return at(position).icons[static_cast<std::size_t>(index)];
}

QStringList IconThemes::labels() const {
  QStringList labels;
  for (const IconTheme& theme : themes_) labels << theme.label;
  return labels;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/app/kitemail-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace kitemail
