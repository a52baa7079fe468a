#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// The window kept above the others (the measuring panel, and the key viewer
// beside it): visible, not minimised, with the always-on-top flag; the
// active one first.
QWidget *windowKeptOnTop(const QWidget &dialog) {
  QWidget *found = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w == &dialog || !w->isVisible() || w->isMinimized() || !w->windowHandle() ||
        !(w->windowFlags() & Qt::WindowStaysOnTopHint))
      continue;
    if (w->isActiveWindow())
      return w;
    if (!found)
      found = w;
  }
  return found;
}

// A dialog comes up over the window it concerns (the one the request
// names, else the active window, else the middle of the screen) and in
// front of the window kept on top. It stays modal for the whole
// application.
void inFront(QWidget &dialog, const QWindow *over) {
  const QWidget *active = QApplication::activeWindow();
  const QScreen *screen = over ? over->screen() : active ? active->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    dialog.adjustSize();
    QRect place(QPoint(), dialog.size());
    place.moveCenter(over ? over->frameGeometry().center() : active ? active->frameGeometry().center() : area.center());
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height())));
    dialog.move(place.topLeft());
  }
  KeepInFrontOfWindowKeptOnTop(dialog);
}

std::optional<QString> fileChoice(QFileDialog &dialog, const FileRequest &request) {
  inFront(dialog, request.over);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QString path = dialog.selectedFiles().value(0);
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

} // namespace

void KeepInFrontOfWindowKeptOnTop(QWidget &dialog) {
  QWidget *top = windowKeptOnTop(dialog);
  if (!top)
    return;
  dialog.winId(); // its own window, to be given the owner before it shows
  if (QWindow *w = dialog.windowHandle())
    w->setTransientParent(top->windowHandle());
}

MessageAnswer QtDialogs::message(const MessageRequest &request) {
  QMessageBox box;
  box.setWindowTitle(QString());
  box.setTextFormat(Qt::PlainText);
  box.setText(request.body);
  switch (request.icon) {
  case MessageIcon::Note:
    box.setIcon(QMessageBox::Information);
    break;
  case MessageIcon::Caution:
    box.setIcon(QMessageBox::Warning);
    break;
  case MessageIcon::Question:
    box.setIcon(QMessageBox::Question);
    break;
  case MessageIcon::Stop:
    box.setIcon(QMessageBox::Critical);
    break;
  case MessageIcon::None:
    box.setIcon(QMessageBox::NoIcon);
    break;
  }
  QPushButton *action = box.addButton(request.action, QMessageBox::AcceptRole);
  QPushButton *cancel = request.cancel.isEmpty() ? nullptr : box.addButton(request.cancel, QMessageBox::RejectRole);
  QPushButton *alternate =
      request.alternate.isEmpty() ? nullptr : box.addButton(request.alternate, QMessageBox::DestructiveRole);
  box.setDefaultButton(action);
  // Escape and the close box must never pass for a button: Qt would press
  // the cancel button, or the only button, and a cancel button can be the
  // one that lets something go ("Quitter" an unsaved picture, "Oublier").
  // A hidden button of the box's own takes them.
  QPushButton *dismiss = box.addButton(QString(), QMessageBox::NoRole);
  dismiss->hide();
  box.setEscapeButton(dismiss);
  inFront(box, request.over);
  box.exec();
  const auto *clicked = box.clickedButton();
  if (clicked == nullptr || clicked == dismiss)
    return MessageAnswer::Other;
  // (Not the box's result: the first button's result code is 0, the code
  // of a rejected dialog.)
  if (clicked == action)
    return MessageAnswer::Action;
  if (cancel && clicked == cancel)
    return MessageAnswer::Cancel;
  if (alternate && clicked == alternate)
    return MessageAnswer::Alternate;
  return MessageAnswer::Other;
}

void QtDialogs::plainBox(const QString &text) {
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.addButton(QMessageBox::Ok);
  inFront(box, nullptr);
  box.exec();
}

std::optional<QString> QtDialogs::openFile(const FileRequest &request) {
  QFileDialog dialog(nullptr, request.title, request.startFolder, request.nameFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return fileChoice(dialog, request);
}

std::optional<QString> QtDialogs::saveFile(const FileRequest &request) {
  QString start = request.startFolder;
  if (!request.suggestedName.isEmpty())
    start = start.isEmpty() ? request.suggestedName : start + '/' + request.suggestedName;
  QFileDialog dialog(nullptr, request.title, start, request.nameFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  return fileChoice(dialog, request);
}

std::optional<QString> QtDialogs::chooseFolder(const FileRequest &request) {
  QFileDialog dialog(nullptr, request.title, request.startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return fileChoice(dialog, request);
}

std::optional<QColor> QtDialogs::pickColor(const QColor &initial, const QString &prompt, bool offerAlpha) {
  // Over the window whose button asked (the active one) and in front of the
  // panel, like every dialog: the picker's modal host is never on the
  // screen, so the user sees the picker alone.
  QColorDialog dialog(initial);
  if (!prompt.isEmpty())
    dialog.setWindowTitle(prompt);
  dialog.setOptions(offerAlpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
  inFront(dialog, nullptr);
  if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
    return std::nullopt;
  return dialog.selectedColor();
}

} // namespace platform
