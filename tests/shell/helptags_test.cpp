// Help tags as the user sees them when the pointer rests on a control, in
// every window: line ends are line breaks, lines at most 60 characters.
#include "ShellFixture.h"

#include "about/WinInfos.h"
#include "keyviewer/WinKey.h"
#include "text/Localisation.h"
#include "util/ScopedValue.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

namespace {

struct ShownTag {
  QString text;
  int width = -1; // the tip window's width
};

// The pointer rests on the control: Qt asks it for its tool tip.
ShownTag hover(QWidget *w) {
  const QPoint at = w->rect().center();
  QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &e);
  ShownTag shown;
  if (!QToolTip::isVisible())
    return shown;
  shown.text = QToolTip::text();
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel") && top->isVisible())
      shown.width = top->width();
  return shown;
}

class HelpTagsTest : public ShellFixture {
protected:
  void TearDown() override {
    QToolTip::hideText();
    if (WinKey *k = WinKey::existing())
      k->close();
    testsupport::waitUntil([] { return WinKey::existing() == nullptr; }, 2000);
    ShellFixture::TearDown();
  }

  // Every control of the window that has a help tag, hovered in turn.
  void checkWindow(QWidget *window) {
    SCOPED_TRACE(window->objectName().toStdString());
    int tagged = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
      const QString tag = w->toolTip();
      if (tag.isEmpty() || !w->isVisibleTo(window))
        continue;
      SCOPED_TRACE(w->objectName().toStdString());
      ++tagged;
      const ShownTag shown = hover(w);
      ASSERT_FALSE(shown.text.isEmpty());
      // Nothing lost: the same words in the same order.
      EXPECT_EQ(shown.text.simplified(), tag.simplified());
      EXPECT_FALSE(shown.text.contains(QLatin1Char('\r')));
      for (const QString &line : shown.text.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 60) << line.toStdString();
      // A readable width, not one line across the screen.
      const QFontMetrics fm(QToolTip::font());
      EXPECT_GT(shown.width, 0);
      EXPECT_LE(shown.width, fm.horizontalAdvance(QString(60, QLatin1Char('m'))) + 24);
      if (tag.size() > 60)
        ++longOnes;
    }
    EXPECT_GT(tagged, 0);
  }

  int longOnes = 0;
};

TEST_F(HelpTagsTest, EveryWindowShowsItsHelpTagsOnLinesOfAReadableWidth) {
  ScopedValue shown(Fncts::AffHelpTag, true);
  WinMain &panel = WinMain::get();
  WinCapt &editor = WinCapt::get();
  WinGalr &gallery = WinGalr::get();
  WinPref &prefs = WinPref::get();
  emit App::get().HelpTagsShownChanged();
  for (QWidget *window : std::initializer_list<QWidget *>{&panel, &editor, &gallery, &prefs}) {
    window->show();
    checkWindow(window);
  }
  WinKey &viewer = WinKey::get();
  checkWindow(&viewer);
  WinInfos::setModalRunnerForTests([&](WinInfos &about) {
    about.AffMasqHelpTag(QString(), QString());
    checkWindow(&about);
    about.FermeFentr();
  });
  WinInfos::get().ShowModal();
  WinInfos::setModalRunnerForTests({});
  // The long ones were among them (the panel's magnifier box, the editor's
  // and the gallery's buttons).
  EXPECT_GE(longOnes, 3);
}

// The picture button's help tag holds a lone carriage return: two lines.
TEST_F(HelpTagsTest, ALoneCarriageReturnIsALineBreak) {
  ScopedValue shown(Fncts::AffHelpTag, true);
  WinMain &panel = WinMain::get();
  panel.show();
  ASSERT_TRUE(Localisation::Btn_ImgFond_HT().contains(QLatin1Char('\r')));
  panel.PushButtImgFd->setToolTip(Localisation::Btn_ImgFond_HT());
  EXPECT_EQ(hover(panel.PushButtImgFd).text,
            QStringLiteral("Sélectionne une image de fond\n⇧ - clic pour la supprimer"));
}

} // namespace
