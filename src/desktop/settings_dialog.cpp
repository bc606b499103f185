/*
 * Qt view of SettingsDialogModel. The widgets hold what the user sees, and the model holds the
 * values and decides what every action does. Each user action runs through Exchange: ReadWidgets
 * copies every widget into the model's controls, the model acts, and WriteWidgets copies the
 * result back with signals blocked. Apply and Cancel, the asynchronous connection test, the
 * ringtone preview and the file choosers all use services and hooks taken from Dependencies. When
 * a hook is set, it replaces the built-in dialog or lookup.
 */
#include "desktop/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <utility>

#include "desktop/connection_tester.h"
#include "desktop/qt_text.h"
#include "desktop/ringtone_file_dialog.h"

namespace kitemail {

namespace {

// Texts of the window, code page 932.
constexpr char kTitle[] =
    "\x83\x81\x81\x5B\x83\x8B\x83\x60\x83\x46\x83\x62\x83\x4A\x81\x5B\x8A\xC2\x8B\xAB\x90\xDD\x92"
    "\xE8";  // メールチェッカー環境設定
constexpr char kAccountName[] = "\x83\x41\x83\x4A\x83\x45\x83\x93\x83\x67\x96\xBC";  // アカウント名
constexpr char kAdd[] = "\x92\xC7\x89\xC1";                                          // 追加
constexpr char kDelete[] = "\x8D\xED\x8F\x9C";                                       // 削除
constexpr char kServerType[] = "\x83\x54\x81\x5B\x83\x6F\x83\x5E\x83\x43\x83\x76";  // サーバタイプ
constexpr char kServer[] = "\x83\x54\x81\x5B\x83\x6F\x96\xBC";                      // サーバ名
constexpr char kPort[] = "\x83\x7C\x81\x5B\x83\x67\x94\xD4\x8D\x86";            // ポート番号
constexpr char kPassword[] = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";        // パスワード
constexpr char kTest[] = "\x90\xDA\x91\xB1\x83\x65\x83\x58\x83\x67";            // 接続テスト
constexpr char kSsl[] = "SSL\x82\xC5\x90\xDA\x91\xB1";                          // SSLで接続
constexpr char kRingtone[] = "\x92\x85\x83\x81\x83\x8D";                        // 着メロ
constexpr char kFile[] = "\x83\x74\x83\x40\x83\x43\x83\x8B";                    // ファイル
constexpr char kBrowse[] = "\x8E\x51\x8F\xC6";                                  // 参照
constexpr char kPlayRange[] = "\x8D\xC4\x90\xB6\x94\xCD\x88\xCD";               // 再生範囲
constexpr char kSecondsFrom[] = "\x95\x62\x96\xDA\x82\xA9\x82\xE7";             // 秒目から
constexpr char kSecondsTo[] = "\x95\x62\x96\xDA\x82\xDC\x82\xC5";               // 秒目まで
constexpr char kPreview[] = "\x8E\x8E\x92\xAE";                                 // 試聴
constexpr char kStop[] = "\x92\xE2\x8E\x7E";                                    // 停止
constexpr char kFeedin[] = "\x83\x74\x83\x46\x81\x5B\x83\x68\x83\x43\x83\x93";  // フェードイン
constexpr char kRingOnlyFirst[] =
    "\x8D\xC5\x8F\x89\x82\xC9\x8C\x9F\x8F\x6F\x82\xB5\x82\xBD\x82\xC6\x82\xAB\x82\xBE\x82\xAF\x96"
    "\xC2\x82\xE7\x82\xB7";  // 最初に検出したときだけ鳴らす
constexpr char kCommon[] = "\x8B\xA4\x92\xCA\x8D\x80\x96\xDA";                     // 共通項目
constexpr char kInterval[] = "\x8A\xC4\x8E\x8B\x8E\xFC\x8A\xFA";                   // 監視周期
constexpr char kMinutes[] = "\x95\xAA";                                            // 分
constexpr char kIconTheme[] = "\x83\x41\x83\x43\x83\x52\x83\x93\x90\xDD\x92\xE8";  // アイコン設定
constexpr char kBoard[] =
    "\x82\xA8\x92\x6D\x82\xE7\x82\xB9\x83\x7B\x81\x5B\x83\x68";  // お知らせボード
constexpr char kTopMost[] =
    "\x8F\xED\x82\xC9\x8E\xE8\x91\x4F\x82\xC9\x95\x5C\x8E\xA6";  // 常に手前に表示
constexpr char kAutoBoard[] =
    "\x90\x56\x92\x85\x82\xC5\x8E\xA9\x93\xAE\x95\x5C\x8E\xA6";  // 新着で自動表示
constexpr char kMailer[] =
    "\x83\x81\x81\x5B\x83\x8B\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";  // メールプログラム
constexpr char kApply[] = "\x93\x4B\x97\x70";                            // 適用
constexpr char kCancel[] = "\xB7\xAC\xDD\xBE\xD9";                       // ｷｬﾝｾﾙ
// Kitemail のﾊﾞｰｼﾞｮﾝ情報(&A)...
constexpr char kAbout[] = "Kitemail \x82\xCC\xCA\xDE\xB0\xBC\xDE\xAE\xDD\x8F\xEE\x95\xF1(&A)...";
// メールプログラム (実行ファイル)
constexpr char kMailerFilter[] =
    "\x83\x81\x81\x5B\x83\x8B\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80 "
    "(\x8E\xC0\x8D\x73\x83\x74\x83\x40\x83\x43\x83\x8B)";
constexpr char kChooseFile[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xA9\x82\xE7\x91\x49\x82\xD4...";  // ファイルから選ぶ...
// A combo box index is what the model receives as the server type, so this order must match the
// numbering the model uses.
constexpr const char* kServerTypes[] = {"POP3", "HTTP(MSN Hotmail)", "APOP"};

// The buddy makes the label's mnemonic move focus to its field. The label has no parent until a
// layout takes it.
QLabel* Label(const char* text, QWidget* buddy) {
  auto* label = new QLabel(FromCp932(text));
  label->setBuddy(buddy);
  return label;
}

// Lists folders and executable files only, for the mail program's file dialog.
class ExecutableFilter : public QSortFilterProxyModel {
 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // With any other source model, nothing is filtered out.
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }
};

QString ChooseExecutable(QWidget* parent) {
  QFileDialog dialog(parent, FromCp932(kMailer), QDir::homePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the filter needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The "*" pattern shows every name; the proxy model then narrows the list to folders and
  // executables.
  dialog.setNameFilter(FromCp932(kMailerFilter) + " (*)");
  dialog.setProxyModel(new ExecutableFilter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QFileInfo chosen(dialog.selectedFiles().front());
  // A cancelled dialog, or a choice that is not an executable file, gives an empty string.
  return chosen.isFile() && chosen.isExecutable() ? chosen.absoluteFilePath() : QString();
}

// Searches the platform's application folders, in the order Qt lists them, for mail programs.
std::vector<MailProgram> InstalledMailPrograms() {
  std::vector<std::filesystem::path> folders;
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    folders.emplace_back(folder.toStdString());
  }
  return FindMailPrograms(folders);
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kExclamation:
      return QMessageBox::Warning;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the listed enumerators.
  return QMessageBox::NoIcon;
}

// The text is set only when it differs, because setText moves the cursor to the end and clears the
// field's undo history.
void SetText(QLineEdit* edit, const std::string& text) {
  const QString value = FromCp932(text);
  if (edit->text() != value) edit->setText(value);
}

// Clearing a combo box drops its current index and edit text, so the items are rebuilt only when
// they really changed.
void SetItems(QComboBox* box, const QStringList& items) {
  QStringList current;
  for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
  if (current == items) return;
  box->clear();
  box->addItems(items);
}

QStringList ItemTexts(const std::vector<std::string>& items) {
  QStringList texts;
  for (const std::string& item : items) texts << FromCp932(item);
  return texts;
}

}  // namespace

SettingsDialog::SettingsDialog(Dependencies deps, QWidget* parent)
    : QDialog(parent), deps_(std::move(deps)) {
  // The model gets this dialog as its view. It must exist before BuildWidgets, because
  // SetThemeLabels reads the model's controls.
  model_ = std::make_unique<SettingsDialogModel>(static_cast<SettingsDialogView&>(*this),
                                                 deps_.settings_file, deps_.skins_folder);
  setWindowTitle(FromCp932(kTitle));
  BuildWidgets();
  ConnectWidgets();
}

// The tester's callback captures this, so the test is cancelled before the dialog goes away. The
// ringer's pointer to this dialog is cleared as well.
SettingsDialog::~SettingsDialog() {
  if (deps_.tester != nullptr) deps_.tester->Cancel();
  StopPreview();
}

void SettingsDialog::BuildWidgets() {
  // Widgets are made in the order of the window's controls, which is also the tab order.
  form_ = new QWidget;
  auto* accounts = new QGridLayout;
  account_ = new QComboBox;
  account_->setEditable(true);
  // Typing a name in the combo box only changes its edit text, which ReadWidgets hands to the
  // model.
  account_->setInsertPolicy(QComboBox::NoInsert);  // Add alone appends an account
  // The combo box holds at most kMaxAccounts items.
  account_->setMaxCount(kMaxAccounts);
  add_ = new QPushButton(FromCp932(kAdd));
  delete_ = new QPushButton(FromCp932(kDelete));
  server_type_ = new QComboBox;
  for (const char* type : kServerTypes) server_type_->addItem(QString::fromLatin1(type));
  server_ = new QLineEdit;
  port_ = new QLineEdit;
  port_->setMaximumWidth(70);
  password_ = new QLineEdit;
  password_->setEchoMode(QLineEdit::Password);
  test_ = new QPushButton(FromCp932(kTest));
  ssl_ = new QCheckBox(FromCp932(kSsl));
  // Column 0 holds labels, columns 1 and 2 hold fields, and column 3 holds buttons. Column 2
  // absorbs extra width.
  accounts->addWidget(Label(kAccountName, account_), 0, 0);
  accounts->addWidget(account_, 0, 1, 1, 2);
  auto* account_buttons = new QHBoxLayout;
  account_buttons->addWidget(add_);
  account_buttons->addWidget(delete_);
  accounts->addLayout(account_buttons, 0, 3);
  accounts->addWidget(Label(kServerType, server_type_), 1, 0);
  accounts->addWidget(server_type_, 1, 1, 1, 2, Qt::AlignLeft);
  accounts->addWidget(Label(kServer, server_), 2, 0);
  accounts->addWidget(server_, 2, 1, 1, 3);
  accounts->addWidget(Label(kPort, port_), 3, 0);
  accounts->addWidget(port_, 3, 1, Qt::AlignLeft);
  accounts->addWidget(Label(kPassword, password_), 4, 0);
  accounts->addWidget(password_, 4, 1, 1, 2);
  accounts->addWidget(test_, 4, 3);
  accounts->addWidget(ssl_, 5, 1, 1, 3);
  accounts->setColumnStretch(2, 1);

  ringtone_ = new QGroupBox(FromCp932(kRingtone));
  // A checkable group box enables or disables its children when toggled; WriteWidgets then
  // overrides this for the controls the model rules.
  ringtone_->setCheckable(true);
  auto* ring = new QGridLayout(ringtone_);
  ringtone_file_ = new QLineEdit;
  // The ringtone path changes only through the browse button, so that the model can measure the
  // chosen file.
  ringtone_file_->setReadOnly(true);
  ringtone_browse_ = new QPushButton(FromCp932(kBrowse));
  play_from_ = new QLineEdit;
  play_to_ = new QLineEdit;
  for (QLineEdit* seconds : {play_from_, play_to_}) {
    seconds->setMaximumWidth(60);
    seconds->setAlignment(Qt::AlignRight);
  }
  preview_ = new QPushButton(FromCp932(kPreview));
  stop_ = new QPushButton(FromCp932(kStop));
  preview_position_ = new QLineEdit;
  // The ringer writes the playing position here through ShowPreviewPosition; the user cannot type
  // into it or tab to it.
  preview_position_->setReadOnly(true);
  preview_position_->setFocusPolicy(Qt::NoFocus);
  preview_position_->setMaximumWidth(60);
  preview_position_->setAlignment(Qt::AlignRight);
  feedin_ = new QCheckBox(FromCp932(kFeedin));
  ring_only_first_ = new QCheckBox(FromCp932(kRingOnlyFirst));
  ring->addWidget(Label(kFile, ringtone_file_), 0, 0);
  ring->addWidget(ringtone_file_, 0, 1);
  ring->addWidget(ringtone_browse_, 0, 2);
  auto* range = new QHBoxLayout;
  range->addWidget(play_from_);
  range->addWidget(new QLabel(FromCp932(kSecondsFrom)));
  range->addSpacing(8);
  range->addWidget(play_to_);
  range->addWidget(new QLabel(FromCp932(kSecondsTo)));
  range->addStretch();
  // The range label focuses the first of its two fields.
  ring->addWidget(Label(kPlayRange, play_from_), 1, 0);
  ring->addLayout(range, 1, 1, 1, 2);
  auto* playback = new QHBoxLayout;
  playback->addWidget(preview_);
  playback->addWidget(stop_);
  playback->addWidget(preview_position_);
  playback->addStretch();
  ring->addLayout(playback, 2, 1, 1, 2);
  auto* ring_options = new QHBoxLayout;
  ring_options->addWidget(feedin_);
  ring_options->addWidget(ring_only_first_);
  ring_options->addStretch();
  ring->addLayout(ring_options, 3, 1, 1, 2);
  ring->setColumnStretch(1, 1);

  auto* common_box = new QGroupBox(FromCp932(kCommon));
  auto* common = new QGridLayout(common_box);
  interval_ = new QLineEdit;
  interval_->setMaximumWidth(60);
  interval_->setAlignment(Qt::AlignRight);
  icon_theme_ = new QComboBox;
  board_ = new QComboBox;
  top_most_ = new QCheckBox(FromCp932(kTopMost));
  auto_board_ = new QCheckBox(FromCp932(kAutoBoard));
  mailer_ = new QLineEdit;
  mailer_browse_ = new QPushButton(FromCp932(kBrowse));
  auto* interval_row = new QHBoxLayout;
  interval_row->addWidget(interval_);
  interval_row->addWidget(new QLabel(FromCp932(kMinutes)));
  interval_row->addStretch();
  common->addWidget(Label(kInterval, interval_), 0, 0);
  common->addLayout(interval_row, 0, 1, 1, 2);
  common->addWidget(Label(kIconTheme, icon_theme_), 1, 0);
  common->addWidget(icon_theme_, 1, 1, 1, 2, Qt::AlignLeft);
  common->addWidget(Label(kBoard, board_), 2, 0);
  common->addWidget(board_, 2, 1, 1, 2, Qt::AlignLeft);
  auto* board_options = new QHBoxLayout;
  board_options->addWidget(top_most_);
  board_options->addWidget(auto_board_);
  board_options->addStretch();
  common->addLayout(board_options, 3, 1, 1, 2);
  common->addWidget(Label(kMailer, mailer_), 4, 0);
  common->addWidget(mailer_, 4, 1);
  common->addWidget(mailer_browse_, 4, 2);
  common->setColumnStretch(1, 1);

  auto* form = new QVBoxLayout(form_);
  form->setContentsMargins(0, 0, 0, 0);
  form->addLayout(accounts);
  form->addWidget(ringtone_);
  form->addWidget(common_box);

  about_ = new QPushButton(FromCp932(kAbout));
  about_->setAutoDefault(false);
  apply_ = new QPushButton(FromCp932(kApply));
  // Apply is the only default button, so Enter in any field applies the settings.
  apply_->setDefault(true);
  cancel_ = new QPushButton(FromCp932(kCancel));
  cancel_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_);
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(cancel_);

  auto* window = new QVBoxLayout(this);
  window->addWidget(form_);
  window->addLayout(buttons);
  // The window takes exactly its layout's size hint and cannot be resized.
  window->setSizeConstraint(QLayout::SetFixedSize);

  // Names for tests and for anyone reading the widget tree.
  const std::pair<QWidget*, const char*> names[] = {
      {account_, "account"},
      {add_, "add"},
      {delete_, "delete"},
      {server_type_, "server_type"},
      {server_, "server"},
      {port_, "port"},
      {password_, "password"},
      {test_, "connection_test"},
      {ssl_, "ssl"},
      {ringtone_, "ringtone"},
      {ringtone_file_, "ringtone_file"},
      {ringtone_browse_, "ringtone_browse"},
      {play_from_, "play_from"},
      {play_to_, "play_to"},
      {preview_, "preview"},
      {stop_, "stop"},
      {preview_position_, "preview_position"},
      {feedin_, "feedin"},
      {ring_only_first_, "ring_only_first"},
      {interval_, "interval"},
      {icon_theme_, "icon_theme"},
      {board_, "board"},
      {top_most_, "top_most"},
      {auto_board_, "auto_board"},
      {mailer_, "mailer"},
      {mailer_browse_, "mailer_browse"},
      {about_, "about"},
      {apply_, "apply"},
      {cancel_, "cancel"},
  };
  // Each widget gets the object name paired with it in the list above.
  for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
  // Without auto-default, a focused button in the form would take Enter away from Apply.
  for (QPushButton* button : form_->findChildren<QPushButton*>()) button->setAutoDefault(false);

  // Fills the icon theme list from the labels passed in through Dependencies.
  SetThemeLabels(deps_.theme_labels);
}

void SettingsDialog::ConnectWidgets() {
  // activated fires only on user choice, not on the setCurrentIndex calls in WriteWidgets.
  connect(account_, &QComboBox::activated, this,
          [this](int index) { Exchange([&] { model_->SelectAccount(index); }); });
  connect(add_, &QPushButton::clicked, this, [this] { Exchange([&] { model_->Add(); }); });
  connect(delete_, &QPushButton::clicked, this, [this] { Exchange([&] { model_->Delete(); }); });
  connect(server_type_, &QComboBox::activated, this,
          [this](int type) { Exchange([&] { model_->ChangeServerType(type); }); });
  // clicked fires only on a user click, so WriteWidgets' setChecked does not re-enter the model.
  connect(ringtone_, &QGroupBox::clicked, this,
          [this] { Exchange([&] { model_->ToggleRingtone(); }); });
  connect(test_, &QPushButton::clicked, this, &SettingsDialog::TestConnection);
  connect(ringtone_browse_, &QPushButton::clicked, this, &SettingsDialog::BrowseRingtone);
  connect(preview_, &QPushButton::clicked, this, &SettingsDialog::StartPreview);
  connect(stop_, &QPushButton::clicked, this, &SettingsDialog::StopPreview);
  connect(mailer_browse_, &QPushButton::clicked, this, &SettingsDialog::BrowseMailer);
  connect(about_, &QPushButton::clicked, this, [this] {
    if (deps_.show_about) deps_.show_about();
  });
  // Escape and the window's close also reach reject.
  connect(apply_, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &SettingsDialog::reject);
}

void SettingsDialog::SetThemeLabels(const QStringList& labels) {
  deps_.theme_labels = labels;
  // The blocker keeps these item changes from reaching any handler connected to the combo box.
  const QSignalBlocker block(icon_theme_);
  SetItems(icon_theme_, labels);
  icon_theme_->setCurrentIndex(model_->controls().icon_theme);
}

void SettingsDialog::Open() {
  // Without a current_settings hook, the model opens default-constructed Settings.
  model_->Open(deps_.current_settings ? deps_.current_settings() : Settings{});
  WriteWidgets();
  show();
  raise();
  activateWindow();
}

// Text goes to the model in code page 932; a character it cannot hold becomes "?".
void SettingsDialog::ReadWidgets() {
  SettingsControls& c = model_->controls();
  c.account_selection = account_->currentIndex();
  c.account_edit_text = ToCp932(account_->currentText());
  c.server_type = server_type_->currentIndex();
  c.server = ToCp932(server_->text());
  c.port = ToCp932(port_->text());
  c.password = ToCp932(password_->text());
  c.ssl = ssl_->isChecked();
  c.ringtone_on = ringtone_->isChecked();
  c.ringtone_path = ToCp932(ringtone_file_->text());
  c.play_from = ToCp932(play_from_->text());
  c.play_to = ToCp932(play_to_->text());
  c.preview_position = ToCp932(preview_position_->text());
  c.feedin = feedin_->isChecked();
  c.ring_only_first = ring_only_first_->isChecked();
  c.interval = ToCp932(interval_->text());
  // A saved theme that the list does not hold has no item: the option keeps its value.
  if (icon_theme_->currentIndex() >= 0) c.icon_theme = icon_theme_->currentIndex();
  c.board_selection = board_->currentIndex();
  c.top_most = top_most_->isChecked();
  c.auto_board = auto_board_->isChecked();
  c.mailer = ToCp932(mailer_->text());
}

void SettingsDialog::WriteWidgets() {
  const SettingsControls& c = model_->controls();
  // The child list is taken once, so exactly the widgets blocked here are unblocked at the end.
  // Blocking keeps the setters from firing handlers that would start another Exchange.
  const QList<QWidget*> all = findChildren<QWidget*>();
  for (QWidget* widget : all) widget->blockSignals(true);

  SetItems(account_, ItemTexts(c.account_items));
  // The edit text is set after the index because it may differ from the selected item's text while
  // a name is being typed.
  account_->setCurrentIndex(c.account_selection);
  account_->setEditText(FromCp932(c.account_edit_text));
  add_->setEnabled(c.add_enabled);
  delete_->setEnabled(c.delete_enabled);
  server_type_->setCurrentIndex(c.server_type);
  SetText(server_, c.server);
  SetText(port_, c.port);
  port_->setEnabled(c.port_enabled);
  SetText(password_, c.password);
  ssl_->setChecked(c.ssl);
  // A checkable group switches all its children; the model says which ones follow the box.
  ringtone_->setChecked(c.ringtone_on);
  // These controls follow the model's flag, not the box's checked state.
  for (QWidget* w : {static_cast<QWidget*>(ringtone_file_), static_cast<QWidget*>(ringtone_browse_),
                     static_cast<QWidget*>(play_from_), static_cast<QWidget*>(play_to_),
                     static_cast<QWidget*>(preview_), static_cast<QWidget*>(stop_),
                     static_cast<QWidget*>(ring_only_first_)}) {
    w->setEnabled(c.ringtone_controls_enabled);
  }
  // The group's labels follow the same flag.
  for (QWidget* label : ringtone_->findChildren<QLabel*>()) {
    label->setEnabled(c.ringtone_controls_enabled);
  }
  // These two stay enabled whatever the box and the flag say.
  feedin_->setEnabled(true);
  preview_position_->setEnabled(true);
  SetText(ringtone_file_, c.ringtone_path);
  SetText(play_from_, c.play_from);
  SetText(play_to_, c.play_to);
  SetText(preview_position_, c.preview_position);
  feedin_->setChecked(c.feedin);
  ring_only_first_->setChecked(c.ring_only_first);
  SetText(interval_, c.interval);
  // A theme index past the list shows no item, for example 5 with 3 themes. ReadWidgets then sees
  // -1 and leaves the model's value as it is.
  icon_theme_->setCurrentIndex(c.icon_theme < icon_theme_->count() ? c.icon_theme : -1);
  SetItems(board_, ItemTexts(c.board_items));
  board_->setCurrentIndex(c.board_selection);
  top_most_->setChecked(c.top_most);
  auto_board_->setChecked(c.auto_board);
  SetText(mailer_, c.mailer);

  for (QWidget* widget : all) widget->blockSignals(false);
}

// Reading first lets the handler see the user's latest edits; writing afterwards shows the model's
// result, including any refusal.
void SettingsDialog::Exchange(const std::function<void()>& handler) {
  ReadWidgets();
  handler();
  WriteWidgets();
}

void SettingsDialog::accept() {
  // While a test runs, Enter does nothing.
  if (testing_) return;
  ReadWidgets();
  const ApplyOutcome outcome = model_->Apply();
  // The widgets are written back even after a refusal, so the model's corrections and focus show.
  WriteWidgets();
  if (!outcome.applied) return;  // refused or not confirmed: the window stays open
  EndEditing();
  // The apply hook receives the new settings, the outcome and the board list before the window
  // closes.
  if (deps_.apply) deps_.apply(model_->settings(), outcome, model_->board_list());
  QDialog::accept();
}

void SettingsDialog::reject() {
  // Stops any running test and unlocks the form before the model restores its state.
  if (deps_.tester != nullptr) deps_.tester->Cancel();
  SetTesting(false);
  model_->Cancel();
  WriteWidgets();
  EndEditing();
  // The cancelled hook receives the model's settings after Cancel.
  if (deps_.cancelled) deps_.cancelled(model_->settings());
  QDialog::reject();
}

void SettingsDialog::EndEditing() {
  StopPreview();
}

void SettingsDialog::TestConnection() {
  // Only one test runs at a time, and only if a tester was given.
  if (deps_.tester == nullptr || testing_) return;
  ReadWidgets();
  // The model picks the account to test from the fields; nullopt means it refused them, and
  // nothing starts.
  const std::optional<AccountSettings> tested = model_->BeginConnectionTest();
  WriteWidgets();
  if (!tested) return;
  SetTesting(true);
  // The callback holds its own copy of the account, because tested goes out of scope before the
  // test ends.
  deps_.tester->Start(*tested, [this, account = *tested](const CheckOutcome& outcome) {
    FinishConnectionTest(account, outcome);
  });
}

void SettingsDialog::FinishConnectionTest(const AccountSettings& tested,
                                          const CheckOutcome& outcome) {
  // The form is unlocked before the model puts the fields back.
  SetTesting(false);
  model_->FinishConnectionTest(tested, outcome);
  WriteWidgets();
}

// While the test runs the window keeps drawing, but its fields are locked: the test's outcome
// puts the fields back as they were when it began. Cancel stays usable and stops the test.
void SettingsDialog::SetTesting(bool testing) {
  // Repeating the current state does nothing, so the cursor is set or unset only once per change.
  if (testing_ == testing) return;
  testing_ = testing;
  form_->setEnabled(!testing);
  apply_->setEnabled(!testing);
  if (testing) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void SettingsDialog::BrowseRingtone() {
  // The model measures the chosen file with the ringer, so without a ringer there is nothing to
  // browse.
  if (deps_.ringer == nullptr) return;
  const QString current = ringtone_file_->text();
  const QString path = deps_.choose_ringtone_file ? deps_.choose_ringtone_file(this, current)
                                                  : RingtoneFileDialog::ChoosePath(this, current);
  if (path.isEmpty()) return;
  // The path is converted to code page 932 before it reaches the model.
  Exchange([&] { model_->ChooseRingtone(ToCp932(path), *deps_.ringer); });
}

void SettingsDialog::StartPreview() {
  if (deps_.ringer == nullptr) return;
  // The host is set before the model starts the preview, so the ringer can call PreviewRange and
  // ShowPreviewPosition on this dialog.
  deps_.ringer->set_preview_host(this);
  Exchange([&] { model_->StartPreview(*deps_.ringer); });
}

void SettingsDialog::StopPreview() {
  // Called from the destructor, from EndEditing and by the stop button. It clears the host pointer
  // after the sound stops.
  if (deps_.ringer == nullptr) return;
  deps_.ringer->StopPreview();
  deps_.ringer->set_preview_host(nullptr);
}

// Offers the installed mail programs first; their command goes into the field as it is. A file
// chosen instead goes in quoted.
void SettingsDialog::BrowseMailer() {
  const std::vector<MailProgram> programs =
      deps_.mail_programs ? deps_.mail_programs() : InstalledMailPrograms();
  // When no programs are found, the menu is skipped and the file dialog opens at once.
  bool choose_file = programs.empty();
  if (!programs.empty()) {
    QMenu menu(this);
    for (const MailProgram& program : programs) {
      QAction* action = menu.addAction(QString::fromStdString(program.name));
      // Each action keeps its own copy of the command string.
      connect(action, &QAction::triggered, this, [this, command = program.command] {
        Exchange([&] { model_->controls().mailer = ToCp932(QString::fromStdString(command)); });
      });
    }
    menu.addSeparator();
    // The reference stays valid because menu.exec blocks until the menu closes, and the menu dies
    // within this function.
    connect(menu.addAction(FromCp932(kChooseFile)), &QAction::triggered, this,
            [&choose_file] { choose_file = true; });
    // The menu opens at the button's lower left corner.
    menu.exec(mailer_browse_->mapToGlobal(QPoint(0, mailer_browse_->height())));
  }
  // Picking a program, or dismissing the menu, ends here.
  if (!choose_file) return;
  const QString path =
      deps_.choose_mailer_file ? deps_.choose_mailer_file(this) : ChooseExecutable(this);
  if (path.isEmpty()) return;
  // The model decides how the chosen path is written into the field.
  Exchange([&] { model_->ChooseMailerPath(ToCp932(path)); });
}

void SettingsDialog::ShowMessage(const DialogMessage& message) {
  // The box is modal and owned by this dialog.
  QMessageBox box(BoxIcon(message.icon), FromCp932(message.caption), FromCp932(message.text),
                  QMessageBox::Ok, this);
  box.exec();
}

bool SettingsDialog::AskYesNo(const DialogMessage& question) {
  QMessageBox box(BoxIcon(question.icon), FromCp932(question.caption), FromCp932(question.text),
                  QMessageBox::Yes | QMessageBox::No, this);
  // Any result other than Yes counts as no.
  return box.exec() == QMessageBox::Yes;
}

void SettingsDialog::FocusControl(int control_id) {
  QLineEdit* field = nullptr;
  // Maps the model's control ids to widgets; an unknown id changes nothing.
  switch (control_id) {
    case kPortControl:
      field = port_;
      break;
    case kServerControl:
      field = server_;
      break;
    case kPasswordControl:
      field = password_;
      break;
    case kIntervalControl:
      field = interval_;
      break;
    case kPlayFromControl:
      field = play_from_;
      break;
    case kPlayToControl:
      field = play_to_;
      break;
    case kAccountControl:
      account_->setFocus();
      // The account combo box only takes focus; its text is not selected.
      return;
    default:
      return;
  }
  field->setFocus();
  // Selecting all means the user's next keystroke replaces the field's content.
  field->selectAll();
}

PreviewHost::Range SettingsDialog::PreviewRange() {
  // Called by the ringer while a preview plays; the model supplies the range.
  return model_->PreviewRange();
}

void SettingsDialog::ShowPreviewPosition(const std::string& text) {
  // The model records the text so the next Exchange keeps it. The field is updated directly
  // because this call does not go through WriteWidgets.
  model_->ShowPreviewPosition(text);
  SetText(preview_position_, text);
}

}  // namespace kitemail
