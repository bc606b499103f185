// The lines of the notification board: the board text read into coloured lines, and the lines
// drawn into the board's text area.
//
// Board text is lines separated by LF; each line starts with six hexadecimal digits, the colour
// as red, green and blue pairs ("dd00dd"), followed by its text in code page 932.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string_view>
#include <vector>

class QPainter;

namespace kitemail {

struct BoardLine {
  QColor colour;
  QString text;
  friend bool operator==(const BoardLine&, const BoardLine&) = default;
};

// The lines of `text`. A line whose first six bytes are not all hexadecimal digits keeps the
// colour of the line before it (`first_colour` for the first line); its text still starts after
// those six bytes. An empty line is kept: it draws nothing but takes its row.
std::vector<BoardLine> ParseBoardText(std::string_view text, QColor first_colour);

// The board's font: its Japanese Gothic face at 8 points as a 96-dpi screen shows them (11
// logical pixels), from the first of IPAGothic and Noto Sans CJK JP that is installed, else the
// default face.
QFont BoardFont();

// How far down the next line starts: 9 pixels, or one row of `font` where that is taller, so
// that lines never overlap.
int BoardLineAdvance(const QFont& font);

// Draws `lines` into `area` from its top, each in its colour. A line wider than the area wraps at
// word breaks and takes as many rows as it needs; the next line starts below its last row. Where
// the area ends before a line does, its last row that fits ends in an ellipsis.
void PaintBoardText(QPainter& painter, const QRect& area, const std::vector<BoardLine>& lines,
                    const QFont& font);

}  // namespace kitemail
