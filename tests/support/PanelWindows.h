#pragma once

// For the tests of the panel and its veil, linked with or without the shell:
// the windows of the measuring folder (and the preferences window, which
// the panel opens) made by earlier tests of the process deleted, so that a
// test starts, as in a process of its own, with none of them.

#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"
#include "util/plain/FnctsPlain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QPointer>

namespace testsupport {

// The preferences window, the veil and the panel, in that order, as the
// program's end deletes them; each as an object (some keep their destructor
// private), and none twice (one may take another with it). Each is made
// again by its get().
inline void deletePanelWindows() {
  const QList<QPointer<QObject>> made{WinPref::existing(), WinTransp::existing(), WinMain::existing()};
  for (const QPointer<QObject> &w : made)
    delete w.data();
  // The settings as a new start has them, as the new window shows them.
  if (App *app = App::existing())
    app->settings() = prefs::Settings();
}

// The program-wide flags as a start has them, and no preferences folder in
// the test's home (what an earlier start-up made there and its quit
// wrote).
inline void freshStartState() {
  Fncts::AinitProg = false;
  Fncts::DrapMenu = false;
  Fncts::AffHelpTag = false;
  Fncts::ArretUrg = false;
  if (Fncts::DefDossAppDataPref() && Fncts::DossierPref.startsWith(QDir::homePath() + u'/')) {
    ASSERT_TRUE(QDir(Fncts::DossierPref).removeRecursively());
  }
  Fncts::DossierPref.clear();
}

// A fixture on Base whose tests start with no panel window and the flags as
// a start has them.
template <class Base> class FreshPanel : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    if (::testing::Test::HasFatalFailure())
      return;
    deletePanelWindows();
    freshStartState();
  }
};

} // namespace testsupport
