#pragma once

// The fixture of the About window's tests (here and in tests/shell).

#include "about/WinInfos.h"
#include "app/App.h"
#include "app/SharedResources.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "TestSupport.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

class WinInfosTest : public ::testing::Test {
protected:
  void SetUp() override {
    sharedresources::resetForTests();
    Fncts::DrapMenu = true;
    Fncts::AffHelpTag = true;
    App::get().DejaDonne = false;
    depth_ = Fncts::ModalDepth();
  }
  void TearDown() override {
    WinInfos::setModalRunnerForTests({});
    if (WinInfos *w = WinInfos::existing())
      w->FermeFentr();
    testsupport::waitUntil([] { return WinInfos::existing() == nullptr; }, 2000);
    sharedresources::resetForTests();
  }
  // Shows the window modally; `act` plays the user while it is shown.
  void showModal(WinInfos &w, std::function<void(WinInfos &)> act) {
    WinInfos::setModalRunnerForTests(std::move(act));
    w.ShowModal();
    WinInfos::setModalRunnerForTests({});
  }
  static int nbspCount(const QString &s) { return static_cast<int>(s.count(QChar(0x00A0))); }

  platform::fakes::FakePlatform fake;
  int depth_ = 0;
};
