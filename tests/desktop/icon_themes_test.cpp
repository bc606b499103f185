// The icon themes as pictures: the nine built-in strips in both sizes, and the user's strips
// from the icons folder.
#include "desktop/icon_themes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "notify/icon_theme_list.h"
#include "stub/temp_folder.h"

namespace kitemail {
namespace {

namespace fs = std::filesystem;

const char* const kBuiltInLabels[] = {
    "\xE3\x83\x94\xE3\x82\xB3\xE3\x83\xA9",                                      // ピコラ
    "\xE5\xB7\xA3\xE7\xAE\xB1\xE3\x81\xA8\xE9\xB3\xA5",                          // 巣箱と鳥
    "\xE6\x81\x90\xE7\xAB\x9C\xE3\x81\xA8\xE3\x81\x9F\xE3\x81\xBE\xE3\x81\x94",  // 恐竜とたまご
    "\xE3\x83\x86\xE3\x83\x87\xE3\x82\xA3\xE3\x83\x99\xE3\x82\xA2",              // テディベア
    "\xE3\x81\xAD\xE3\x81\x93\xE3\x81\xA1\xE3\x82\x83\xE3\x82\x93",              // ねこちゃん
    "\xE3\x81\x86\xE3\x81\x95\xE3\x81\x8E",                                      // うさぎ
    "\xE3\x83\x9D\xE3\x82\xB9\xE3\x83\x88",                                      // ポスト
    "\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB",                                      // メール
    "\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x97",                                      // ランプ
};

// A strip of `pictures` 16 x 16 pictures, picture p filled with grey level 20 * (p + 1), with a
// magenta pixel at the top left of each.
QImage TestStrip(int pictures) {
  QImage strip(16 * pictures, 16, QImage::Format_RGB32);
  for (int p = 0; p < pictures; ++p) {
    const int level = 20 * (p + 1);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) strip.setPixel(16 * p + x, y, qRgb(level, level, level));
    }
    strip.setPixel(16 * p, 0, kStripTransparent);
  }
  return strip;
}

QImage Picture(const QIcon& icon, int size = 16, qreal ratio = 1.0) {
  return icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconThemes, BuiltInThemesThenUserStripsThatArePictures) {
  test::TempFolder temp;
  const fs::path icons = temp.path() / "Icons";
  fs::create_directories(icons / "sub");
  ASSERT_TRUE(TestStrip(6).save(QString::fromStdString((icons / "Star.bmp").string()), "BMP"));
  ASSERT_TRUE(TestStrip(6).save(QString::fromStdString((icons / "sub/Deep.bmp").string()), "BMP"));
  temp.Write("Icons/notes.bmp", "not a picture at all");
  temp.Write("Icons/readme.txt", "text");

  const IconThemes themes = IconThemes::Load(icons);
  QStringList expected;
  for (const char* label : kBuiltInLabels) expected << QString::fromUtf8(label);
  expected << "Star";
  EXPECT_EQ(themes.labels(), expected) << "pictures only, sub-folders ignored";

  // Star: idle is the first picture, error the second, frames the other four.
  const int star = 9;
  const int levels[] = {60, 80, 100, 120, 20, 40};  // by icon index 0-5
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    const QImage image = Picture(themes.Icon(star, index));
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(qGray(image.pixel(8, 8)), levels[index]);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "magenta is transparent";
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
  }
}

TEST(IconThemes, PngStripsAndNarrowStrips) {
  test::TempFolder temp;
  const fs::path icons = temp.path() / "Icons";
  fs::create_directories(icons);
  ASSERT_TRUE(TestStrip(2).save(QString::fromStdString((icons / "Half.png").string()), "PNG"));

  const IconThemes themes = IconThemes::Load(icons);
  ASSERT_EQ(themes.size(), 10);
  EXPECT_EQ(themes.at(9).label, "Half");
  EXPECT_FALSE(themes.Icon(9, 4).isNull()) << "idle";
  EXPECT_FALSE(themes.Icon(9, 5).isNull()) << "error";
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_TRUE(themes.Icon(9, frame).isNull()) << "the strip ends before frame " << frame;
  }
}

// Every built-in theme animates visibly, shows its error apart from idle, and has 32-pixel
// pictures that a tray with twice the pixel density takes instead of the 16-pixel ones.
TEST(IconThemes, BuiltInPicturesInBothSizes) {
  test::TempFolder temp;
  const IconThemes themes = IconThemes::Load(temp.path() / "no such folder");
  ASSERT_EQ(themes.size(), 9);
  for (int position = 0; position < themes.size(); ++position) {
    SCOPED_TRACE(position);
    for (int index = 0; index < 6; ++index) {
      const QIcon icon = themes.Icon(position, index);
      ASSERT_FALSE(icon.isNull()) << index;
      EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
      EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    }
    for (int frame = 0; frame < 4; ++frame) {
      EXPECT_NE(Picture(themes.Icon(position, frame)),
                Picture(themes.Icon(position, (frame + 1) % 4)))
          << "frame " << frame << " and the next";
    }
    EXPECT_NE(Picture(themes.Icon(position, 4)), Picture(themes.Icon(position, 5)));

    QImage sharp = Picture(themes.Icon(position, 5), 16, 2.0);
    sharp.setDevicePixelRatio(1.0);
    const QImage strip32(QString::fromStdString(
        IconStripResource(position, BuiltInIconThemes()[static_cast<std::size_t>(position)], 32)));
    // Through a pixmap as the icon's own pictures went, so that alpha is rounded alike.
    const QImage error32 = QPixmap::fromImage(strip32.copy(32, 0, 32, 32))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(sharp, error32) << "the 32-pixel error picture itself, not the 16-pixel one scaled";
  }
  EXPECT_EQ(Picture(themes.Icon(42, 4)), Picture(themes.Icon(0, 4)))
      << "an Icon value beyond the list takes the first theme";
}

TEST(IconThemes, FirstThemeIdleIsTheProgramIcon) {
  test::TempFolder temp;
  const IconThemes themes = IconThemes::Load(temp.path());
  for (qreal ratio : {1.0, 2.0}) {
    EXPECT_EQ(Picture(themes.Icon(0, 4), 16, ratio), Picture(ProgramIcon(), 16, ratio));
  }
}

}  // namespace
}  // namespace kitemail
