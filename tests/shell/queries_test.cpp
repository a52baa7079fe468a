// Asking about the windows makes none: the enabling, the menu bar's
// enabling, the window manager's query and the application's activation
// read only the windows that exist. The test starts with none: the windows
// earlier tests of the process made are deleted first.
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include "ProgramWindows.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

QStringList madeWindows() {
  QStringList out;
  if (WinMain::existing())
    out << "WinMain";
  if (WinTransp::existing())
    out << "WinTransp";
  if (WinCapt::existing())
    out << "WinCapt";
  if (WinGalr::existing())
    out << "WinGalr";
  if (WinPref::existing())
    out << "WinPref";
  if (WinKey::existing())
    out << "WinKey";
  if (WinInfos::existing())
    out << "WinInfos";
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isWindow() && w->objectName().startsWith("Win"))
      out << w->objectName();
  return out;
}

// No window of the program exists at the start, whatever ran before in the
// process (each is made again by its get() after the test).
class Queries : public ::testing::Test {
protected:
  void SetUp() override { testsupport::deleteProgramWindows(); }
  platform::fakes::FakePlatform fake;
};

TEST_F(Queries, AskingForTheEnablingMakesNoWindow) {
  ScopedValue<bool> menu(Fncts::DrapMenu), started(Fncts::AinitProg);
  FileTypes::Initialize();
  App &app = App::get();
  (void)MenuBar1::get();
  Shell::get().AddMenuHandlers();
  ASSERT_TRUE(madeWindows().isEmpty()) << madeWindows().join(", ").toStdString();
  for (bool free : {true, false}) {
    Fncts::DrapMenu = free;
    Fncts::AinitProg = true;
    app.EnableMenuBoutons();
    app.Event_MenuBarSelected();
    EXPECT_EQ(app.MngFenetr(QString(), -128, false, false), QStringLiteral("WinMain"));
    Shell::get().Event_Activated();
    EXPECT_TRUE(madeWindows().isEmpty()) << "free=" << free << ": " << madeWindows().join(", ").toStdString();
  }
  // The items still follow the free flag.
  Fncts::DrapMenu = true;
  app.Event_MenuBarSelected();
  EXPECT_TRUE(ApplePrefs()->isEnabled());
  EXPECT_FALSE(CaptEnreg()->isEnabled()) << "no editor, no picture to save";
  EXPECT_FALSE(EditClear()->isEnabled()) << "no veil, nothing to erase";
}

} // namespace
