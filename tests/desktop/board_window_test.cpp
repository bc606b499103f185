/*
 * Exercises BoardWindow and its text helpers on the Qt display. It covers loading built-in and
 * file skins with magenta pixels cut out of the window shape, parsing colour-prefixed board text,
 * and the board font. It also checks how lines are drawn, wrapped and clipped to the text area,
 * and how the board slides out of the work area's bottom right under a ManualClock. The rendering
 * tests call ShowBoard with zero times and then HideBoard, paint the board into an image with
 * Render, and find coloured rows with RowsOf. RunUntil pumps the event loop so that timer ticks
 * and posted events take effect.
 */
#include "desktop/board_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "desktop/board_text_painter.h"
#include "desktop/qt_text.h"
#include "stub/manual_clock.h"

namespace kitemail {
namespace {

// │ (a box-drawing line: as tall as the font's whole row, so rows that overlap touch)
constexpr char kBar[] = "\x84\xA0\x84\xA0\x84\xA0";
// 新着メールはありません
constexpr char kNoNewMail[] =
    "\x90\x56\x92\x85\x83\x81\x81\x5B\x83\x8B\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";

// Compared against QImage::pixel values, which carry the opaque alpha byte.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kMagenta = 0xFFFF00FF;

// Runs the event loop until `done` holds or `ms` have passed.
bool RunUntil(const std::function<bool()>& done, int ms = 2000) {
  // Processes events in slices of at most 5 ms and checks done after each. It checks once more at
  // the end, so a condition met right at the deadline still counts.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done();
}

// A white 220 x 120 skin whose 4 x 4 corners are magenta, written as `name` into a temporary
// folder.
struct SkinFile {
  QTemporaryDir dir;
  // Only the top-left and bottom-right 4 x 4 corners are magenta, so (3, 3) and (216, 116) are cut
  // out while (219, 0) is not. Returns an empty path if the image cannot be saved.
  std::string Write(const QString& name, QRgb fill = kWhite) {
    QImage image(220, 120, QImage::Format_RGB32);
    image.fill(fill);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        image.setPixel(x, y, kMagenta);
        image.setPixel(219 - x, 119 - y, kMagenta);
      }
    }
    const QString path = dir.filePath(name);
    if (!image.save(path)) return {};
    return QFile::encodeName(path).toStdString();
  }
};

// A file skin with scheme 'W' whose text area has its top-left corner at text_x, text_y.
BoardListItem SkinItem(const std::string& path, int text_x = 10, int text_y = 10) {
  return {"skin", path, 'W', text_x, text_y};
}

QImage Render(BoardWindow& board) {
  // Sizes the window to the whole skin so that the painted image covers the full board.
  board.resize(board.skin().size());
  QImage image(board.skin().size(), QImage::Format_RGB32);
  image.fill(kMagenta);  // what the window's shape leaves out is not drawn
  board.render(&image);
  return image;
}

// The first and last rows of `image` that hold a pixel of the hue of `colour` (red, green or
// blue: that channel well above the other two, as antialiased text on white still is), or
// (-1, -1).
std::pair<int, int> RowsOf(const QImage& image, Qt::GlobalColor colour) {
  // Channel index 0, 1 or 2 for red, green or blue. A pixel counts when that channel exceeds each
  // of the other two by more than 40.
  const int channel = colour == Qt::red ? 0 : colour == Qt::green ? 1 : 2;
  int first = -1;
  int last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int rgb[3] = {c.red(), c.green(), c.blue()};
      if (rgb[channel] > rgb[(channel + 1) % 3] + 40 &&
          rgb[channel] > rgb[(channel + 2) % 3] + 40) {
        if (first < 0) first = y;
        last = y;
        // One hit is enough for the row, so the scan moves on to the next row.
        break;
      }
    }
  }
  return {first, last};
}

TEST(BoardWindow, BuiltInSkinsLoadWithSeeThroughOutsideAndTheirTextArea) {
  for (const char* name : {"LeathercBoard", "BlackBoard", "CarolBoard"}) {
    SCOPED_TRACE(name);
    BoardWindow board;
    ASSERT_TRUE(board.SetSkin({name, "", 'B'}));
    EXPECT_EQ(board.skin().size(), QSize(220, 120));
    // The built-in skins are 220 x 120, with the text area from (10, 20) to (209, 109).
    EXPECT_EQ(board.text_area(), QRect(QPoint(10, 20), QPoint(209, 109)));
    EXPECT_EQ(board.scheme(), 'B');
    const QRegion shape = board.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the corner is magenta";
    EXPECT_FALSE(shape.contains(QPoint(219, 119)));
    EXPECT_TRUE(shape.contains(QPoint(110, 60)));
  }
}

TEST(BoardWindow, MagentaPixelsOfASkinFileAreCutOutUnlessSeeThroughIsOff) {
  SkinFile files;
  for (const char* name : {"Card.bmp", "Card.png"}) {
    SCOPED_TRACE(name);
    BoardWindow board;
    ASSERT_TRUE(board.SetSkin(SkinItem(files.Write(name))));
    const QRegion shape = board.mask();
    EXPECT_FALSE(shape.contains(QPoint(3, 3)));
    EXPECT_TRUE(shape.contains(QPoint(4, 3)));
    EXPECT_TRUE(shape.contains(QPoint(3, 4)));
    EXPECT_FALSE(shape.contains(QPoint(216, 116)));
    EXPECT_TRUE(shape.contains(QPoint(215, 116)));
    EXPECT_TRUE(shape.contains(QPoint(219, 0)));

    // Passing std::nullopt as the second argument loads the same file with no shape at all.
    ASSERT_TRUE(board.SetSkin(SkinItem(files.Write(name)), std::nullopt));
    EXPECT_TRUE(board.mask().isEmpty()) << "no shape: the window stays rectangular";
  }
}

TEST(BoardWindow, ASkinThatCannotBeLoadedKeepsThePreviousOne) {
  SkinFile files;
  QFile junk(files.dir.filePath("Broken.bmp"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("BM this is no bitmap");
  junk.close();

  BoardWindow board;
  ASSERT_TRUE(board.SetSkin(SkinItem(files.Write("Grey(020030B).bmp", 0xFF808080), 20, 30)));
  const QImage before = board.skin();
  // A file that is not a bitmap, a file that does not exist and an unknown built-in name: each is
  // refused, and the skin, text area, scheme and shape all stay as the grey skin set them.
  for (const BoardListItem& bad :
       {SkinItem(QFile::encodeName(junk.fileName()).toStdString(), 40, 40),
        SkinItem(files.dir.filePath("Missing.bmp").toStdString(), 40, 40),
        BoardListItem{"NoSuchBoard", "", 'B', 40, 40}}) {
    SCOPED_TRACE(bad.skin_path + bad.text);
    EXPECT_FALSE(board.SetSkin(bad));
    EXPECT_EQ(board.skin(), before);
    EXPECT_EQ(board.text_area(), QRect(QPoint(20, 30), QPoint(209, 109)));
    EXPECT_EQ(board.scheme(), 'W');
    EXPECT_FALSE(board.mask().contains(QPoint(0, 0)));
  }
  // The grey fill still shows at the top of the text area.
  EXPECT_EQ(Render(board).pixel(110, 20), 0xFF808080u);
}

TEST(BoardText, EachLineTakesItsColourAndAnUnreadableColourKeepsThePreviousOne) {
  const QColor first(1, 2, 3);
  struct Case {
    std::string text;
    std::vector<BoardLine> lines;
  };
  // Each line starts with six hex digits in either case. A line whose first six characters are not
  // all hex digits, including a sign, a space or 0x, keeps the previous colour and drops those
  // characters. A shorter line keeps the previous colour and has empty text, and a trailing
  // newline adds no line.
  const Case cases[] = {
      {"", {}},
      {"dd00ddabc", {{QColor(0xdd, 0, 0xdd), "abc"}}},
      {"A0b0C0x\n", {{QColor(0xa0, 0xb0, 0xc0), "x"}}},
      {"zz0000x", {{first, "x"}}},
      {"ff0000a\n12345gb\n00ff00c\nff00\n\n0000ffd",
       {{QColor(255, 0, 0), "a"},
        {QColor(255, 0, 0), "b"},
        {QColor(0, 255, 0), "c"},
        {QColor(0, 255, 0), ""},
        {QColor(0, 255, 0), ""},
        {QColor(0, 0, 255), "d"}}},
      {"+f0000x\n 0ff00y\n0x00ffz", {{first, "x"}, {first, "y"}, {first, "z"}}},
      {std::string("d0dddd") + kNoNewMail, {{QColor(0xd0, 0xdd, 0xdd), "X"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<BoardLine> expected = c.lines;
    for (BoardLine& line : expected) {
      if (line.text == "X") line.text = FromCp932(kNoNewMail);
    }
    EXPECT_EQ(ParseBoardText(c.text, first), expected);
  }
}

TEST(BoardText, JapaneseLinesDrawInAGothicFaceThatHoldsTheirGlyphs) {
  const QFont font = BoardFont();
  EXPECT_EQ(font.family(), "IPAGothic") << "fonts-ipafont-gothic is a dependency";
  const QRawFont raw = QRawFont::fromFont(font);
  for (const QChar c : FromCp932(kNoNewMail)) {
    EXPECT_TRUE(raw.supportsCharacter(c)) << static_cast<int>(c.unicode());
  }
  // The line advance is the font's line spacing, but never less than 9 pixels.
  EXPECT_EQ(BoardLineAdvance(font), std::max(9, QFontMetrics(font).lineSpacing()));
}

// Three lines of tall bars on a white skin: red, an unreadable colour (red again), blue.
TEST(BoardWindow, LinesDrawInTheirColoursOneBelowTheOtherWithoutOverlap) {
  SkinFile files;
  BoardWindow board;
  ASSERT_TRUE(board.SetSkin(SkinItem(files.Write("White.bmp"), 10, 20)));
  // The middle line's xyzxyz is no colour, so that line stays red. The three zeros after the
  // on-top flag are the show, stay and hide times.
  board.ShowBoard(std::string("ff0000") + kBar + "\nxyzxyz" + kBar + "\n0000ff" + kBar, 0, 0, 0, 0);
  board.HideBoard();
  const QImage image = Render(board);

  const auto [red_top, red_bottom] = RowsOf(image, Qt::red);
  const auto [blue_top, blue_bottom] = RowsOf(image, Qt::blue);
  const int advance = BoardLineAdvance(BoardFont());
  ASSERT_GE(red_top, 20) << "the first line starts at the text area's top";
  EXPECT_LT(red_top, 20 + advance);
  // The first two lines are both red and their bars touch, so the red span covers at least one
  // advance plus half a text row.
  EXPECT_GE(red_bottom - red_top + 1, advance + QFontMetrics(BoardFont()).height() / 2)
      << "the second line keeps the first line's colour";
  EXPECT_GT(blue_top, red_bottom) << "lines do not overlap";
  // The blue line is the third, two advances below the first. Its span is the red span less the
  // one advance that the second red line added.
  EXPECT_EQ(blue_top - red_top, 2 * advance);
  EXPECT_EQ(blue_bottom - blue_top, (red_bottom - red_top) - advance);
  // Text starts at the area's left edge and the skin shows around it.
  EXPECT_EQ(image.pixel(5, 30), kWhite);
  EXPECT_EQ(image.pixel(110, 5), kWhite);
}

TEST(BoardWindow, ALongLineWrapsPushesTheNextDownAndNeverLeavesTheTextArea) {
  SkinFile files;
  BoardWindow board;
  ASSERT_TRUE(board.SetSkin(SkinItem(files.Write("White.bmp"), 10, 20)));
  std::string long_line = "ff0000";
  // Forty words are wider than the text area, so the red line wraps onto further rows.
  for (int i = 0; i < 40; ++i) long_line += "word ";
  board.ShowBoard(long_line + "\n0000ff" + kBar, 0, 0, 0, 0);
  board.HideBoard();
  QImage image = Render(board);
  const auto [red_top, red_bottom] = RowsOf(image, Qt::red);
  const auto [blue_top, blue_bottom] = RowsOf(image, Qt::blue);
  const int advance = BoardLineAdvance(BoardFont());
  EXPECT_GE(red_bottom - red_top, advance) << "the long line takes more than one row";
  EXPECT_GT(blue_top, red_bottom);

  // So long that it fills the whole area: it ends in an ellipsis inside the area, and the blue
  // line has no room left.
  for (int i = 0; i < 400; ++i) long_line += "word ";
  board.ShowBoard(long_line + "\n0000ff" + kBar, 0, 0, 0, 0);
  board.HideBoard();
  image = Render(board);
  EXPECT_EQ(RowsOf(image, Qt::blue).first, -1);
  const QRect area = board.text_area();
  // Every pixel outside the text area must be either skin white or the magenta left by the window
  // shape.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (area.contains(x, y) || image.pixel(x, y) == kMagenta) continue;
      ASSERT_EQ(image.pixel(x, y), kWhite) << "text outside the area at " << x << ", " << y;
    }
  }
}

TEST(BoardWindow, ComesOutAtTheWorkAreasBottomRightWaitsAndGoesAway) {
  test::ManualClock clock;
  // The board takes its step times from the manual clock, so the slide moves only when the test
  // advances that clock.
  BoardWindow board(&clock);
  ASSERT_TRUE(board.SetSkin({"BlackBoard", "", 'B'}));
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // The board is placed within the primary screen's available geometry.
  board.SetScreenProvider([screen] { return screen; });
  const QRect work = screen->availableGeometry();

  // Not on top; it takes 500 ms to show, stays 200 ms and takes 500 ms to hide.
  board.ShowBoard("ff0000a", 0, 500, 200, 500);
  EXPECT_EQ(board.GetState(), Board::kAppearing);
  EXPECT_FALSE(board.isVisible()) << "0 pixels out yet";

  clock.AdvanceMs(100);  // 5 steps of 20 ms, taken at the next timer tick
  ASSERT_TRUE(RunUntil([&] { return board.isVisible(); }));
  // After 100 ms the board is 25 pixels out, 5 per step, rising from the work area's bottom edge
  // against its right edge.
  EXPECT_EQ(board.geometry(),
            QRect(work.x() + work.width() - 220, work.y() + work.height() - 25, 220, 25));

  // By 520 ms the 24 steps of 5 pixels for the 120-pixel skin, 480 ms at 20 ms each, are done, and
  // the board waits fully out.
  clock.AdvanceMs(420);
  ASSERT_TRUE(RunUntil([&] { return board.GetState() == Board::kWaiting; }));
  EXPECT_EQ(board.geometry(),
            QRect(work.x() + work.width() - 220, work.y() + work.height() - 120, 220, 120));

  // A click reaches the owner and leaves the board where it is; hovering repaints it.
  int clicks = 0;
  board.SetClickHandler([&] { ++clicks; });
  const QPointF inside(50, 50);
  // A left-button release inside the board counts as the click.
  QMouseEvent release(QEvent::MouseButtonRelease, inside, board.mapToGlobal(inside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&board, &release);
  ASSERT_TRUE(RunUntil([&] { return clicks == 1; }));
  EXPECT_EQ(board.GetState(), Board::kWaiting);
  EXPECT_TRUE(board.isVisible());
  QEnterEvent enter(inside, inside, board.mapToGlobal(inside));
  QCoreApplication::sendEvent(&board, &enter);
  EXPECT_TRUE(board.hovered());

  // 200 ms of waiting and then 24 steps back down, 480 ms, fit within the 720 ms advance.
  clock.AdvanceMs(200 + 520);
  ASSERT_TRUE(RunUntil([&] { return board.GetState() == Board::kHidden; }));
  EXPECT_FALSE(board.isVisible());
}

}  // namespace
}  // namespace kitemail
