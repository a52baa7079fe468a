// The veil's windowed rectangle, kept through full screen: minimised and
// taken back, hidden and shown, the quit writes the rectangle it had in a
// window, and the way back to the window ends there.
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The panel and the veil are single objects of the process, so whatever a test changes on them or
// on the preferences folder has to be put back afterwards.
class VeilWindowedRect : public ::testing::Test {
protected:
  // Declared first, so it is in place before the panel and the veil are fetched and is destroyed
  // after the other members.
  platform::fakes::FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  WinTransp &veil = WinTransp::get();
  QTemporaryDir prefs;
  // Takes its value during construction, before SetUp points the folder at the temporary one.
  QString savedFolder = Fncts::DossierPref;

  void SetUp() override {
    ASSERT_TRUE(prefs.isValid());
    Fncts::DossierPref = prefs.path();
    panel.SegButtFront->setChecked(true);
    panel.ChgtPleinEcr(false);
  }
  // Also runs when SetUp or the test stopped on a fatal failure, so the veil does not stay in full
  // screen.
  void TearDown() override {
    panel.ChgtPleinEcr(false);
    veil.hide();
    Fncts::DossierPref = savedFolder;
  }
  // Saves as the quit does, then reads the file back. A file that cannot be opened gives an empty
  // text, which fails the caller's search.
  QString written() {
    Shell::get().PrefsSauver();
    QFile file(QDir(prefs.path()).filePath(QStringLiteral("Quorvane Prefs.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  bool fullScreenShown() {
    // A minimised window can keep its full-screen flag, so isFullScreen alone would pass too
    // early.
    return veil.isVisible() && veil.isFullScreen() && !veil.isMinimized() &&
           veil.geometry() == QGuiApplication::primaryScreen()->geometry();
  }
};

} // namespace

TEST_F(VeilWindowedRect, EveryWayThroughFullScreenKeepsTheWindowedRect) {
  struct Way {
    const char *name;
    std::function<void()> inFullScreen;
  };
  const Way ways[] = {
      {"minimised and taken back",
       [&] {
         // Adding the flag keeps the full-screen state. The test does nothing to restore the
         // window: the wait passes only once the veil is back by itself.
         veil.setWindowState(veil.windowState() | Qt::WindowMinimized);
         ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenShown(); }, 3000));
       }},
      {"hidden and shown",
       [&] {
         veil.hide();
         veil.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil));
       }},
      {"nothing", [] {}},
  };
  int n = 0;
  for (const Way &way : ways) {
    for (const bool quit : {true, false}) {
      const std::string what = std::string(way.name) + (quit ? ", then the quit" : ", then back");
      // Each of the six cases has its own rectangle: 200,150,300,200 for n = 0, then
      // 217,163,305,203 for n = 1. A rectangle left over from an earlier case therefore cannot
      // pass.
      const QRect windowed(200 + 17 * n, 150 + 13 * n, 300 + 5 * n, 200 + 3 * n);
      ++n;
      veil.show();
      veil.setGeometry(windowed);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil));
      ASSERT_TRUE(
          testsupport::waitUntil([&] { return veil.geometry() == windowed && !veil.returningToWindow(); }, 3000))
          << what << ": " << qPrintable(shownRect(veil.geometry()));
      panel.ChgtPleinEcr(true);
      ASSERT_TRUE(testsupport::waitUntil([&] { return fullScreenShown(); }, 3000)) << what;
      way.inFullScreen();
      // A failed ASSERT inside the lambda leaves only the lambda, so the test itself has to stop
      // here.
      ASSERT_FALSE(HasFatalFailure()) << what;
      EXPECT_EQ(veil.windowedRect(), windowed) << what;
      if (quit) {
        const QString text = written();
        // For n = 0 this is "Fenetre WinTransp :@: 200,150,300,200". The line break at the end
        // keeps a longer last number, such as 2000, from matching.
        const QString line = QStringLiteral("Fenetre WinTransp :@: %1,%2,%3,%4\n")
                                 .arg(windowed.x())
                                 .arg(windowed.y())
                                 .arg(windowed.width())
                                 .arg(windowed.height());
        EXPECT_TRUE(text.contains(line)) << what << "\n" << qPrintable(text);
        // Saving alone must end the full-screen state: this branch never asks the panel for it,
        // yet the wait below expects the window back.
        EXPECT_FALSE(veil.fullScreenState()) << what;
      } else {
        panel.ChgtPleinEcr(false);
      }
      EXPECT_TRUE(testsupport::waitUntil(
          [&] { return !veil.isFullScreen() && !veil.returningToWindow() && veil.geometry() == windowed; }, 3000))
          << what << ": back at " << qPrintable(shownRect(veil.geometry())) << ", expected "
          << qPrintable(shownRect(windowed));
      EXPECT_EQ(veil.windowedRect(), windowed) << what;
    }
  }
}
