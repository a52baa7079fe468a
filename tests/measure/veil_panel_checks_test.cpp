// The panel's magnifier check when the veil comes up, and its help tags
// following the preference.
#include "app/App.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include <QCheckBox>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(VeilPanelChecks, UsableMagnifierWithTheBoxUntickedIsLeftAlone) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir dir;
  const QString program = dir.filePath("loupe");
  QFile(program).open(QIODevice::WriteOnly);
  WinMain &panel = WinMain::getWithoutOpening();
  App::get().LoupeElt = program;
  Fncts::AinitProg = false;
  panel.CheckBoxLcLoupe->setChecked(false);
  panel.CheckBoxQtLoupe->setEnabled(true);
  panel.VerifCheckLoupe(false);
  EXPECT_TRUE(fake.opener.started.isEmpty());
  EXPECT_FALSE(panel.CheckBoxLcLoupe->isChecked()); // never ticked by the check
  EXPECT_TRUE(panel.CheckBoxQtLoupe->isEnabled());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  // No program at all: the ticked box goes off, nothing is launched.
  App::get().LoupeElt.clear();
  panel.CheckBoxLcLoupe->setChecked(true);
  panel.VerifCheckLoupe(true);
  EXPECT_FALSE(panel.CheckBoxLcLoupe->isChecked());
  EXPECT_FALSE(panel.CheckBoxQtLoupe->isEnabled());
  EXPECT_TRUE(fake.opener.started.isEmpty());
  panel.CheckBoxQtLoupe->setEnabled(true);
}

TEST(VeilPanelChecks, HelpTagsRecordedOnceThenShownOrCleared) {
  WinMain &panel = WinMain::getWithoutOpening();
  const QString tag = panel.SliderTransp->toolTip();
  ASSERT_FALSE(tag.isEmpty());
  ScopedValue help(Fncts::AffHelpTag, false); // the preference off at start-up
  panel.AffMasqHelpTag(QString(), QString());
  EXPECT_TRUE(panel.SliderTransp->toolTip().isEmpty());
  Fncts::AffHelpTag = true;
  panel.AffMasqHelpTag(QString(), QString());
  EXPECT_EQ(panel.SliderTransp->toolTip(), tag);
  Fncts::AffHelpTag = false;
  panel.AffMasqHelpTag(QString(), QString());
  EXPECT_TRUE(panel.SliderTransp->toolTip().isEmpty());
  Fncts::AffHelpTag = true;
  panel.AffMasqHelpTag(QString(), QString());
}
