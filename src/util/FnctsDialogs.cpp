// The modal-state stack and the dialog wrappers.
#include "util/Fncts.h"

#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "util/WindowKeeper.h"
#include "util/XConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace Fncts {
namespace {

// Saved values of DrapMenu, and whether each entry was pushed by a modal
// window (always True: nothing pushes otherwise).
struct ModalStack {
  QList<bool> TpTabDrapMenu;
  QList<bool> TpTabDpWinM;
};
ModalStack &modalStack() {
  static ModalStack stack;
  return stack;
}

std::function<QStringList(const QString &)> &filterTranslator() {
  static std::function<QStringList(const QString &)> fn;
  return fn;
}

QString qtFilterFor(const QString &filter) {
  if (filter.isEmpty())
    return QString();
  if (const auto &fn = filterTranslator())
    return fn(filter).join(QStringLiteral(";;"));
  return filter;
}

platform::MessageIcon iconFor(int16_t code) {
  switch (code) {
  case 0:
    return platform::MessageIcon::Note;
  case 1:
    return platform::MessageIcon::Caution;
  case 2:
    return platform::MessageIcon::Question;
  case 3:
    return platform::MessageIcon::Stop;
  default:
    return platform::MessageIcon::None;
  }
}

QString absolute(const QString &path) {
  return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

int16_t RetMngWinModal(int8_t mode, int16_t index) {
  auto &[TpTabDrapMenu, TpTabDpWinM] = modalStack();
  if (mode == 1 && index == -1) {
    TpTabDrapMenu.append(DrapMenu);
    TpTabDpWinM.append(true);
    DrapMenu = false;
    return static_cast<int16_t>(TpTabDpWinM.size() - 1);
  }
  if (mode == -1) {
    const qsizetype lastMenu = TpTabDrapMenu.size() - 1;
    const qsizetype lastWin = TpTabDpWinM.size() - 1;
    if (lastMenu == index && lastWin == index && index >= 0) {
      DrapMenu = TpTabDrapMenu.takeLast();
      TpTabDpWinM.removeLast();
      return static_cast<int16_t>(index - 1);
    }
    // Straight to the box: the stack is what went wrong.
    platform::dialogs().plainBox(QStringLiteral("Error !\nPlease contact the authors.\n"
                                                "DrapWinModal, they should be equals :\n"
                                                "CetInd = %1\nTpTabDrapMenu.LastIndex = %2\n"
                                                "TpTabDpWinM.LastIndex = %3")
                                     .arg(index)
                                     .arg(lastMenu)
                                     .arg(lastWin));
    return index;
  }
  return index;
}

int ModalDepth() {
  return static_cast<int>(modalStack().TpTabDpWinM.size());
}

ModalStateGuard::ModalStateGuard() : index_(RetMngWinModal(1, -1)) {}

ModalStateGuard::~ModalStateGuard() {
  RetMngWinModal(-1, index_);
}

ModalHold::~ModalHold() {
  Release();
}

int16_t ModalHold::Take() {
  if (!held_) {
    index_ = RetMngWinModal(1, -1);
    held_ = true;
  }
  return index_;
}

void ModalHold::Release() {
  if (!held_)
    return;
  held_ = false;
  RetMngWinModal(-1, index_);
}

namespace {

// The program's report of an internal error: the plain box, shown with the
// modal state pushed like every dialog.
void internalErrorBox(const QString &text) {
  ModalStateGuard modal;
  platform::dialogs().plainBox(text);
}

} // namespace

void InstallErrorAndBeepHandlers() {
  SetInternalErrorHandler(internalErrorBox);
  SetBeepHandler(BeepNbT);
}

namespace {

// The window ShowToFront brought forward, until the focus next changes (its
// own activation, or the user going elsewhere).
QPointer<QWidget> &comingToFront() {
  static QPointer<QWidget> window;
  return window;
}

void forgetOnFocusChange() {
  static bool connected = false;
  if (connected || !qApp)
    return;
  connected = true;
  QObject::connect(qApp, &QApplication::focusWindowChanged, qApp, [] { comingToFront().clear(); });
}

QWindow *windowOf(QWidget *w) {
  return w ? w->window()->windowHandle() : nullptr;
}

// How long a dialog waits for the window it comes over to be shown where Qt
// has it: a window manager on a busy machine may take a second or two to map
// a window it is given (KWin).
constexpr int kOwnerShownWaitMs = 3000;

// A window the act has just shown is placed by the window manager as it
// takes it, and Qt hears of that place only from the window manager's
// report: a window manager may map the window in its frame (Qt has it
// exposed from then on) before it places and maps the frame, and report
// the place after that (fluxbox). A dialog centred over Qt's copy then
// comes up over where the window was before. Waits until the screen shows
// the window, where Qt has it; bounded, the user's input held back.
void awaitShownWhereQtHasIt(const QWidget *owner) {
#ifdef QV_HAS_X11_CONNECTION
  if (!owner || !owner->isVisible() || owner->isMinimized() || !owner->internalWinId())
    return;
  const x11::Connection x = x11::Connection::open();
  if (!x.ok())
    return;
  const auto id = static_cast<uint32_t>(owner->internalWinId());
  QPointer<const QWidget> watched(owner);
  const auto shown = [&] {
    const QWindow *w = watched && watched->isVisible() ? watched->windowHandle() : nullptr;
    return !w || (x.viewable(id) && x.clientRect(id) == w->geometry());
  };
  QDeadlineTimer deadline(kOwnerShownWaitMs);
  while (!shown() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
#else
  (void)owner;
#endif
}

// The window a dialog concerns (DialogOwnerWindow), brought to the front
// and shown where Qt has it.
QWindow *ownerInFront(QWidget *parent) {
  ShowToFront(parent);
  QWidget *owner = DialogOwnerWindow(parent);
  awaitShownWhereQtHasIt(owner);
  return windowOf(owner);
}

} // namespace

void ShowToFront(QWidget *window) {
  if (!window)
    return;
  window->show();
  if (WindowKeeper *keeper = WindowKeeper::find(*window))
    keeper->beforeShownToFront();
  window->raise();
  // The window manager may give the keyboard to a window shown in front of
  // a full-screen one itself, and take the full screen away on a request.
  if (!WindowKeeper::activationLeavesFullScreen(*window))
    window->activateWindow();
  if (WindowKeeper *keeper = WindowKeeper::find(*window))
    keeper->keyboardGiven();
  if (!window->isActiveWindow()) {
    forgetOnFocusChange();
    comingToFront() = window->window();
  }
}

QWidget *DialogOwnerWindow(QWidget *parent) {
  if (parent)
    return parent->window();
  QWidget *coming = comingToFront();
  if (coming && coming->isVisible())
    return coming;
  return QApplication::activeWindow();
}

QString FoldDialogText(const QString &message, const QString &explanation) {
  QString body = message;
  if (!explanation.isEmpty())
    body = message.isEmpty() ? explanation : message + QStringLiteral("\n \n") + explanation;
  return body.isEmpty() ? QStringLiteral(" ") : body;
}

int16_t MyDialogBox(const QString &message, const QString &explanation, const QString &actionCaption,
                    const QString &cancelCaption, const QString &alternateCaption, int16_t icon, QWidget *parent,
                    bool) {
  ModalStateGuard modal;
  platform::MessageRequest request;
  request.icon = iconFor(icon);
  request.over = ownerInFront(parent);
  if (actionCaption.isEmpty()) {
    InternalError(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    request.action = QCoreApplication::translate("QPlatformTheme", "OK");
  } else {
    request.action = actionCaption;
  }
  request.cancel = cancelCaption;
  request.alternate = alternateCaption;
  request.body = FoldDialogText(message, explanation);
  switch (platform::dialogs().message(request)) {
  case platform::MessageAnswer::Action:
    return 1;
  case platform::MessageAnswer::Cancel:
    return cancelCaption.isEmpty() ? 0 : 2;
  case platform::MessageAnswer::Alternate:
    return alternateCaption.isEmpty() ? 0 : 3;
  case platform::MessageAnswer::Other:
    break;
  }
  return 0;
}

void SetFilterTranslator(std::function<QStringList(const QString &)> translator) {
  filterTranslator() = std::move(translator);
}

QString DialogStartFolder(const QString &initial) {
  if (!initial.isEmpty()) {
    const QFileInfo fi(initial);
    if (IsDoss_f(fi.absoluteFilePath()))
      return fi.absoluteFilePath();
    if (!QDir(fi.absoluteFilePath()).isRoot())
      return fi.absolutePath();
  }
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!docs.isEmpty())
    return docs;
  return RetDossCetApp();
}

namespace {

// Whether the initial item is a file inside a folder (the save dialog then
// suggests its name).
bool isFileInFolder(const QString &initial) {
  if (initial.isEmpty())
    return false;
  const QFileInfo fi(initial);
  return !IsDoss_f(fi.absoluteFilePath()) && !QDir(fi.absoluteFilePath()).isRoot();
}

} // namespace

QString MyDialogLoad(const QString &initial, const QString &title, const QString &filter, QWidget *parent, bool) {
  ModalStateGuard modal;
  platform::FileRequest request;
  request.title = title;
  request.over = ownerInFront(parent);
  request.startFolder = DialogStartFolder(initial);
  request.nameFilter = qtFilterFor(filter);
  const auto chosen = platform::dialogs().openFile(request);
  return chosen ? absolute(*chosen) : QString();
}

QString MyDialogSave(const QString &initial, const QString &title, const QString &filter, const QString &suggestedName,
                     QWidget *parent, bool) {
  ModalStateGuard modal;
  platform::FileRequest request;
  request.title = title;
  request.over = ownerInFront(parent);
  request.startFolder = DialogStartFolder(initial);
  QString suggestion = suggestedName;
  if (suggestion.isEmpty() && isFileInFolder(initial)) {
    const QString name = NrmStgEnc(QFileInfo(initial).fileName(), 0);
    suggestion = name.left(name.size() - Extension_f(initial, true).size());
  }
  request.suggestedName = suggestion;
  request.nameFilter = qtFilterFor(filter);
  const auto chosen = platform::dialogs().saveFile(request);
  return chosen ? absolute(*chosen) : QString();
}

QString MyDialogFolder(const QString &initial, const QString &title, QWidget *parent, bool) {
  ModalStateGuard modal;
  platform::FileRequest request;
  request.title = title;
  request.over = ownerInFront(parent);
  request.startFolder = DialogStartFolder(initial);
  const auto chosen = platform::dialogs().chooseFolder(request);
  return chosen ? absolute(*chosen) : QString();
}

} // namespace Fncts
