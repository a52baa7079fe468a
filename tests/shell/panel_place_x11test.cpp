// Under openbox: the panel's saved place read back at a start.
// A place that would put the panel's frame, title bar included, off the
// screen gives the default place; the panel is shown where its whole frame
// is on the screen, and the quit writes the place it was shown at, never
// one the desktop gave it.
#include "measure/WinMain.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "QtPrint.h"
#include "TestSupport.h"
#include "panel_wm_fixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString prefsPath() {
  return QDir(Fncts::DossierPref).filePath(QStringLiteral("Quorvane Prefs.txt"));
}

class PanelPlace : public PanelUnderOpenbox {
protected:
  // The panel's frame on the root window: the client's origin widened by
  // the frame extents the window manager sets.
  QRect frameOnScreen() {
    WinMain &panel = WinMain::get();
    const QList<unsigned long> extents = x.longs(panel.winId(), "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
      return QRect();
    const QPoint origin = x.origin(panel.winId());
    const int left = int(extents[0]), right = int(extents[1]), top = int(extents[2]), bottom = int(extents[3]);
    return QRect(origin.x() - left, origin.y() - top, panel.width() + left + right, panel.height() + top + bottom);
  }

  // Each saved place read as at a start, the panel shown, then the quit's
  // writer run.
  void readShowAndQuit() {
    WinMain &panel = WinMain::get();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_GE(screen.width(), 1000);
    ASSERT_GE(screen.height(), 700);
    const QString height = QString::number(screen.height());
    struct Case {
      QString saved;
      QPoint want; // (-1, -1): the default place, at the top right
    };
    const Case cases[] = {
        {QStringLiteral("1500"), {-1, -1}},          // the top missing
        {QStringLiteral("-20,300"), {-1, -1}},       // left of the screen
        {QStringLiteral("300,-5"), {-1, -1}},        // above it
        {QStringLiteral("3000,300"), {-1, -1}},      // past its right edge
        {QStringLiteral("300,") + height, {-1, -1}}, // past its bottom
        {QStringLiteral("300,10"), {-1, -1}},        // the title bar above the top
        {QStringLiteral("1200,400"), {1200, 400}},   // on the screen
    };
    for (const Case &c : cases) {
      const std::string what = "saved " + c.saved.toStdString() + " under " + wm.name().toStdString();
      panel.hide();
      ASSERT_TRUE(testsupport::waitUntil([&] { return !panel.isVisible(); }, testsupport::kDesktopMs)) << what;
      {
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("Fenetre WinMain :@: ") + c.saved + QStringLiteral("\n")).toUtf8());
      }
      Fncts::AinitProg = false;
      Shell::get().PrefsCharger();
      Fncts::AinitProg = true;
      const QPoint want = c.want == QPoint(-1, -1) ? QPoint(screen.width() - panel.width() - 40, 50) : c.want;
      panel.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, testsupport::kDesktopMs)) << what;
      EXPECT_TRUE(testsupport::waitUntil(
          [&] {
            return x.origin(panel.winId()) == want && panel.geometry().topLeft() == want &&
                   screen.contains(frameOnScreen());
          },
          testsupport::kDesktopMs))
          << what << ": shown at " << qPrintable(shownRect(QRect(x.origin(panel.winId()), panel.size()))) << ", frame "
          << qPrintable(shownRect(frameOnScreen())) << ", expected at " << want.x() << "," << want.y();

      Shell::get().PrefsSauver(); // what the quit writes
      QFile file(prefsPath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      const QString line = QStringLiteral("Fenetre WinMain :@: %1,%2").arg(want.x()).arg(want.y());
      EXPECT_TRUE(text.contains(line + QStringLiteral("\n"))) << what << "\n" << qPrintable(text);
    }
  }

  QString savedLine() {
    Shell::get().PrefsSauver();
    QFile file(prefsPath());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("Fenetre WinMain :@: "));
    return at < 0 ? QString() : text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
  }
};

} // namespace

TEST_F(PanelPlace, SavedPlacesOffTheScreenGiveAPlaceWhereTheWholeFrameIsSeen) {
  readShowAndQuit();
}

// A place the desktop gives the panel (a pager's move, a tile to the
// screen's edge) is taken back, and the quit writes the panel's own place,
// shown or hidden.
TEST_F(PanelPlace, APlaceTheDesktopGivesIsTakenBackAndNeverWritten) {
  WinMain &panel = WinMain::get();
  const QPoint own(900, 400);
  ASSERT_TRUE(x.windowManagerCaughtUp());
  panel.setGeometry(QRect(own, panel.size()));
  const auto atOwn = [&] { return x.origin(panel.winId()) == own && panel.geometry().topLeft() == own; };
  ASSERT_TRUE(testsupport::waitUntil(atOwn, testsupport::kDesktopMs));
  const QString line = QStringLiteral("Fenetre WinMain :@: %1,%2").arg(own.x()).arg(own.y());
  for (const QString &imposed : {QStringLiteral("0,0,0,-1,-1"), QStringLiteral("0,30,700,-1,-1")}) {
    SCOPED_TRACE(imposed.toStdString());
    ASSERT_EQ(
        testsupport::runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"),
                                                        QString::number(panel.winId()), QStringLiteral("-e"), imposed}),
        0);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    EXPECT_TRUE(testsupport::waitUntil(atOwn, testsupport::kDesktopMs))
        << "at " << qPrintable(shownRect(QRect(x.origin(panel.winId()), panel.size())));
    EXPECT_EQ(savedLine(), line);
  }
  panel.hide();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !panel.isVisible(); }, testsupport::kDesktopMs));
  EXPECT_EQ(savedLine(), line);
}
