// On Wayland itself (a headless weston without XWayland, run by
// tests/shell/wayland_native_run.sh): each window's flags, as Qt's Wayland
// platform has them, give exactly the boxes of its table, and a minimise
// asked of a window without that box (Qt's own title bar draws one on
// every window) does not lose the window.
//
// The title bar Qt draws is not open to the program, so its boxes are read
// from the flags Qt's platform window was given, not from the picture.
//
// The leak check at the end of the process: Qt's Wayland EGL integration
// loads the graphics driver (Mesa's, through libEGL) at the first window
// and unloads it as the application ends. The driver keeps blocks for as
// long as it is loaded (its processor's description, made once: on AMD
// processors a table of the L3 caches), and once it is gone LeakSanitizer
// finds them held by nothing, from a module it cannot name. So every
// library loaded when the first window is up stays loaded to the end: what
// the driver holds is still held when the check runs, and a leak in it is
// told by its name. QV_PLANT_LEAK=1 drops a block of ours at each test's
// start, for the test that checks that a leak of ours is still reported
// (tests/shell/wayland_planted_leak.sh).
#include "about/WinInfos.h"
#include "capture/WinCapt.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "util/WindowBoxes.h"

#include "TestSupport.h"
#include "WindowBoxRows.h"
#include "panel_startup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <link.h>
#include <string>
#include <vector>

namespace {

// Calls `seen` with each event an object receives while it lives.
class EventWatch : public QObject {
public:
  EventWatch(QObject *o, std::function<void(QEvent *)> seen) : object_(o), seen_(std::move(seen)) {
    o->installEventFilter(this);
  }
  ~EventWatch() override {
    if (object_)
      object_->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    seen_(e);
    return false;
  }

private:
  QPointer<QObject> object_;
  std::function<void(QEvent *)> seen_;
};

// Every library loaded now stays loaded until the process ends (a dlopen
// that loads nothing and marks the library never to be unloaded).
void keepLoadedLibraries() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *found) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string> *>(found)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  for (const std::string &path : paths)
    (void)dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// The planted leak: a block of ours, made and dropped.
[[gnu::noinline]] void plantLeak() {
  char *volatile block = static_cast<char *>(std::malloc(4321));
  block[0] = 1;
  block = nullptr;
}

class WindowBoxesOnWayland : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;

  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
      GTEST_SKIP() << "not on Wayland (run by wayland_native_run.sh)";
    WinMain *shown = nullptr;
    startAndShowPanel(shown);
    ASSERT_NE(shown, nullptr);
    keepLoadedLibraries();
    if (qEnvironmentVariable("QV_PLANT_LEAK") == QLatin1String("1"))
      plantLeak();
  }
  void TearDown() override {
    WinInfos::setModalRunnerForTests({});
    // The veil goes as the user sends it away, so that the next test's
    // click shows it again.
    if (WinMain *panel = WinMain::existing(); panel && panel->SegButtFront->isChecked())
      QTest::mouseClick(panel->SegButtFront, Qt::LeftButton);
    if (WinKey *viewer = WinKey::existing())
      viewer->close();
    for (QWidget *w : std::initializer_list<QWidget *>{WinTransp::existing(), WinPref::existing(), WinCapt::existing(),
                                                       WinMain::existing()})
      if (w)
        w->hide();
    if (WinMain *panel = WinMain::existing())
      panel->TimerQuit->stop();
  }

  using Row = testsupport::WindowBoxRow;
  static std::vector<Row> rows() { return testsupport::windowBoxRows(); }
};

void expectFlags(const char *name, const QWidget &w, bool close, bool minimise, bool maximise) {
  ASSERT_NE(w.windowHandle(), nullptr) << name;
  const Qt::WindowFlags f = w.windowHandle()->flags();
  EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << name << ": the boxes are the window's own";
  EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << name;
  EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), close) << name;
  EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), minimise) << name;
  EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), maximise) << name;
}

TEST_F(WindowBoxesOnWayland, EachWindowsFlagsGiveExactlyTheBoxesOfItsTable) {
  for (const Row &row : rows()) {
    QWidget &w = row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << row.name;
    expectFlags(row.name, w, row.close, row.minimise, row.maximise);
  }
  // The About window, shown modally.
  bool checked = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    checked = QTest::qWaitForWindowExposed(&about);
    expectFlags("About", about, false, false, false);
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  EXPECT_TRUE(checked);
}

// What the minimise box of Qt's title bar does: QWindow::setWindowState.
// A window without the box gets a new surface, shown again; one with the
// box is minimised as the user asked.
TEST_F(WindowBoxesOnWayland, AMinimiseTheWindowHasNoBoxForDoesNotLoseIt) {
  const auto minimiseAndExpectBack = [](const char *name, QWidget &w) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << name;
    // A new platform surface is a new Wayland surface, which the desktop
    // maps again.
    int surfaces = 0;
    EventWatch watch(w.windowHandle(), [&](QEvent *e) {
      surfaces += e->type() == QEvent::PlatformSurface &&
                  static_cast<QPlatformSurfaceEvent *>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated;
    });
    w.windowHandle()->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return surfaces > 0 && w.windowHandle() && w.windowHandle()->isExposed(); }, 5000))
        << name << " was left minimised, out of reach";
    EXPECT_TRUE(w.isVisible()) << name;
  };
  for (const Row &row : rows())
    if (!row.minimise)
      minimiseAndExpectBack(row.name, row.show());
  bool stillOpen = false;
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    minimiseAndExpectBack("About", about);
    stillOpen = about.isVisible();
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  EXPECT_TRUE(stillOpen) << "the About window's modal run went on";
}

// What the maximise box does: QWindow::setWindowStates. A window without
// the box is never maximised, and the program lives on: a fixed-size
// window that took the desktop's maximised size request would break the
// protocol and be ended by the desktop.
TEST_F(WindowBoxesOnWayland, AMaximiseTheWindowHasNoBoxForIsTakenBack) {
  for (const Row &row : rows()) {
    if (row.maximise)
      continue;
    QWidget &w = row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << row.name;
    const QSize size = w.size();
    bool seen = false;
    int frames = 0;
    EventWatch widget(&w, [&](QEvent *e) { seen |= e->type() == QEvent::WindowStateChange && w.isMaximized(); });
    EventWatch surface(w.windowHandle(), [&](QEvent *e) { frames += e->type() == QEvent::UpdateRequest; });
    w.windowHandle()->setWindowStates(w.windowHandle()->windowStates() | Qt::WindowMaximized);
    // Two frames of the desktop's: it has had the request and its answer
    // has come back.
    for (int frame = 1; frame <= 2; ++frame) {
      w.windowHandle()->requestUpdate();
      ASSERT_TRUE(testsupport::waitUntil([&] { return frames >= frame; }, 5000)) << row.name << ": no frame";
    }
    EXPECT_FALSE(seen) << row.name << " was maximised";
    EXPECT_FALSE(w.isMaximized()) << row.name;
    EXPECT_EQ(w.size(), size) << row.name;
  }
}

} // namespace
