/*
 * Gives each shell test the same starting state: SetUp builds the menu bar and the panel, clears
 * the jobs and flags an earlier test left, hides the windows, and lets EnableMenuBoutons set the
 * controls from that state last. The windows outlive a test but its fakes do not, so sounds are
 * dropped before and after it. A derived fixture calls this SetUp before its own steps and this
 * TearDown after them.
 */
#pragma once

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/SharedResources.h"
#include "capture/UpDownArrows.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The shell's objects without the program's start: the panel built without
// its opening, every desktop service faked, the interface free.
class ShellFixture : public ::testing::Test {
protected:
  // Built with the fixture, before SetUp runs, so that windows first made there already meet the
  // fakes.
  platform::fakes::FakePlatform fake;

  void SetUp() override {
    // Sounds loaded under an earlier test belong to its fakes.
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
    FileTypes::Initialize();
    App &app = App::get();
    (void)MenuBar1::get();
    Shell::get().AddMenuHandlers();
    (void)WinMain::getWithoutOpening();
    Shell::get().resetForTests();
    app.DrapOkQuit = false;
    app.DejaDonne = false;
    app.MailboxIdle();
    app.setGalEnCours(false);
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    hideAll();
    WinPref::get().CheckBoxUneFenetr->setChecked(false);
    WinMain::get().SegButtFront->setChecked(false);
    // As at the end of start-up: every control follows the state.
    WinCapt::get().DebutCapt(QString(), false, false);
    app.EnableMenuBoutons();
  }

  void TearDown() override {
    sharedresources::resetForTests();
    Fncts::ResetPlayTForTests();
    hideAll();
    Fncts::AinitProg = false;
    Fncts::DrapMenu = true;
  }

  static void hideAll() {
    // existing() gives null for a window not yet made, so hiding them builds none.
    for (QWidget *w : std::initializer_list<QWidget *>{WinMain::existing(), WinCapt::existing(), WinGalr::existing(),
                                                       WinPref::existing(), WinTransp::existing()})
      if (w)
        w->hide();
  }

  // Keeps the order in which the dialogs were shown.
  QStringList plainTexts() const {
    QStringList out;
    for (const auto &s : fake.dialogs.shown)
      if (s.kind == platform::fakes::FakeDialogs::Kind::Plain)
        out.append(s.text);
    return out;
  }
};
