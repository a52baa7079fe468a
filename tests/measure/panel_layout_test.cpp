// The panel as it is made: window, controls, texts, timers.
#include "panel_fixture.h"

#include "text/Localisation.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

// A control's object name and the rectangle it must have, in its parent's coordinates.
struct Place {
  const char *name;
  QRect rect;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of Place.
// Without it a failing case would be printed as raw bytes, pointer included, instead of the
// control's name.
void PrintTo(const Place &p, std::ostream *os) {
  *os << p.name;
}

// Joins the panel set-up of PanelTest to a parameter, so each Place is checked on a panel prepared
// afresh.
class PanelLayout : public PanelTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PanelLayout, ControlSitsWhereItWasPlaced) {
  const Place &p = GetParam();
  // Searches all levels below the panel by object name. A renamed control gives null, and the
  // assertion then stops the test before geometry() is read.
  auto *w = panel->findChild<QWidget *>(QString::fromLatin1(p.name));
  ASSERT_NE(w, nullptr) << p.name;
  EXPECT_EQ(w->geometry(), p.rect) << p.name;
}

// Rectangles are left, top, width and height; CheckBoxQtLoupe ends lowest, at 85 + 20 = 105,
// inside the unfolded height of 112. The last argument names each case after its control, so these
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, PanelLayout,
    ::testing::Values(Place{"SegButtFront", {0, 0, 24, 24}}, Place{"PushButtSelColRect", {140, 55, 24, 16}},
                      Place{"PushButtImgFd", {24, 1, 24, 20}}, Place{"SliderTransp", {5, 39, 120, 23}},
                      Place{"StTextCoordMouse", {50, 5, 55, 14}}, Place{"StTextPCentTransp", {139, 39, 26, 14}},
                      Place{"StTextTaillRect", {110, 5, 55, 14}}, Place{"DisclosTriang", {2, 21, 18, 14}},
                      Place{"CheckBoxLcLoupe", {5, 65, 152, 20}}, Place{"StTextDiagRect", {110, 19, 55, 14}},
                      Place{"StTextAngRect", {50, 19, 55, 14}}, Place{"CheckBoxQtLoupe", {18, 85, 139, 20}},
                      Place{"CanvSelColRect", {20, 22, 31, 17}}, Place{"LabBlockUI", {0, 0, 16, 16}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelTest, WindowIsAnAlwaysOnTopPanelOfFixedWidth) {
  EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(panel->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  const int bar = panel->menuBarInsideHeight();
  // Both limits have the width 170, so the panel cannot be made wider or narrower. Their heights
  // are the folded 34 and the unfolded 112, each with the menu bar added because it takes its room
  // inside the window.
  EXPECT_EQ(panel->minimumSize(), QSize(170, 34 + bar));
  EXPECT_EQ(panel->maximumSize(), QSize(170, 112 + bar));
  EXPECT_EQ(panel->contentHeight(), 112);
  EXPECT_TRUE(panel->DisclosTriang->isChecked());
  // The menu bar inside the window on this platform: the limits grow by it.
  ASSERT_NE(panel->menuWidget(), nullptr);
  EXPECT_GT(bar, 0);
}

TEST_F(PanelTest, ReadOutsWaitAndCaptionsAreSet) {
  // Once a veil exists it writes its own read-outs (all tests of one
  // program share the panel); as made, each one waits.
  const bool asMade = WinTransp::existing() == nullptr;
  // The read-outs share one format: plain text, so nothing in a value is taken as markup, and set
  // to the right, so values of different length end at the same edge.
  for (QLabel *l : {panel->StTextCoordMouse, panel->StTextPCentTransp, panel->StTextTaillRect, panel->StTextDiagRect,
                    panel->StTextAngRect}) {
    if (asMade) {
      EXPECT_EQ(l->text(), QStringLiteral("…")) << l->objectName().toStdString();
    }
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_TRUE(l->alignment().testFlag(Qt::AlignRight));
  }
  EXPECT_EQ(panel->SegButtFront->text(), QStringLiteral("⧈"));
  EXPECT_EQ(panel->PushButtImgFd->text(), QStringLiteral("⎈"));
  EXPECT_TRUE(panel->PushButtSelColRect->text().isEmpty());
  EXPECT_EQ(panel->CheckBoxLcLoupe->text(), QStringLiteral("Ouvrir Loupe"));
  EXPECT_EQ(panel->CheckBoxQtLoupe->text(), QStringLiteral("Quitter Loupe"));
  EXPECT_FALSE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_FALSE(panel->CheckBoxQtLoupe->isChecked());
  EXPECT_EQ(panel->SegButtFront->toolTip(), Localisation::Btn_AppFront_HT());
  EXPECT_EQ(panel->StTextTaillRect->toolTip(), Localisation::StTxtTaillRect_HT());
  EXPECT_TRUE(panel->StTextCoordMouse->toolTip().isEmpty());
  EXPECT_FALSE(panel->PushButtSelColRect->isDefault());
  EXPECT_FALSE(panel->PushButtImgFd->autoDefault());
}

TEST_F(PanelTest, SliderTimersAndConnectionAsMade) {
  EXPECT_EQ(panel->SliderTransp->minimum(), 10);
  EXPECT_EQ(panel->SliderTransp->maximum(), 100);
  EXPECT_EQ(panel->SliderTransp->pageStep(), 20);
  EXPECT_EQ(panel->SliderTransp->singleStep(), 1);
  EXPECT_TRUE(panel->SliderTransp->hasTracking());
  // Only the lower bound is certain: a slider keeps its value within its range, so even one never
  // set is lifted from 0 to the minimum of 10.
  EXPECT_GE(panel->SliderTransp->value(), 10);
  // The panel was made without its opening, so none of these timers may be running yet; only their
  // settings are checked below.
  for (QTimer *t : {panel->TimerVerMaJ, panel->TimerQuit, panel->TimerAct})
    EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
  EXPECT_EQ(panel->TimerVerMaJ->interval(), 1);
  EXPECT_EQ(panel->TimerQuit->interval(), 10);
  EXPECT_EQ(panel->TimerAct->interval(), 10);
  EXPECT_TRUE(panel->TimerVerMaJ->isSingleShot());
  EXPECT_TRUE(panel->TimerQuit->isSingleShot());
  EXPECT_NE(panel->URLCnctVerMaJ, nullptr);
}

TEST_F(PanelTest, BlockingLabelsAreMadeOnceAndHidden) {
  // An assertion, because the lines below read elements 0 and 1 and must not run on a shorter
  // list.
  ASSERT_EQ(panel->LabBlockUI.size(), 2);
  EXPECT_TRUE(panel->LabBlockUI.at(0)->isHidden());
  EXPECT_TRUE(panel->LabBlockUI.at(1)->isHidden());
  EXPECT_EQ(panel->LabBlockUI.at(1)->objectName(), QStringLiteral("LabBlockUI1"));
  // Both labels lie on the same spot, one over the other.
  EXPECT_EQ(panel->LabBlockUI.at(1)->geometry(), panel->LabBlockUI.at(0)->geometry());
  // The opening of element 1 makes no further element and shows nothing.
  panel->LabBlockUI_Opening(panel->LabBlockUI.at(1));
  EXPECT_EQ(panel->LabBlockUI.size(), 2);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(PanelTest, FocusMovesThroughTheFiveControlsInOrder) {
  // The order Tab follows, which is not the order on screen: the image button at the top comes
  // third, after the slider and the first check box.
  const QList<QWidget *> order{panel->SliderTransp, panel->CheckBoxLcLoupe, panel->PushButtImgFd,
                               panel->CheckBoxQtLoupe, panel->PushButtSelColRect};
  // Five controls make four steps, so the loop stops before the last one; where the focus goes
  // after the colour button is not checked.
  for (int i = 0; i + 1 < order.size(); ++i) {
    QWidget *next = order.at(i)->nextInFocusChain();
    // The chain also holds labels and other widgets that take no focus, so these are passed over
    // to reach the next real stop.
    while (next && next->focusPolicy() == Qt::NoFocus)
      next = next->nextInFocusChain();
    EXPECT_EQ(next, order.at(i + 1)) << i;
  }
  EXPECT_EQ(panel->SegButtFront->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(panel->DisclosTriang->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(panel->CanvSelColRect->focusPolicy(), Qt::NoFocus);
}

TEST_F(PanelTest, AClickOnTheSwatchReachesTheColourButton) {
  // The opening lays the swatch over the button.
  const QRect asMade = panel->CanvSelColRect->geometry();
  const QRect b = panel->PushButtSelColRect->geometry();
  // With the button at 140, 55 and 24 by 16 in size, the swatch lands at 142, 55 and is 20 by 13:
  // two pixels free on each side and three below.
  panel->CanvSelColRect->setGeometry(b.left() + 2, b.top(), b.width() - 4, b.height() - 3);
  panel->show();
  QWidget *content = panel->centralWidget();
  // childAt() passes over widgets that let the mouse through. Getting the button at the swatch's
  // centre, where the swatch lies on top, shows that a click there goes to the button.
  EXPECT_EQ(content->childAt(panel->CanvSelColRect->geometry().center()), panel->PushButtSelColRect);
  panel->hide();
  panel->CanvSelColRect->setGeometry(asMade);
}

TEST_F(PanelTest, SwatchShowsTheShapeColourWithALightOutline) {
  const QSize asMade = panel->CanvSelColRect->size();
  // At 20 by 13 the far corner is pixel (19, 12) and (10, 6) is well inside, which is what the
  // three colour checks below rely on.
  panel->CanvSelColRect->resize(20, 13);
  panel->WT_RectColor = QColor(0x12, 0x34, 0x56);
  // grab() paints the swatch anew, so the colour just set is picked up without asking for an
  // update, and the panel need not be on screen.
  const QImage img = panel->CanvSelColRect->grab().toImage();
  EXPECT_EQ(img.pixelColor(10, 6), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(img.pixelColor(19, 12), QColor(0xE0, 0xE0, 0xE0));
  panel->CanvSelColRect->resize(asMade);
}

} // namespace

namespace {

TEST_F(PanelTest, HelpTagsFollowThePreference) {
  Fncts::AffHelpTag = false;
  // The tips must be recorded before they are cleared, since the later call with the preference on
  // has to bring back the same texts. Clearing first would lose them.
  panel->AffMasqHelpTag(QString(), QString()); // at opening: records, then clears
  EXPECT_TRUE(panel->SegButtFront->toolTip().isEmpty());
  EXPECT_TRUE(panel->CheckBoxLcLoupe->toolTip().isEmpty());
  Fncts::AffHelpTag = true;
  panel->AffMasqHelpTag(QString(), QString());
  EXPECT_EQ(panel->SegButtFront->toolTip(), Localisation::Btn_AppFront_HT());
  EXPECT_EQ(panel->CheckBoxLcLoupe->toolTip(), Localisation::ChBoxLcLoupe_HT());
  EXPECT_EQ(panel->StTextAngRect->toolTip(), Localisation::StTxtAngRect_HT());
  Fncts::AffHelpTag = false;
  panel->AffMasqHelpTag(QString(), QString());
  EXPECT_TRUE(panel->StTextAngRect->toolTip().isEmpty());
  // Ends with the tips back on the controls, as other tests read them. The preference is then
  // turned off with no further call, so the tips stay.
  Fncts::AffHelpTag = true;
  panel->AffMasqHelpTag(QString(), QString());
  Fncts::AffHelpTag = false;
}

} // namespace
