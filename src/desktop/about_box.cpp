/*
 * Builds the About dialog on the stack: the program icon at 32 by 32 pixels beside the version
 * text, and an OK button that accepts and closes it. The dialog runs modally until dismissed.
 */
#include "desktop/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "desktop/icon_themes.h"
#include "desktop/qt_text.h"

namespace kitemail {

void ShowAboutBox(QWidget* parent) {
  QDialog box(parent);
  box.setWindowTitle(FromCp932(
      "Kitemail\x82\xCC\xCA\xDE\xB0\xBC\xDE\xAE\xDD\x8F\xEE\x95\xF1"));  // Kitemailのﾊﾞｰｼﾞｮﾝ情報
  const QIcon icon = ProgramIcon();
  box.setWindowIcon(icon);

  // Widgets and layouts belong to the dialog, so they are deleted with it when the function
  // returns.
  auto* picture = new QLabel(&box);
  picture->setPixmap(icon.pixmap(32, 32));
  auto* text = new QLabel(QString::fromLatin1(kVersionText), &box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addSpacing(12);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(row);
  layout->addWidget(buttons);
  box.setModal(true);
  box.exec();
}

}  // namespace kitemail
