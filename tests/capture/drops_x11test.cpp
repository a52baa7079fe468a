// Drops on the editor under a real X display, from a source that offers a
// copy, a move and a link and proposes the move: the editor never answers a
// move, so the source keeps the file the user only wanted to look at.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "prefs/WinPref.h"
#include "text/Localisation.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"

#include "DragSource.h"
#include "EditorFixture.h"
#include "QtPrint.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class EditorDropsX11 : public testsupport::WithoutWindowManager<EditorAlone> {
protected:
  WinCapt *c = nullptr;

  void SetUp() override {
    WithoutWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    App::get().DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    c = &WinCapt::get();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    c->move(400, 200);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c, testsupport::kDesktopMs));
  }
  void TearDown() override {
    Fncts::DrapMenu = true;
    if (!c)
      return EditorAlone::TearDown();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    c->hide();
    EditorAlone::TearDown();
  }

  QString file(const char *name, bool picture) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    if (picture) {
      QImage p(24, 16, QImage::Format_RGB32);
      p.fill(Qt::darkCyan);
      EXPECT_TRUE(p.save(path));
    } else {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("notes");
    }
    return path;
  }
  static std::function<QMimeData *()> urlsOf(const QString &path) {
    return [path] {
      auto *m = new QMimeData;
      m->setUrls({QUrl::fromLocalFile(path)});
      return m;
    };
  }
  QPoint centreOf(QWidget *w) { return w->mapToGlobal(w->rect().center()); }
};

TEST_F(EditorDropsX11, APictureDroppedOnTheCanvasIsOpenedAsACopy) {
  const QString png = file("vue.png", true);
  const auto seen = testsupport::dragAndDropSeen(x, urlsOf(png), centreOf(c->CanvImg));
  ASSERT_TRUE(seen.has_value()) << "the drag could not be made";
  EXPECT_EQ(seen->answered, Qt::CopyAction);
  ASSERT_FALSE(seen->offered.isEmpty());
  EXPECT_EQ(seen->offered.last(), Qt::CopyAction) << "a copy offered over the canvas";
  EXPECT_TRUE(testsupport::waitUntil([&] { return c->ImgC_W() == 24; }, testsupport::kDesktopMs))
      << "the picture was not opened";
  EXPECT_TRUE(QFile::exists(png));
  EXPECT_FALSE(c->CanvDrag->isVisible());
}

// Whatever the canvas refuses is refused all the way: over the canvas the
// source is never offered a copy, and the drop answers that nothing was
// taken, so a source that counts or logs its copies is told the truth.
TEST_F(EditorDropsX11, ARefusedDropIsIgnoredAndTheUserIsTold) {
  const QString refusal = Localisation::Txt_DropQueFichImg();
  QDir(dir.path()).mkdir("dossier.png");
  const struct {
    const char *what;
    std::function<std::function<QMimeData *()>()> make;
    QStringList told; // once the drag is over
  } cases[] = {
      {"a file that is no picture", [&] { return testsupport::itemsOf({file("notes.txt", false)}); }, {refusal}},
      {"two pictures",
       [&] {
         return testsupport::itemsOf({file("un.png", true), file("deux.png", true)});
       },
       {refusal}},
      {"a picture and a file that is none",
       [&] {
         return testsupport::itemsOf({file("trois.png", true), file("n.txt", false)});
       },
       {refusal}},
      {"a folder named as a picture", [&] { return testsupport::itemsOf({dir.filePath("dossier.png")}); }, {refusal}},
      {"a link named as a picture to a file that is none",
       [&] {
         EXPECT_TRUE(QFile::link(file("cible.txt", false), dir.filePath("lien.png")));
         return testsupport::itemsOf({dir.filePath("lien.png")});
       },
       {refusal}},
      {"a picture that is gone", [&] { return testsupport::itemsOf({dir.filePath("partie.png")}); }, {refusal}},
      {"a picture that is no local file", [&] { return testsupport::itemsOf({"https://example.org/vue.png"}); }, {}},
      {"a picture while the interface is busy",
       [&] {
         Fncts::DrapMenu = false;
         return testsupport::itemsOf({file("occupe.png", true)});
       },
       {}},
  };
  for (const auto &k : cases) {
    fake.dialogs.shown.clear();
    const auto data = k.make();
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const auto seen = testsupport::dragAndDropSeen(x, data, centreOf(c->CanvImg));
    Fncts::DrapMenu = true;
    ASSERT_TRUE(seen.has_value()) << k.what << ": the drag could not be made";
    EXPECT_EQ(seen->answered, Qt::IgnoreAction) << k.what;
    EXPECT_FALSE(seen->offered.contains(Qt::CopyAction)) << k.what << ": a copy offered on the way";
    EXPECT_FALSE(seen->offered.contains(Qt::MoveAction)) << k.what << ": a move offered on the way";
    if (!k.told.isEmpty()) {
      EXPECT_TRUE(testsupport::waitUntil([&] { return !fake.dialogs.shown.isEmpty(); }, testsupport::kDesktopMs))
          << k.what;
    }
    // What the drop left for after the drag has run: nothing more is told.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fake.dialogs.texts(), k.told) << k.what;
    EXPECT_EQ(c->ImgC_W(), 0) << k.what;
    EXPECT_FALSE(c->CanvDrag->isVisible()) << k.what;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before)
        << k.what << ": the source keeps everything";
  }
}

TEST_F(EditorDropsX11, TheEditorsTextFieldsNeverTakeADropAsAMove) {
  // A file manager offers the files' paths as text as well: Qt's text
  // fields take that text with the action the source proposes.
  const QString png = file("champ.png", true);
  const auto pathAndText = [png] {
    auto *m = new QMimeData;
    m->setUrls({QUrl::fromLocalFile(png)});
    m->setText(png);
    return m;
  };
  for (QLineEdit *field : {c->TxtFieldNomSauv, c->TxtFieldEch}) {
    const auto answered = testsupport::dragAndDrop(x, pathAndText, centreOf(field));
    ASSERT_TRUE(answered.has_value()) << qPrintable(field->objectName());
    EXPECT_NE(*answered, Qt::MoveAction) << qPrintable(field->objectName());
    EXPECT_TRUE(QFile::exists(png));
  }
}

} // namespace
