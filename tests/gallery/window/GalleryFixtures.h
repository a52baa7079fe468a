#pragma once

// The fixtures of the gallery window's tests, over the fixture of the window
// alone (WindowFixture.h) in tests/gallery/window and over the fixture with
// the shell behind it (ShellWindowFixture.h) in tests/shell.

#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

// The theme pop-up's tests: a folder of models of their own, the window on
// the built-in grid.
template <class Window> class ThemesOn : public Window {
protected:
  WinGalr *g = nullptr;
  QString savedPref;
  QString models;
  void SetUp() override {
    Window::SetUp();
    savedPref = Fncts::DossierPref;
    Fncts::DossierPref = this->dir.path();
    models = QDir(this->dir.path()).filePath("ModelGallery");
    QDir().mkpath(models);
    g = &WinGalr::get();
    g->DerTheme.clear();
    rebuild(":Gallery Template GridG:");
    choose(0);
    this->fake.dialogs.shown.clear();
    this->fake.opener.opened.clear();
  }
  void TearDown() override {
    Fncts::AinitProg = false;
    Fncts::DossierPref = savedPref;
    Window::TearDown();
  }
  // As the start-up and the commands do: rebuilt with the flag cleared.
  int rebuild(const QString &theme) {
    Fncts::AinitProg = false;
    const int row = g->CreerPopMtheme(theme);
    g->PopMenuTheme->setCurrentIndex(row);
    Fncts::AinitProg = true;
    return row;
  }
  // The user picks a row (a row already selected is left first, as the
  // pop-up only reports a change).
  void choose(int row) {
    if (g->PopMenuTheme->currentIndex() == row) {
      Fncts::AinitProg = false;
      g->PopMenuTheme->setCurrentIndex(row == 0 ? 1 : 0);
      Fncts::AinitProg = true;
    }
    g->PopMenuTheme->setCurrentIndex(row);
  }
  void chooseText(const QString &text) { choose(g->PopMenuTheme->findText(text)); }
  int last() const { return g->PopMenuTheme->count() - 1; }
  QStringList rows() const {
    QStringList r;
    for (int i = 0; i < g->PopMenuTheme->count(); ++i)
      r << g->PopMenuTheme->itemText(i);
    return r;
  }
  void makeModel(const QString &name, const QByteArray &index, const QByteArray &media) {
    const QString m = QDir(models).filePath(name);
    QDir().mkpath(m);
    QFile i(m + "/index.html"), p(m + "/media.html");
    ASSERT_TRUE(i.open(QIODevice::WriteOnly) && p.open(QIODevice::WriteOnly));
    i.write(index);
    p.write(media);
  }
};

// The gallery window's tests: an empty list, a title and a folder name.
template <class Window> class GalleryOn : public Window {
protected:
  WinGalr *g = nullptr;
  void SetUp() override {
    Window::SetUp();
    g = &WinGalr::get();
    g->ListFimg.Clear();
    g->ListFimg.ThTabErr.clear();
    g->AffListFimg();
    g->DerFimgSel.clear();
    g->DerFalbSel.clear();
    g->TxtFieldTitreGal->setText("My Gallery");
    g->TxtFieldDossGal->setText("My_Gallery");
    App::get().EnableMenuBoutons();
  }
  void TearDown() override {
    g->ListFimg.Clear();
    g->AffListFimg();
    Fncts::AinitProg = false;
    Window::TearDown();
  }
  QString picture(const QString &rel) {
    const QString f = this->dir.filePath(rel);
    QDir().mkpath(QFileInfo(f).absolutePath());
    QImage p(2, 2, QImage::Format_RGB32);
    p.fill(Qt::red);
    EXPECT_TRUE(p.save(f, "PNG"));
    return f;
  }
  QStringList cells(int column) const {
    QStringList out;
    for (int i = 0; i < g->ListBoxFimg->topLevelItemCount(); ++i)
      out << g->ListBoxFimg->topLevelItem(i)->text(column);
    return out;
  }
  void expectInvariant() {
    QString why;
    EXPECT_TRUE(g->ListFimg.CheckInvariant(&why)) << why.toStdString();
    EXPECT_EQ(g->ListBoxFimg->topLevelItemCount(), g->ListFimg.rows().size());
  }
  void addFolder(const QString &folder) {
    this->fake.dialogs.fileAnswers.enqueue(folder);
    QTest::mouseClick(g->PushButtAddDoss, Qt::LeftButton);
  }
  QMimeData *urls(const QStringList &files) {
    auto *m = new QMimeData;
    QList<QUrl> u;
    for (const QString &f : files)
      u << QUrl::fromLocalFile(f);
    m->setUrls(u);
    return m;
  }
};
