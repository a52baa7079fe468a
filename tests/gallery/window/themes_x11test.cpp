// Under a real display: the user opens the theme pop-up, picks each
// built-in layout, then its copy command, and finds the layout saved as a
// model that becomes the theme in use.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"
#include "TestSupport.h"
#include "util/ScopedValue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the pop-up with a click and clicks the row, as the user does.
bool pickRow(QComboBox *combo, int row) {
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView *view = combo->view();
  if (!testsupport::waitUntil([&] { return view->isVisible(); }, 5000)) {
    ADD_FAILURE() << "pop-up not open; enabled " << combo->isEnabled() << " visible " << combo->isVisible();
    return false;
  }
  // The pop-up ignores a release that comes right after it opened.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QModelIndex index = combo->model()->index(row, 0);
  view->scrollTo(index);
  const QRect r = view->visualRect(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  return testsupport::waitUntil([&] { return !view->isVisible(); }, 5000) && combo->currentIndex() == row;
}

class ThemesX11 : public ShellWindowFixture {};

TEST_F(ThemesX11, EachBuiltInLayoutChosenAndSavedAsAModel) {
  ScopedValue folder(Fncts::DossierPref, dir.path());
  const QString models = QDir(dir.path()).filePath("ModelGallery");
  WinGalr &g = WinGalr::get();
  Fncts::AinitProg = false;
  g.PopMenuTheme->setCurrentIndex(g.CreerPopMtheme(QString()));
  Fncts::AinitProg = true;
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  const QStringList types = {"GridG", "ListV", "ListH"};
  for (int row = 0; row < 3; ++row) {
    // Another row first, so choosing the layout is a change.
    ASSERT_TRUE(pickRow(g.PopMenuTheme, (row + 1) % 3));
    ASSERT_TRUE(pickRow(g.PopMenuTheme, row)) << row;
    EXPECT_EQ(g.TxtGtypGal(), types[row]);
    g.TxtFieldThbW->setText(QString::number(300 + row));
    const int copyRow = g.PopMenuTheme->count() - 3;
    ASSERT_TRUE(testsupport::waitUntil([&] { return g.PopMenuTheme->isEnabled(); }));
    QTest::mouseClick(g.PopMenuTheme, Qt::LeftButton);
    QAbstractItemView *view = g.PopMenuTheme->view();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->isVisible(); }, 5000));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex index = g.PopMenuTheme->model()->index(copyRow, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    const QString name = "Gallery Template " + types[row];
    ASSERT_TRUE(testsupport::waitUntil([&] { return g.DerTheme == name; }, 5000)) << g.DerTheme.toStdString();
    EXPECT_EQ(g.PopMenuTheme->currentText(), name);
    EXPECT_EQ(g.TxtGtypGal(), types[row]) << "the new model is loaded";
    EXPECT_EQ(g.TxtFieldThbW->text(), QString::number(300 + row)) << "saved with the width typed";
    EXPECT_TRUE(QFileInfo::exists(QDir(models).filePath(name) + "/index.html"));
  }
  EXPECT_EQ(fake.opener.opened.size(), 3);
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join("|").toStdString();
  g.grab().save(QDir(qEnvironmentVariable("QV_SHOT_DIR", dir.path())).filePath("wingalr_themes.png"));
  g.hide();
  Fncts::AinitProg = false;
}

} // namespace
