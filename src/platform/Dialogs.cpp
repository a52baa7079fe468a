#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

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
  box.exec();
}

std::optional<QString> QtDialogs::openFile(const FileRequest &request) {
  const QString path = QFileDialog::getOpenFileName(nullptr, request.title, request.startFolder, request.nameFilter);
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

std::optional<QString> QtDialogs::saveFile(const FileRequest &request) {
  QString start = request.startFolder;
  if (!request.suggestedName.isEmpty())
    start = start.isEmpty() ? request.suggestedName : start + '/' + request.suggestedName;
  const QString path = QFileDialog::getSaveFileName(nullptr, request.title, start, request.nameFilter);
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

std::optional<QString> QtDialogs::chooseFolder(const FileRequest &request) {
  const QString path = QFileDialog::getExistingDirectory(nullptr, request.title, request.startFolder);
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

std::optional<QColor> QtDialogs::pickColor(const QColor &initial, const QString &prompt, bool offerAlpha) {
  // Over the modal window that asks (the colour picker's host): the picker
  // lies in front of it, not somewhere apart from it, and in front of the
  // always-on-top panel beside it as well.
  QColorDialog dialog(initial, QApplication::activeModalWidget());
  dialog.setWindowTitle(prompt);
  dialog.setOptions(offerAlpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QColor c = dialog.selectedColor();
  if (!c.isValid())
    return std::nullopt;
  return c;
}

} // namespace platform
