#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// How long a dialog waits for the window it comes over to be placed.
constexpr int kPlacementWaitMs = 1000;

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

// The rectangle of `size` centred over `owner` (a window's frame) and kept
// inside the screen's available area.
QRect centredOver(const QRect &owner, QSize size, const QRect &area) {
  QRect place(QPoint(), size);
  place.moveCenter(owner.center());
  place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
  place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
  return place;
}

// The frame the window manager will put around a window it has not mapped
// yet: its own once known, else that of the window named, else
// that of the active window (a window manager draws its windows' frames
// alike). Qt learns a frame only once the window is framed; a window placed
// by its size alone comes up off by half its frame, a title bar's height.
QMargins expectedFrame(const QWidget &window, const QWindow *over) {
  if (const QWindow *own = window.windowHandle(); own && own->handle() && !own->frameMargins().isNull())
    return own->frameMargins();
  if (over && over->handle() && over->isVisible())
    return over->frameMargins();
  if (const QWidget *active = QApplication::activeWindow(); active && active != &window && active->windowHandle())
    return active->windowHandle()->frameMargins();
  return {};
}

// Puts a window about to be shown with the top left corner of its frame (the
// window manager's, once it is framed) at that point.
void placeFrame(QWidget &window, const QPoint &frameTopLeft) {
  window.move(frameTopLeft);
  // Once the window has its own, Qt passes a place to it as the client's,
  // whose frame a window manager then puts a frame's size up and left;
  // given as the frame's (ICCCM's north-west gravity), every window manager
  // puts the frame there.
  if (QWindow *own = window.windowHandle(); own && own->handle())
    own->setFramePosition(frameTopLeft);
}

// Places a dialog on its final size: a message box lays its text out (and
// wraps it) in its own show event, so the size known before is not the one
// it comes up with. The dialog's show event is delivered first, then the
// dialog is centred over its owner, before the window is mapped. Only the
// program's show places it: the one Qt sends as the window manager gives
// the dialog back after a minimise (as it does a box sent to another
// desktop and brought back) leaves it where the window manager and the
// user have it.
class CentreOnShow final : public QObject {
public:
  CentreOnShow(QWidget &dialog, const QWindow *over) : QObject(&dialog), dialog_(dialog), over_(over) {
    dialog.installEventFilter(this);
  }

  // Where the dialog goes for its size now.
  void place() {
    const QWidget *active = QApplication::activeWindow();
    const QScreen *screen = over_ ? over_->screen() : active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
      return;
    const QRect area = screen->availableGeometry();
    const QRect owner = over_ ? over_->frameGeometry() : active ? active->frameGeometry() : area;
    PlaceFrameCentred(dialog_, owner, area, over_);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != &dialog_ || event->type() != QEvent::Show || event->spontaneous() || delivering_)
      return false;
    delivering_ = true;
    QCoreApplication::sendEvent(&dialog_, event);
    delivering_ = false;
    place();
    return true;
  }

private:
  QWidget &dialog_;
  QPointer<const QWindow> over_;
  bool delivering_ = false;
};

// A window that the window manager frames, shown full screen or without a
// frame, has none.
bool takesAFrame(const QWindow &window) {
  return !(window.flags() & Qt::FramelessWindowHint) && !(window.windowStates() & Qt::WindowFullScreen);
}

// A window shown and not framed yet, while the program's other windows
// have their frames: a window manager may frame a window only after it
// has mapped it (KWin, as it does a window shown again, draws its title
// bar around it a moment later), and until then the window's frame is
// neither where nor of the size it comes up with.
bool frameOwed(const QWindow &window) {
  if (!takesAFrame(window) || !window.frameMargins().isNull())
    return false;
  const QWindowList windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(), [&](const QWindow *other) {
    return other != &window && other->isExposed() && takesAFrame(*other) && !other->frameMargins().isNull();
  });
}

// A window just shown is placed by the window manager when it maps and
// frames it: until then its frame is not where it will come up. Waits for
// it, bounded, the user's input held back.
void awaitPlacement(const QWindow *over) {
  if (!over || !over->isVisible() || over->windowState() == Qt::WindowMinimized)
    return;
  QPointer<const QWindow> watched(over);
  const auto placed = [&] {
    return !watched || !watched->isVisible() || (watched->isExposed() && !frameOwed(*watched));
  };
  QDeadlineTimer deadline(kPlacementWaitMs);
  while (!placed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
}

// A dialog comes up over the window it concerns (the one the request
// names, else the active window, else the middle of the screen), centred
// on the size it is shown at, and in front of the window kept on top. It
// stays modal for the whole application.
void inFront(QWidget &dialog, const QWindow *over) {
  awaitPlacement(over);
  dialog.adjustSize();
  auto *centre = new CentreOnShow(dialog, over);
  centre->place(); // a first place, from the size known now
  KeepInFrontOfWindowKeptOnTop(dialog);
  // With no window kept on top (the editor alone, as when it is the start
  // window), the dialog belongs to the window it concerns: without an
  // owner Qt makes it transient for the whole program, and a window
  // manager may raise that window over it.
  dialog.winId();
  QWindow *own = dialog.windowHandle();
  if (own && !own->transientParent() && over && over->isVisible())
    own->setTransientParent(const_cast<QWindow *>(over));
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

void PlaceFrameCentred(QWidget &window, const QRect &over, const QRect &area, const QWindow *frameLike) {
  placeFrame(window, centredOver(over, window.size().grownBy(expectedFrame(window, frameLike)), area).topLeft());
}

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
