#pragma once

// Helpers of the shell's tests of the panel under a real display (they link
// the whole program; panel_wm_fixture.h): the program's start-up on a fresh
// home with the panel shown, and reading a label's picture (LabelInk.h).

#include "about/WinInfos.h"
#include "measure/WinMain.h"
#include "util/Fncts.h"

#include "LabelInk.h"
#include "ProgramWindows.h"
#include "TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

// The program's start-up on a fresh home (the About window of the first run
// closed at once), then the panel shown. `panel` stays null on a failure.
// The program starts afresh (testsupport::freshProgram): the start-up runs
// only as the panel is made.
inline void startAndShowPanel(WinMain *&panel) {
  panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(testsupport::freshProgram());
  WinInfos::setModalRunnerForTests([](WinInfos &w) { w.FermeFentr(); });
  WinMain &p = WinMain::get();
  WinInfos::setModalRunnerForTests(nullptr);
  ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::AinitProg; }, 10000));
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  panel = &p;
}
