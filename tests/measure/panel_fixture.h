#pragma once

// The measuring panel built without the program's start-up, with the
// platform fakes in place and start-up marked finished: a panel as made,
// whatever an earlier test of the process did to the one before.

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/SharedResources.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include "PanelWindows.h"
#include "TestSupport.h"
#include "util/ScopedValue.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

class PanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    sharedresources::resetForTests();
    FileTypes::Initialize();
    App::get();
    testsupport::deletePanelWindows();
    panel = &WinMain::getWithoutOpening();
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
  }
  void TearDown() override {
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
    Fncts::ArretUrg = false;
    App::get().setGalEnCours(false);
    App::get().LoupeElt.clear();
    sharedresources::resetForTests();
  }
  // Sets the veil button without running its handler.
  void setVeilButton(bool pressed) {
    ScopedValue cleared(Fncts::AinitProg, false);
    panel->SegButtFront->setChecked(pressed);
  }
  void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

  platform::fakes::FakePlatform fake;
  WinMain *panel = nullptr;
};
