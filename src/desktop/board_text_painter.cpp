#include "desktop/board_text_painter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <optional>

#include "desktop/qt_text.h"
#include "text/cp932.h"

namespace kitemail {

namespace {

// A line's text is cut to 1023 bytes, a full board line, so that a runaway line costs no more
// to lay out than a full one.
constexpr std::size_t kMaxLineBytes = 1023;
constexpr int kMinLineAdvance = 9;
// 8 points at 96 dots per inch, rounded to whole pixels and fixed, so the screen's DPI setting
// does not change the board's layout.
constexpr int kFontPixelSize = 11;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of the six hexadecimal digits at the front of `line`, or nothing when there are not
// six digits there.
std::optional<QColor> LineColour(std::string_view line) {
  if (line.size() < 6) return std::nullopt;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(line[2 * i]);
    const int low = HexDigit(line[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    rgb[i] = high * 16 + low;
  }
  return QColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

std::vector<BoardLine> ParseBoardText(std::string_view text, QColor first_colour) {
  std::vector<BoardLine> lines;
  QColor colour = first_colour;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const auto read = LineColour(line)) colour = *read;
    const std::string_view body = line.size() > 6 ? line.substr(6) : std::string_view();
    lines.push_back({colour, FromCp932(CutToBytes(body, kMaxLineBytes))});
  }
  return lines;
}

QFont BoardFont() {
  QFont font;
  for (const char* family : {"IPAGothic", "Noto Sans CJK JP"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
      font.setFamily(QString::fromLatin1(family));
      break;
    }
  }
  font.setPixelSize(kFontPixelSize);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

int BoardLineAdvance(const QFont& font) {
  return std::max(kMinLineAdvance, QFontMetrics(font).lineSpacing());
}

void PaintBoardText(QPainter& painter, const QRect& area, const std::vector<BoardLine>& lines,
                    const QFont& font) {
  if (area.width() <= 0) return;
  painter.save();
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int row_height = BoardLineAdvance(font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  int top = area.top();
  for (const BoardLine& line : lines) {
    if (top + metrics.height() > area.bottom() + 1) break;
    painter.setPen(line.colour);
    QTextLayout layout(line.text, font, painter.device());
    layout.setTextOption(option);
    layout.beginLayout();
    int rows = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
      row.setLineWidth(area.width());
      const int row_top = top + rows * row_height;
      if (row_top + metrics.height() > area.bottom() + 1) break;
      const int next_start = row.textStart() + row.textLength();
      const bool last_fitting = next_start < line.text.size() &&
                                row_top + row_height + metrics.height() > area.bottom() + 1;
      // The last row that fits shows how much more there is by its ellipsis.
      const QString shown = last_fitting ? metrics.elidedText(line.text.mid(row.textStart()),
                                                              Qt::ElideRight, area.width())
                                         : line.text.mid(row.textStart(), row.textLength());
      painter.drawText(QPoint(area.left(), row_top + metrics.ascent()), shown);
      ++rows;
      if (last_fitting) break;
    }
    layout.endLayout();
    top += std::max(1, rows) * row_height;
  }
  painter.restore();
}

}  // namespace kitemail
