#pragma once

// For the tests that link the whole program (qv_test_shell): the program's
// windows made by earlier tests of the process deleted, and the window the
// shell had in front forgotten, so that a test starts, as in a process of
// its own, with none of them.

#include "about/WinInfos.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "keyviewer/WinKey.h"
#include "shell/Shell.h"

#include "PanelWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

namespace testsupport {

// The windows above first, as the program's end deletes them, the panel's
// last (PanelWindows.h); each as an object (some keep their destructor
// private), and none twice (one may take another with it). Each is made
// again by its get().
inline void deleteProgramWindows() {
  // A window closed by an earlier test (one deleted on close) is gone only
  // once its deferred deletion has run; no event loop of the test ran it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QList<QPointer<QObject>> made{WinInfos::existing(), WinKey::existing(), WinGalr::existing(),
                                      WinCapt::existing()};
  for (const QPointer<QObject> &w : made)
    delete w.data();
  deletePanelWindows();
  Shell::get().resetForTests();
}

// The program as a process of its own starts it, for the tests that run
// its start-up: no window of it, the program-wide flags as they start, and
// no preferences folder in the test's home (what an earlier start-up made
// there and its quit wrote).
inline void freshProgram() {
  deleteProgramWindows();
  freshStartState();
}

// A fixture on Base whose tests start with the program afresh.
template <class Base> class FreshProgram : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    if (!::testing::Test::HasFatalFailure())
      freshProgram();
  }
};

} // namespace testsupport
