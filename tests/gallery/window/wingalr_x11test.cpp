// Under a real X display, as a new user would: open the gallery window, add
// a folder with the button, drag a row with the real pointer, delete one,
// save the list as an album, clear it, add the album back: the same list.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowManagerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What the list's viewport is given while the real pointer drags on it,
// read by the hand's thread: the presses, the last place of a mouse move or
// a drag move (in screen pixels), the drops.
class HandWatch : public QObject {
public:
  explicit HandWatch(QWidget *viewport) : viewport_(viewport) { viewport->installEventFilter(this); }
  ~HandWatch() override { viewport_->removeEventFilter(this); }

  QPoint at() const { return unpack(last_); }
  QPoint dragAt() const { return unpack(lastDrag_); }
  QString describe() const {
    return QStringLiteral("(%1, %2), drag (%3, %4), presses %5, drops %6")
        .arg(at().x())
        .arg(at().y())
        .arg(dragAt().x())
        .arg(dragAt().y())
        .arg(presses.load())
        .arg(drops.load());
  }
  // Waits on the hand's thread, bounded, until the list has had what seen
  // checks.
  template <class Seen> static bool waitFor(Seen seen) {
    QDeadlineTimer deadline(10000);
    while (!seen()) {
      if (deadline.hasExpired())
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::atomic<int> presses{0}, drops{0};

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
      ++presses;
      break;
    case QEvent::MouseMove:
      last_ = pack(viewport_->mapToGlobal(static_cast<QMouseEvent *>(e)->position().toPoint()));
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      const auto at = pack(viewport_->mapToGlobal(static_cast<QDragMoveEvent *>(e)->position().toPoint()));
      last_ = at;
      lastDrag_ = at;
      break;
    }
    case QEvent::Drop:
      ++drops;
      break;
    default:
      break;
    }
    return false;
  }

private:
  static qint64 pack(QPoint p) { return (qint64(p.x()) << 32) | quint32(p.y()); }
  static QPoint unpack(qint64 v) { return {int(v >> 32), int(qint32(quint32(v)))}; }

  QWidget *viewport_;
  std::atomic<qint64> last_{pack({-1, -1})}, lastDrag_{pack({-1, -1})};
};

class GalleryUserPath : public testsupport::WithoutWindowManager<WindowFixture> {};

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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, testsupport::kDesktopMs));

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

  // Where the server has the window, not only where Qt asked for it: the
  // real pointer goes where the rows are.
  ASSERT_TRUE(testsupport::waitUntil([&] { return pointer.origin(g.winId()) == g.mapToGlobal(QPoint(0, 0)); },
                                     testsupport::kDesktopMs));

  // Drag the first row below the fourth with the real pointer. The list
  // takes the press, then the moves, the drag starts on the way and carries
  // the pointer to the target; each step of the hand waits until the list
  // has had the one before (its mouse or drag events seen where the pointer
  // went), however late the program runs; only then the button is let go.
  QTreeWidget *list = g.ListBoxFimg;
  auto centre = [list](int row) {
    return list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(row)).center());
  };
  const QPoint from = centre(0), to = centre(3) + QPoint(0, 4);
  HandWatch watch(list->viewport());
  std::atomic<bool> done{false}, followed{true};
  std::thread hand([&] {
    auto step = [&](auto action, auto seen) {
      action();
      if (followed && !HandWatch::waitFor(seen))
        followed = false;
    };
    pointer.moveTo(from);
    step([&] { pointer.button(1, true); }, [&] { return watch.presses > 0; });
    for (int i = 1; i <= 20; ++i) {
      const QPoint at = from + (to - from) * i / 20;
      step([&] { pointer.moveTo(at); }, [&] { return watch.at() == at; });
    }
    const bool dragging = followed && HandWatch::waitFor([&] { return watch.dragAt() == to; });
    step([&] { pointer.button(1, false); }, [&] { return watch.drops > 0 || !dragging; });
    followed = followed && dragging;
    done = true;
  });
  const bool finished = testsupport::waitUntil([&] { return done.load(); }, 30000);
  hand.join();
  ASSERT_TRUE(finished);
  if (!followed) {
    // The screen as the hand found it, for the one who reads the failure.
    const QString shots = qEnvironmentVariable("QV_SHOT_DIR", dir.path());
    g.screen()->grabWindow(0).save(QDir(shots).filePath("gallery_drag_failed.png"));
    ADD_FAILURE() << "the list did not follow the hand from (" << from.x() << ", " << from.y() << ") to (" << to.x()
                  << ", " << to.y() << "); window at (" << g.x() << ", " << g.y() << "), server ("
                  << pointer.origin(g.winId()).x() << ", " << pointer.origin(g.winId()).y() << "); last seen at "
                  << qPrintable(watch.describe());
  }
  testsupport::waitUntil([&] { return list->topLevelItem(3)->text(0) == "1"; }, testsupport::kDesktopMs);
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
