// Real captures into the editor, run by the shell's capture commands.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptureTool.h"
#include "measure/WinTransp.h"
#include "platform/CaptureTools.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "../../capture/EditorX11Fixture.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the capture commands of the shell against a real tool and checks the size of the picture
// that reaches the editor. The fixture swaps in the real tools after the base set-up and takes
// them out before the base tear-down. The test then captures the whole screen and the veil's
// rectangle in turn, on the same editor window.
class EditorX11 : public EditorX11On<ShellWindowFixture> {};

// Real captures with Debian's scrot under this display.
class RealCapture : public EditorX11 {
protected:
  platform::QtCaptureTools realTools;
  std::optional<platform::ScopedOverrides> realRuns;
  void SetUp() override {
    EditorX11::SetUp();
    if (HasFatalFailure())
      return;
    platform::Overrides o;
    o.captureTools = &realTools;
    // Only the capture tools are overridden: the test still reads its dialogs from the fixture's
    // fake.
    realRuns.emplace(o);
  }
  void TearDown() override {
    realRuns.reset();
    EditorX11::TearDown();
  }
  // The three steps go in order: A must leave its name in the mailbox before B and C run, and an
  // empty mailbox marks the end. A failed ASSERT here leaves this helper only, not the test that
  // called it.
  void capture(bool veil) {
    Shell::get().CmdShellCaptEcrA(QString(), veil);
    ASSERT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
    Shell::get().CmdShellCaptEcrB();
    Shell::get().CmdShellCaptEcrC();
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.ThrPt1().isEmpty(); }, 30000)) << "the capture never ended";
  }
};

TEST_F(RealCapture, FullScreenAndVeilCapturesHaveTheirSizes) {
  const QString tool = capturetool::find();
  if (QFileInfo(tool).fileName() != QLatin1String("scrot"))
    GTEST_SKIP() << "scrot is not the tool found here: " << tool.toStdString();
  capture(false);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), screen) << fake.dialogs.texts().join("|").toStdString();
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_TRUE(Fncts::DrapMenu);

  // The first capture left the picture marked as unsaved; the mark is cleared before the next one.
  c->Img.markClean();
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(100, 120, 320, 200);
  veil.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil, testsupport::kDesktopMs));
  // Read once the veil is exposed and before the capture hides it, so the size compared is the one
  // it had on screen.
  const QRect r = veil.geometry();
  capture(true);
  EXPECT_FALSE(veil.isVisible()) << "hidden before the tool ran";
  EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), r.size());
}

} // namespace
