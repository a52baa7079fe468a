#include "shell/Shell.h"

#include "app/App.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"

#include <QToolButton>

void Shell::Install() {
  App::setShell(&get());
}

Shell &Shell::get() {
  static Shell shell;
  return shell;
}

bool Shell::MainWindowKeyDown(const QString &text) {
  return WinMain::Event_KeyDown(text);
}

void Shell::ClosePanel() {
  WinMain::get().close(); // the program's quit sequence
}

void Shell::RefreshHelpTags() {
  // Every one of these windows exists once start-up has finished.
  if (WinMain *w = WinMain::existing())
    w->AffMasqHelpTag(QString(), QString());
  if (WinCapt *w = WinCapt::existing())
    w->AffMasqHelpTag(QString(), QString());
  if (WinGalr *w = WinGalr::existing())
    w->AffMasqHelpTag(QString(), QString());
}

void Shell::FoldPanel() {
  if (WinMain *panel = WinMain::existing(); panel && panel->DisclosTriang->isChecked())
    panel->DisclosTriang->setChecked(false); // its handler folds the panel and clears the flag
}

QRect Shell::EditorGeometry() {
  WinCapt *editor = WinCapt::existing();
  return editor ? editor->geometry() : QRect();
}

QWidget *Shell::KeyViewerWindow() {
  return WinKey::existing();
}
