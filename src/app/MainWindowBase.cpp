/*
 * Gives the main windows their shared frame and passes activation, keys and closing on to App and
 * the shell. A close is answered by Event_CancelClosing, which may hide the window, refuse, or
 * start the program's quit and then follow its outcome.
 */
#include "app/MainWindowBase.h"

#include "app/App.h"
#include "app/AppShell.h"
#include "app/MenuBar1.h"
#include "text/Localisation.h"
#include "util/CloseAnswer.h"
#include "util/Fncts.h"
#include "util/Guarded.h"
#include "util/WindowBoxes.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>

MainWindowBase::MainWindowBase(const QString &name, QSize designSize) : QMainWindow(nullptr), name_(name) {
  setObjectName(name);
  // Closing this window must not make Qt quit by itself; the quit goes through the shell's
  // sequence.
  setAttribute(Qt::WA_QuitOnClose, false);
  WindowBoxes::Apply(*this, Qt::Window, {.close = true, .minimise = true, .maximise = true});
  setWindowTitle(Localisation::Txt_Attente());
  auto *content = new QWidget(this);
  content->setObjectName(name + QStringLiteral("Content"));
  setCentralWidget(content);
  // The controls are placed for the design size from the start.
  content->resize(designSize);
  MenuBar1::get().installOn(this);
  // The help-tag setting changed in the preferences window.
  connect(&App::get(), &App::HelpTagsShownChanged, this, [this] { AffMasqHelpTag(QString(), QString()); });
}

void MainWindowBase::Event_Activated() {
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr))
    App::get().MngFenetr(name_, 0, false, false);
}

void MainWindowBase::AffMasqHelpTag(const QString &key, const QString &tag) {
  // The store goes in and comes back updated, so what one call records is there for the next.
  helpTagStore_ = Fncts::CmAffMasqHelpTag(this, helpTagStore_, key, tag);
}

void MainWindowBase::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // Qt sends this event on losing activation too; the second test keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    Fncts::Guarded("MainWindowBase::Event_Activated", [this] { Event_Activated(); });
}

void MainWindowBase::keyPressEvent(QKeyEvent *event) {
  AppShell *shell = App::shell();
  // Without a shell the key is not consumed and takes Qt's usual path.
  const bool consumed = Fncts::GuardedValue("MainWindowBase::Event_KeyDown", true,
                                            [&] { return shell ? shell->MainWindowKeyDown(event->text()) : false; });
  if (consumed)
    event->accept();
  else
    QMainWindow::keyPressEvent(event);
}

void MainWindowBase::closeEvent(QCloseEvent *event) {
  Fncts::AnswerClose(event, "MainWindowBase::Event_CancelClosing",
                     [this] { return Event_CancelClosing(App::get().AppQuitting()); });
}

bool MainWindowBase::Event_CancelClosing(bool appQuitting) {
  App &app = App::get();
  if (Fncts::DrapMenu) {
    // Comes first: when the application is already closing its windows, asking again or starting
    // another quit would hold it up.
    if (appQuitting)
      return false;
    if (Fncts::ShiftClose()) {
      // With Shift the window is only hidden by the window manager, and the close itself is
      // refused.
      app.MngFenetr(name_, 0, false, true);
      return true;
    }
    if (KeepOpenBeforeQuit())
      return true;
    // DrapOkQuit is read after ClosePanel returns, so a quit refused along the way keeps this
    // window open as well.
    if (AppShell *shell = App::shell())
      shell->ClosePanel(); // the program's quit sequence
    // The window closes only when the quit went ahead.
    return !app.DrapOkQuit;
  }
  // While DrapMenu is false no quit is started from here: the close passes only if the quit was
  // already granted, otherwise it beeps and is refused.
  if (app.DrapOkQuit)
    return false;
  Fncts::BeepNbT(1);
  return true;
}
