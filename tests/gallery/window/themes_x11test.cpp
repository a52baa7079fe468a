// Under a real display: the user opens the theme pop-up, picks each
// built-in layout, then its copy command, and finds the layout saved as a
// model that becomes the theme in use.
#include "app/App.h"
#include "gallery/window/WinGalr.h"
#include "util/Fncts.h"

#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowManagerFixture.h"
#include "util/ScopedValue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the pop-up with a click and chooses the row, as the user does: the
// click on the closed pop-up (at its left end), the pointer brought onto
// the row, the click on the row. For a while after it opened, the pop-up
// ignores a release that no move of the pointer came before (a click held
// too long on the closed pop-up); the move onto the row, well away from the
// first click, ends that at once, so no wait on a clock is needed. Whether
// the pop-up closed is the verdict.
bool chooseRow(QComboBox *combo, int row) {
  QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(4, combo->height() / 2));
  QAbstractItemView *view = combo->view();
  if (!testsupport::waitUntil([&] { return view->isVisible(); }, 5000)) {
    ADD_FAILURE() << "pop-up not open; enabled " << combo->isEnabled() << " visible " << combo->isVisible();
    return false;
  }
  const QModelIndex index = combo->model()->index(row, 0);
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  if ((view->viewport()->mapToGlobal(at) - combo->mapToGlobal(QPoint(4, combo->height() / 2))).manhattanLength() <=
      QApplication::startDragDistance()) {
    ADD_FAILURE() << "row " << row << " lies under the click that opened the pop-up";
    return false;
  }
  QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  // The row under the pointer is the pop-up's current one: the pop-up has
  // its items laid out where the click goes.
  if (view->currentIndex() != index) {
    ADD_FAILURE() << "row " << row << " not under the pointer; current " << view->currentIndex().row();
    return false;
  }
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  if (!testsupport::waitUntil([&] { return !view->isVisible(); }, 5000)) {
    ADD_FAILURE() << "pop-up still open after the click on row " << row;
    return false;
  }
  return true;
}

// Chooses a row that stays the current one (a layout or a model).
bool pickRow(QComboBox *combo, int row) {
  return chooseRow(combo, row) && combo->currentIndex() == row;
}

class ThemesX11 : public testsupport::WithoutWindowManager<WindowFixture> {};

TEST_F(ThemesX11, EachBuiltInLayoutChosenAndSavedAsAModel) {
  ScopedValue folder(Fncts::DossierPref, dir.path());
  const QString models = QDir(dir.path()).filePath("ModelGallery");
  WinGalr &g = WinGalr::get();
  Fncts::AinitProg = false;
  g.PopMenuTheme->setCurrentIndex(g.CreerPopMtheme(QString()));
  Fncts::AinitProg = true;
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, testsupport::kDesktopMs));
  const QStringList types = {"GridG", "ListV", "ListH"};
  for (int row = 0; row < 3; ++row) {
    // Another row first, so choosing the layout is a change.
    ASSERT_TRUE(pickRow(g.PopMenuTheme, (row + 1) % 3));
    ASSERT_TRUE(pickRow(g.PopMenuTheme, row)) << row;
    EXPECT_EQ(g.TxtGtypGal(), types[row]);
    g.TxtFieldThbW->setText(QString::number(300 + row));
    const int copyRow = g.PopMenuTheme->count() - 3;
    ASSERT_TRUE(testsupport::waitUntil([&] { return g.PopMenuTheme->isEnabled(); }));
    ASSERT_TRUE(chooseRow(g.PopMenuTheme, copyRow));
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
