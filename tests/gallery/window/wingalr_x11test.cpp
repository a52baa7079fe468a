// Under a real X display, as a new user would: open the gallery window, add
// a folder with the button, drag a row with the real pointer, delete one,
// save the list as an album, clear it, add the album back: the same list.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The pointer, moved and pressed through the X test extension.
struct Pointer {
  using Display = void;
  Display *(*OpenDisplay)(const char *) = nullptr;
  int (*CloseDisplay)(Display *) = nullptr;
  int (*Sync)(Display *, int) = nullptr;
  int (*FakeButtonEvent)(Display *, unsigned, int, unsigned long) = nullptr;
  int (*FakeMotionEvent)(Display *, int, int, int, unsigned long) = nullptr;
  Display *dpy = nullptr;
  bool load() {
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst)
      return false;
    auto sym = [](void *lib, const char *name, auto &fn) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    if (!(sym(x11, "XOpenDisplay", OpenDisplay) && sym(x11, "XCloseDisplay", CloseDisplay) &&
          sym(x11, "XSync", Sync) && sym(xtst, "XTestFakeButtonEvent", FakeButtonEvent) &&
          sym(xtst, "XTestFakeMotionEvent", FakeMotionEvent)))
      return false;
    dpy = OpenDisplay(nullptr);
    return dpy != nullptr;
  }
  ~Pointer() {
    if (dpy)
      CloseDisplay(dpy);
  }
  void move(QPoint p) {
    FakeMotionEvent(dpy, -1, p.x(), p.y(), 0);
    Sync(dpy, 0);
  }
  void button(bool down) {
    FakeButtonEvent(dpy, 1, down ? 1 : 0, 0);
    Sync(dpy, 0);
  }
};

class GalleryUserPath : public ShellWindowFixture {};

TEST_F(GalleryUserPath, AddDragDeleteSaveClearAndAddBack) {
  Pointer pointer;
  if (!pointer.load())
    GTEST_SKIP() << "libX11 or libXtst not available";
  WinGalr &g = WinGalr::get();
  g.ListFimg.Clear();
  g.AffListFimg();
  App::get().EnableMenuBoutons();
  g.show();
  g.raise();
  g.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

  QDir().mkpath(dir.filePath("Été à Lyon"));
  for (int i = 1; i <= 5; ++i) {
    QImage p(4, 4, QImage::Format_RGB32);
    p.fill(Qt::green);
    ASSERT_TRUE(p.save(dir.filePath(QString("Été à Lyon/vue %1.png").arg(i)), "PNG"));
  }
  fake.dialogs.fileAnswers.enqueue(dir.filePath("Été à Lyon"));
  QTest::mouseClick(g.PushButtAddDoss, Qt::LeftButton);
  ASSERT_EQ(g.ListBoxFimg->topLevelItemCount(), 5);
  EXPECT_EQ(g.TxtFieldTitreGal->text(), "Été à Lyon");

  // Drag the first row below the fourth with the real pointer.
  QTreeWidget *list = g.ListBoxFimg;
  auto centre = [list](int row) {
    return list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(row)).center());
  };
  const QPoint from = centre(0), to = centre(3) + QPoint(0, 4);
  std::atomic<bool> done{false};
  std::thread hand([&] {
    pointer.move(from);
    QThread::msleep(150);
    pointer.button(true);
    QThread::msleep(150);
    for (int i = 1; i <= 20; ++i) {
      pointer.move(from + (to - from) * i / 20);
      QThread::msleep(30);
    }
    QThread::msleep(200);
    pointer.button(false);
    QThread::msleep(100);
    done = true;
  });
  const bool finished = testsupport::waitUntil([&] { return done.load(); }, 15000);
  hand.join();
  ASSERT_TRUE(finished);
  testsupport::waitUntil([&] { return list->topLevelItem(3)->text(0) == "1"; }, 3000);
  QStringList numbers;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    numbers << list->topLevelItem(i)->text(0);
  EXPECT_EQ(numbers, QStringList({"2", "3", "4", "1", "5"}));
  EXPECT_EQ(list->header()->sortIndicatorSection(), -1);
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    EXPECT_EQ(list->topLevelItem(i)->childCount(), 0) << "rows never nest";

  // Delete the second row.
  list->clearSelection();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->topLevelItem(1)).center());
  QTest::mouseClick(g.PushButtDelElt, Qt::LeftButton);
  ASSERT_EQ(list->topLevelItemCount(), 4);
  QString why;
  EXPECT_TRUE(g.ListFimg.CheckInvariant(&why)) << why.toStdString();
  const QStringList kept = g.ListPaths();

  // Save as album, clear, add the album back.
  fake.dialogs.fileAnswers.enqueue(dir.filePath("Lyon"));
  QTest::mouseClick(g.PushButtSauvAlb, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(dir.filePath("Lyon.filelist")));
  QTest::mouseClick(g.PushButtDelList, Qt::LeftButton);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_EQ(g.TxtFieldTitreGal->text(), "My Gallery");
  fake.dialogs.fileAnswers.enqueue(dir.filePath("Lyon.filelist"));
  QTest::mouseClick(g.PushButtAddAlb, Qt::LeftButton);
  EXPECT_EQ(g.ListPaths(), kept);
  EXPECT_EQ(g.TxtFieldTitreGal->text(), "Lyon");
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().value(0).toStdString();
  g.hide();
}

} // namespace
