#include "desktop/qt_text.h"

#include "platform/file_name_text.h"
#include "platform/terminal_text.h"

namespace kitemail {

QString FromCp932(std::string_view text) {
  const std::string utf8 = FromCp932(text, "UTF-8");
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
  // File names and widget texts are both UTF-8 on the way in, so the file-name conversion fits.
  return FileNameToCp932(text.toStdString());
}

}  // namespace kitemail
