#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class Gallery : public ShellWindowFixture {
protected:
  WinGalr *g = nullptr;
  void SetUp() override {
    ShellWindowFixture::SetUp();
    g = &WinGalr::get();
    g->ListBoxFimg->clear();
  }
  void TearDown() override {
    ShellWindowFixture::TearDown();
    g->ListBoxFimg->clear();
    Fncts::AinitProg = false;
  }
  QString file(const QString &name) {
    QImage p(2, 2, QImage::Format_RGB32);
    p.fill(Qt::red);
    const QString f = dir.filePath(name);
    p.save(f, "PNG");
    return f;
  }
};

TEST_F(Gallery, AddRuleRefusesDuplicatesNonPicturesAndAFullList) {
  EXPECT_EQ(g->AddElt(file("a.png")), 0);
  EXPECT_EQ(g->AddElt(file("a.png")), 1) << "already there";
  QFile txt(dir.filePath("n.txt"));
  ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
  txt.close();
  EXPECT_EQ(g->AddElt(dir.filePath("n.txt")), 1);
  EXPECT_EQ(g->AddElt(dir.filePath("missing.png")), 1);
  for (int i = 1; i < 999; ++i)
    g->ListBoxFimg->addTopLevelItem(new QTreeWidgetItem({QString::number(i)}));
  EXPECT_EQ(g->AddElt(file("b.png")), 2);
}

TEST_F(Gallery, FolderWithoutPicturesIsReported) {
  QDir(dir.path()).mkdir("vide");
  fake.dialogs.fileAnswers.enqueue(dir.filePath("vide"));
  g->ActButtAddDoss();
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_EQ(fake.dialogs.texts().first().left(40), QString("Le dossier “vide” ne contient aucune image.").left(40));
}

TEST_F(Gallery, PathListIsReadBack) {
  g->AddElt(file("a.png"));
  g->AddElt(file("b.png"));
  for (int mode : {0, 1, 3}) {
    const QString list = dir.filePath(QString("l%1.txt").arg(mode));
    fake.dialogs.fileAnswers.enqueue(list);
    g->ActButtSauvAlb(mode);
    const QStringList before = g->ListPaths();
    g->ListBoxFimg->clear();
    fake.dialogs.fileAnswers.enqueue(list);
    g->ActButtAddAlb();
    EXPECT_EQ(g->ListPaths(), before) << mode;
  }
  const QString album = dir.filePath("a.filelist");
  fake.dialogs.fileAnswers.enqueue(album);
  g->ActButtSauvAlb(4);
  g->ListBoxFimg->clear();
  fake.dialogs.fileAnswers.enqueue(album);
  g->ActButtAddAlb();
  EXPECT_EQ(g->ListPaths().size(), 2);
}

TEST_F(Gallery, ThemeListAndSelection) {
  Fncts::AinitProg = false;
  EXPECT_EQ(g->CreerPopMtheme(":Gallery Template ListV:"), 1);
  EXPECT_EQ(g->CreerPopMtheme("absent"), 0);
  EXPECT_EQ(g->PopMenuTheme->count(), 7) << "the built-in rows and the four command rows";
  Fncts::AinitProg = true;
  g->PopMenuTheme->setCurrentIndex(2);
  EXPECT_EQ(g->TxtGtypGal, "ListH");
  EXPECT_EQ(g->DerTheme, ":Gallery Template ListH:");
  EXPECT_FALSE(g->TxtFieldGrR->isEnabled());
  g->PopMenuTheme->setCurrentIndex(0);
  EXPECT_EQ(g->TxtGtypGal, "GridG");
  EXPECT_TRUE(g->TxtFieldGrR->isEnabled());
  // Rebuilding while start-up is over is an internal inconsistency.
  g->CreerPopMtheme(QString());
  EXPECT_EQ(fake.dialogs.texts().value(0),
            "Error ! Please contact the authors.\nCreerPopMtheme, AinitProg should be False");
}

TEST_F(Gallery, EscapeDuringARunAsksItToStop) {
  App &app = App::get();
  app.setGalEnCours(true);
  Fncts::ArretUrg = false;
  g->show();
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_TRUE(Fncts::ArretUrg.load());
  EXPECT_TRUE(fake.sounds.played.contains("Zoum.wav"));
  app.setGalEnCours(false);
  Fncts::ArretUrg = false;
  g->hide();
}

} // namespace
