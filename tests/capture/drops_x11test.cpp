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
#include "QtPrint.h"
#include "ShellWindowFixture.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class EditorDropsX11 : public testsupport::WithoutWindowManager<ShellWindowFixture> {
protected:
  WinCapt *c = nullptr;

  void SetUp() override {
    WithoutWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    App::get().DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->move(400, 200);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
  }
  void TearDown() override {
    Fncts::DrapMenu = true;
    if (!c)
      return ShellWindowFixture::TearDown();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->hide();
    ShellWindowFixture::TearDown();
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
  const auto answered = testsupport::dragAndDrop(x, urlsOf(png), centreOf(c->CanvImg));
  ASSERT_TRUE(answered.has_value()) << "the drag could not be made";
  EXPECT_EQ(*answered, Qt::CopyAction);
  EXPECT_TRUE(testsupport::waitUntil([&] { return c->ImgC_W == 24; }, 5000)) << "the picture was not opened";
  EXPECT_TRUE(QFile::exists(png));
  EXPECT_FALSE(c->CanvDrag->isVisible());
}

TEST_F(EditorDropsX11, ARefusedDropIsIgnoredAndTheUserIsTold) {
  const QString refusal = Localisation::Txt_DropQueFichImg();
  const struct {
    const char *what;
    std::function<QString()> make;
    QStringList told; // once the drag is over
  } cases[] = {
      {"a file that is no picture", [&] { return file("notes.txt", false); }, {refusal}},
      {"a picture while the interface is busy",
       [&] {
         Fncts::DrapMenu = false;
         return file("occupe.png", true);
       },
       {}},
  };
  for (const auto &k : cases) {
    fake.dialogs.shown.clear();
    const QString path = k.make();
    const auto answered = testsupport::dragAndDrop(x, urlsOf(path), centreOf(c->CanvImg));
    Fncts::DrapMenu = true;
    ASSERT_TRUE(answered.has_value()) << k.what << ": the drag could not be made";
    EXPECT_EQ(*answered, Qt::IgnoreAction) << k.what;
    if (!k.told.isEmpty()) {
      EXPECT_TRUE(testsupport::waitUntil([&] { return !fake.dialogs.shown.isEmpty(); }, 5000)) << k.what;
    }
    EXPECT_EQ(fake.dialogs.texts(), k.told) << k.what;
    EXPECT_EQ(c->ImgC_W, 0) << k.what;
    EXPECT_TRUE(QFile::exists(path)) << k.what;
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
