// Under a real X display, as a new user would: open the gallery window, add
// a folder with the button, drag a row with the real pointer, delete one,
// save the list as an album, clear it, add the album back: the same list.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"
#include "TestSupport.h"
#include "XSession.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class GalleryUserPath : public ShellWindowFixture {};

TEST_F(GalleryUserPath, AddDragDeleteSaveClearAndAddBack) {
  testsupport::XSession pointer;
  if (!pointer.isOpen())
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
    pointer.moveTo(from);
    QThread::msleep(150);
    pointer.button(1, true);
    QThread::msleep(150);
    for (int i = 1; i <= 20; ++i) {
      pointer.moveTo(from + (to - from) * i / 20);
      QThread::msleep(30);
    }
    QThread::msleep(200);
    pointer.button(1, false);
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
