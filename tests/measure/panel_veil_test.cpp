// The panel's veil controls, driven by clicks with the modifier keys of the
// key-state fake.
#include "PanelVeilFixture.h"
#include "platform/Os.h"

#include "text/Localisation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using PanelVeilTest = PanelVeilFixture;

// Clicks on the panel's veil, colour and picture buttons, moves of its opacity slider and mouse
// releases on its read-outs are checked by their effect on the veil window, WT_RectColor, the
// dialogs and the clipboard. Modifier keys are set in fake.keys and dialog answers queued before
// the click, since the handlers read them while it is processed. Fncts::AinitProg stands for a
// finished start-up: while it is false the veil button, the picture button and the slider leave
// the veil as it is.
TEST_F(PanelVeilTest, PlainClickOnReleasedButtonShowsTheVeil) {
  click(panel->SegButtFront);
  EXPECT_TRUE(panel->SegButtFront->isChecked());
  EXPECT_TRUE(veil->isVisible());
}

TEST_F(PanelVeilTest, PlainClickOnPressedButtonHidesTheVeil) {
  showVeil();
  // The button is set down to match the veil already shown, so that the click is one that releases
  // it.
  setVeilButton(true);
  panel->CheckBoxQtLoupe->setChecked(true);
  panel->CheckBoxQtLoupe->setEnabled(false);
  click(panel->SegButtFront);
  EXPECT_FALSE(panel->SegButtFront->isChecked());
  EXPECT_FALSE(veil->isVisible());
  EXPECT_TRUE(fake.opener.started.isEmpty());
  panel->CheckBoxQtLoupe->setChecked(false);
  panel->CheckBoxQtLoupe->setEnabled(true);
}

TEST_F(PanelVeilTest, AltClickOnPressedButtonShowsTheVeilWithoutSwitching) {
  setVeilButton(true);
  for (bool withShift : {false, true}) {
    veil->hide();
    // Each pass hides the veil and presses the button again, so the second pass cannot succeed on
    // what the first left behind.
    setVeilButton(true);
    fake.keys.altDown = true;
    fake.keys.shiftDown = withShift;
    click(panel->SegButtFront);
    EXPECT_TRUE(veil->isVisible()) << withShift;
    EXPECT_FALSE(veil->fullScreenState()) << withShift;
  }
}

TEST_F(PanelVeilTest, BeforeStartUpTheButtonOnlyHandsTheFocusBack) {
  Fncts::AinitProg = false;
  click(panel->SegButtFront);
  EXPECT_FALSE(veil->isVisible());
}

TEST_F(PanelVeilTest, AltOnTheColourButtonShowsTheCodeAndChangesNothing) {
  panel->WT_RectColor = QColor(0x7F, 0x00, 0x7F);
  fake.keys.altDown = true;
  fake.keys.shiftDown = true; // Alt wins
  click(panel->PushButtSelColRect);
  ASSERT_EQ(fake.dialogs.shown.size(), 1);
  // The last two digits are transparency, the reverse of QColor's alpha: an opaque colour, alpha
  // 255, is written 00.
  EXPECT_EQ(fake.dialogs.shown.at(0).message.body, Localisation::Txt_CodeCoul() + QStringLiteral("&c7F007F00"));
  EXPECT_EQ(fake.dialogs.shown.at(0).message.action, Localisation::Btn_Ok());
  EXPECT_EQ(panel->WT_RectColor, QColor(0x7F, 0x00, 0x7F));
}

TEST_F(PanelVeilTest, SuperOnTheColourButtonIsAltOnLinuxOnly) {
  struct Case {
    platform::Os os;
    bool showsCode;
  };
  for (const Case c : {Case{platform::Os::Linux, true}, Case{platform::Os::Windows, false}}) {
    platform::ScopedOs os(c.os);
    // Emptied on each pass, so that at(0) is a dialog of this click.
    fake.dialogs.shown.clear();
    panel->WT_RectColor = QColor(0x7F, 0x00, 0x7F);
    fake.keys.superDown = true;
    click(panel->PushButtSelColRect);
    fake.keys.superDown = false;
    // The text is compared, not just the number of dialogs, because a click that does not count as
    // Alt may open another dialog. The empty check comes first to keep at(0) within the list.
    const bool code = !fake.dialogs.shown.isEmpty() && fake.dialogs.shown.at(0).message.body ==
                                                           Localisation::Txt_CodeCoul() + QStringLiteral("&c7F007F00");
    EXPECT_EQ(code, c.showsCode) << int(c.os);
    EXPECT_EQ(panel->WT_RectColor, QColor(0x7F, 0x00, 0x7F));
  }
}

TEST_F(PanelVeilTest, ShiftOnTheColourButtonRestoresTheDefault) {
  // Any colour but the default, so that the restoring can be seen.
  panel->WT_RectColor = QColor(0x10, 0x20, 0x30);
  fake.keys.shiftDown = true;
  click(panel->PushButtSelColRect);
  EXPECT_EQ(panel->WT_RectColor, QColor(0x7F, 0x00, 0x7F));
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(PanelVeilTest, TransparentColourFromThePickerIsMadeOpaque) {
  panel->WT_RectColor = QColor(0x10, 0x20, 0x30);
  QColor translucent(0x11, 0x22, 0x33);
  translucent.setAlpha(127); // alpha 128 in the colour text
  fake.dialogs.colorAnswers.enqueue(translucent);
  click(panel->PushButtSelColRect);
  // The message is waited for, as it may come after the click has returned.
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Plain) == 1; }));
  EXPECT_TRUE(fake.dialogs.texts().constLast().endsWith(QStringLiteral("Can't select a color with transparency.")));
  // Red, green and blue are kept as picked; only alpha changes, from 127 to 255.
  EXPECT_EQ(panel->WT_RectColor, QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(panel->WT_RectColor.alpha(), 255);
}

TEST_F(PanelVeilTest, CancelledPickerKeepsTheColour) {
  panel->WT_RectColor = QColor(0x10, 0x20, 0x30);
  fake.dialogs.colorAnswers.enqueue(std::nullopt);
  click(panel->PushButtSelColRect);
  EXPECT_EQ(panel->WT_RectColor, QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Plain), 0);
}

TEST_F(PanelVeilTest, PictureButtonShowsTheVeilBeforeItsDialog) {
  bool veilShownAtDialog = false;
  // The veil is sampled while the dialog is open. A check after the click could not tell whether
  // the veil came up before the dialog or after it.
  fake.dialogs.whileOpen = [&] { veilShownAtDialog = veil->isVisible(); };
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  click(panel->PushButtImgFd);
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Open), 1);
  EXPECT_EQ(fake.dialogs.shown.at(0).file.title, Localisation::Txt_SelectFichImg());
  EXPECT_TRUE(veilShownAtDialog);
  EXPECT_TRUE(veil->isVisible());
}

TEST_F(PanelVeilTest, PictureButtonDoesNothingBeforeStartUp) {
  Fncts::AinitProg = false;
  click(panel->PushButtImgFd);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_FALSE(veil->isVisible());
}

TEST_F(PanelVeilTest, SliderSetsTheOpacityOnlyAfterStartUp) {
  Fncts::AinitProg = true;
  panel->SliderTransp->setValue(60);
  // 60 percent of 255 is 153.
  EXPECT_EQ(veil->opacityAlpha(), 153);
  Fncts::AinitProg = false;
  panel->SliderTransp->setValue(100);
  // 100 percent would give 255; the veil keeps 153 because the slider moved with the flag cleared.
  EXPECT_EQ(veil->opacityAlpha(), 153);
}

TEST_F(PanelVeilTest, AClickOnAReadOutCopiesItsTextEdgesIncluded) {
  QLabel *angle = panel->StTextAngRect;
  angle->setText(QStringLiteral("…°"));
  // A known text, so that a release that copies nothing can be told from one that does.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // The press is always inside the label, so only the point of release decides.
  auto release = [&](QPoint at) {
    QTest::mousePress(angle, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(angle, Qt::LeftButton, {}, at);
  };
  // One pixel left of the label, then one past the lower limit: neither release copies or plays a
  // sound.
  release(QPoint(-1, 3));
  release(QPoint(3, angle->height() + 1));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_TRUE(fake.sounds.played.isEmpty());

  // The last pixel is at width - 1 and height - 1, yet a release at width and height still counts:
  // the limits run from 0 to the full size, both included.
  release(QPoint(angle->width(), angle->height()));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("…°"));
  EXPECT_EQ(fake.sounds.played, QList<QString>{QStringLiteral("Bip.wav")});

  panel->StTextTaillRect->setText(QStringLiteral("12, 34"));
  QTest::mouseClick(panel->StTextTaillRect, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12, 34"));
  angle->setText(QStringLiteral("…"));
  panel->StTextTaillRect->setText(QStringLiteral("…"));
}

} // namespace
