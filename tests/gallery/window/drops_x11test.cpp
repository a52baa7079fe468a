// Drops on the gallery window under a real X display, from a source that
// offers a copy, a move and a link and proposes the move: the window never
// answers a move, so the source keeps its files.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"

#include "DragSource.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowManagerFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class GalleryDropsX11 : public testsupport::WithoutWindowManager<WindowFixture> {
protected:
  WinGalr *g = nullptr;

  void SetUp() override {
    WithoutWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    g = &WinGalr::get();
    g->ListFimg.Clear();
    g->AffListFimg();
    App::get().EnableMenuBoutons();
    g->move(300, 150);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g, testsupport::kDesktopMs));
  }
  void TearDown() override {
    Fncts::DrapMenu = true;
    if (!g)
      return WindowFixture::TearDown();
    g->ListFimg.Clear();
    g->AffListFimg();
    g->hide();
    WindowFixture::TearDown();
  }
  QString picture(const char *name) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QImage p(8, 8, QImage::Format_RGB32);
    p.fill(Qt::darkGreen);
    EXPECT_TRUE(p.save(path));
    return path;
  }
  static QPoint centreOf(QWidget *w) { return w->mapToGlobal(w->rect().center()); }
};

TEST_F(GalleryDropsX11, DropsOnTheWindowAreTakenAsCopies) {
  const QString png = picture("vue.png");
  // A file manager offers the files' paths as text as well.
  const auto files = [png] {
    auto *m = new QMimeData;
    m->setUrls({QUrl::fromLocalFile(png)});
    m->setText(png);
    return m;
  };
  const struct {
    const char *where;
    QWidget *target;
    Qt::DropAction answer;
  } cases[] = {
      {"the list", g->ListBoxFimg->viewport(), Qt::CopyAction},
      {"the title field", g->TxtFieldTitreGal, Qt::CopyAction},
  };
  for (const auto &k : cases) {
    const auto answered = testsupport::dragAndDrop(x, files, centreOf(k.target));
    ASSERT_TRUE(answered.has_value()) << k.where << ": the drag could not be made";
    EXPECT_EQ(*answered, k.answer) << k.where;
    EXPECT_TRUE(QFile::exists(png)) << k.where;
  }
  EXPECT_TRUE(testsupport::waitUntil([&] { return g->ListFimg.NoElt() == 1; }, testsupport::kDesktopMs))
      << "the picture was not added";
}

// What the list takes nothing of is refused all the way: over the list the
// source is never offered a copy, and the drag ends as ignored, the list
// and the source's files as they were.
TEST_F(GalleryDropsX11, ADragTheListTakesNothingOfIsIgnoredAllTheWay) {
  auto plain = [&](const char *name) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes");
    return path;
  };
  const struct {
    const char *what;
    std::function<std::function<QMimeData *()>()> make;
  } cases[] = {
      {"a file that is neither a picture nor a list", [&] { return testsupport::itemsOf({plain("notes.doc")}); }},
      {"two such files",
       [&] {
         return testsupport::itemsOf({plain("a.doc"), plain("b.odt")});
       }},
      {"a link named as a picture to a file that is none",
       [&] {
         EXPECT_TRUE(QFile::link(plain("cible.doc"), dir.filePath("lien.png")));
         return testsupport::itemsOf({dir.filePath("lien.png")});
       }},
      {"a link whose target is gone",
       [&] {
         EXPECT_TRUE(QFile::link(dir.filePath("parti.png"), dir.filePath("mort.png")));
         return testsupport::itemsOf({dir.filePath("mort.png")});
       }},
      {"a picture beside an item that is no local file",
       [&] {
         return testsupport::itemsOf({picture("avec.png"), "https://example.org/vue.png"});
       }},
      {"a picture while the interface is busy",
       [&] {
         Fncts::DrapMenu = false;
         return testsupport::itemsOf({picture("occupe.png")});
       }},
  };
  for (const auto &k : cases) {
    const auto data = k.make();
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const auto seen = testsupport::dragAndDropSeen(x, data, centreOf(g->ListBoxFimg->viewport()));
    Fncts::DrapMenu = true;
    ASSERT_TRUE(seen.has_value()) << k.what << ": the drag could not be made";
    EXPECT_EQ(seen->answered, Qt::IgnoreAction) << k.what;
    EXPECT_FALSE(seen->offered.contains(Qt::CopyAction)) << k.what << ": a copy offered on the way";
    EXPECT_FALSE(seen->offered.contains(Qt::MoveAction)) << k.what << ": a move offered on the way";
    QTest::qWait(50); // what a drop would have queued
    EXPECT_EQ(g->ListFimg.NoElt(), 0) << k.what;
    EXPECT_FALSE(g->CanvDrag->isVisible()) << k.what;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before)
        << k.what << ": the source keeps everything";
  }
}

TEST_F(GalleryDropsX11, ADropTheListNoLongerTakesIsIgnored) {
  // The interface becomes busy while the drag is over the list: the drop
  // is refused, with one beep, and answered as refused.
  const QString png = picture("tard.png");
  const int beeps = fake.sounds.beeps;
  bool busied = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    if (!busied && g->CanvDrag->isVisible()) {
      busied = true;
      Fncts::DrapMenu = false; // a job began
    }
  });
  watch.start();
  const auto answered = testsupport::dragAndDrop(
      x,
      [png] {
        auto *m = new QMimeData;
        m->setUrls({QUrl::fromLocalFile(png)});
        return m;
      },
      centreOf(g->ListBoxFimg->viewport()));
  watch.stop();
  ASSERT_TRUE(busied) << "the highlight never showed";
  ASSERT_TRUE(answered.has_value()) << "the drag could not be made";
  EXPECT_EQ(*answered, Qt::IgnoreAction);
  EXPECT_TRUE(testsupport::waitUntil([&] { return fake.sounds.beeps == beeps + 1; }, testsupport::kDesktopMs));
  EXPECT_EQ(g->ListFimg.NoElt(), 0);
}

} // namespace
