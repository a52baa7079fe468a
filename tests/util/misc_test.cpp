/*
 * Checks the window helpers of Fncts on real Qt widgets: the blocking labels, the help tag store,
 * small position shifts by control kind, a focus work-around, window opacity and the wrapping of
 * help tags. Errors are read as texts recorded by the fake dialogs, and beeps and time go through
 * its sounds and ticks, so no test has to wait. The AffHelpTag flag and the window remembered by
 * CmLabBlockUI outlive a call, so the tests put them back.
 */
#include "QtPrint.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// ---- Window routines -------------------------------------------------------

class WindowRoutines : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  void TearDown() override { Fncts::AffHelpTag = false; }
};

TEST_F(WindowRoutines, BlockingLabelSetUp) {
  QWidget win;
  auto *l0 = new QLabel("UI", &win);
  l0->setObjectName("LabBlockUI");
  l0->setGeometry(3, 4, 16, 16);
  auto *l1 = new QLabel("UI", &win);
  // Case 0 prepares the pair: the second label takes the first one's geometry and its name with 1
  // added, and both texts become a single space.
  EXPECT_TRUE(Fncts::CmLabBlockUI(0, &win, l0, l1));
  EXPECT_EQ(l1->objectName(), "LabBlockUI1");
  EXPECT_EQ(l1->geometry(), QRect(3, 4, 16, 16));
  EXPECT_EQ(l0->text(), " ");
  EXPECT_EQ(l1->text(), " ");
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());

  QWidget other;
  auto *stray = new QLabel(&other);
  Fncts::CmLabBlockUI(0, &win, stray, new QLabel(&win));
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil");
  Fncts::CmLabBlockUI(5, &win, nullptr, nullptr);
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = 5");
  EXPECT_TRUE(Fncts::CmLabBlockUI(2, &win, nullptr, nullptr));
  EXPECT_EQ(fake.sounds.beeps, 0);
}

TEST_F(WindowRoutines, BlockingLabelPairOpensOnceAndRefusesAThird) {
  QWidget win;
  QList<QLabel *> labels{Fncts::NewLabBlockUI(&win, 0)};
  EXPECT_TRUE(labels[0]->isHidden());
  EXPECT_EQ(labels[0]->property("qvIndex").toLongLong(), 0);
  int made = 0;
  auto addSecond = [&] {
    ++made;
    return labels.emplace_back(Fncts::NewLabBlockUI(&win, 1));
  };
  Fncts::LabBlockUIOpening(&win, labels, labels[0], addSecond);
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->objectName(), "LabBlockUI1");
  EXPECT_EQ(labels[1]->text(), " ");
  Fncts::LabBlockUIOpening(&win, labels, labels[1], addSecond); // the second's opening
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());

  labels.append(new QLabel(&win));
  Fncts::LabBlockUIOpening(&win, labels, labels[2], addSecond, "\r\n");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error !\r\nPlease contact the authors.\r\nLabBlockUI, LabBlockUI(2) is not Nil");
}

TEST_F(WindowRoutines, RememberedWindowIsBroughtBackOnAnotherActivation) {
  QWidget held, other;
  EXPECT_FALSE(Fncts::CmLabBlockUI(1, &held, nullptr, nullptr));
  // Case 1 remembered held. Moving 13 ticks on clears the 12 tick gap between beeps, so the next
  // call beeps; the one after, at the same tick, does not.
  fake.ticks.advance(13);
  EXPECT_FALSE(Fncts::CmLabBlockUI(2, &other, nullptr, nullptr));
  EXPECT_TRUE(held.isVisible());
  EXPECT_EQ(fake.sounds.beeps, 1);
  Fncts::CmLabBlockUI(2, &other, nullptr, nullptr); // within 12 ticks: no beep
  EXPECT_EQ(fake.sounds.beeps, 1);
  // held is a local, so the remembered pointer must be dropped before it is destroyed, or a later
  // call could reach it.
  EXPECT_TRUE(Fncts::CmLabBlockUI(1, nullptr, nullptr, nullptr)); // forget it
}

// Four children with tips, three of them named. The window owns them and is declared first, so it
// exists before they are created with it as parent, and deletes them at the end.
struct HelpWindow {
  QWidget win;
  QPushButton *a = new QPushButton(&win);
  QSlider *b = new QSlider(&win);
  QLabel *arr0 = new QLabel(&win);
  QLabel *unnamed = new QLabel(&win);
  HelpWindow() {
    a->setObjectName("PushButtA");
    a->setToolTip("tip A");
    b->setObjectName("SliderB");
    b->setToolTip("tip B");
    arr0->setObjectName("LabArr");
    arr0->setProperty("qvIndex", 0);
    arr0->setToolTip("tip 0");
    unnamed->setToolTip("not recorded");
  }
};

TEST_F(WindowRoutines, HelpTagStoreHoldsTagsThenKeys) {
  HelpWindow w;
  Fncts::AffHelpTag = false;
  // An empty store makes the call collect one. Its first half holds the tips, its second half the
  // keys in the same order; a control with a qvIndex adds it to its name, so LabArr becomes
  // LabArr0. The unnamed label is left out, and since AffHelpTag is false the tips are taken off
  // the controls.
  const QStringList store = Fncts::CmAffMasqHelpTag(&w.win, {}, "", "");
  EXPECT_EQ(store, QStringList({"tip A", "tip B", "tip 0", "PushButtA", "SliderB", "LabArr0"}));
  EXPECT_EQ(w.a->toolTip(), "");
  EXPECT_EQ(w.arr0->toolTip(), "");

  Fncts::AffHelpTag = true;
  EXPECT_EQ(Fncts::CmAffMasqHelpTag(&w.win, store, "", ""), store);
  EXPECT_EQ(w.a->toolTip(), "tip A");
  EXPECT_EQ(w.arr0->toolTip(), "tip 0");

  // The tip lies half a store before its key: SliderB is at 4 and there are 3 tips, so entry 1
  // changes.
  const QStringList changed = Fncts::CmAffMasqHelpTag(&w.win, store, "SliderB", "new B");
  EXPECT_EQ(changed.at(1), "new B");
  EXPECT_EQ(w.b->toolTip(), "new B");

  Fncts::AffHelpTag = false;
  Fncts::CmAffMasqHelpTag(&w.win, changed, "", "");
  EXPECT_EQ(w.b->toolTip(), "");
  const QStringList later = Fncts::CmAffMasqHelpTag(&w.win, changed, "PushButtA", "hidden A");
  EXPECT_EQ(later.at(0), "hidden A");
  EXPECT_EQ(w.a->toolTip(), ""); // recorded, not shown
  Fncts::AffHelpTag = true;
  Fncts::CmAffMasqHelpTag(&w.win, later, "", "");
  EXPECT_EQ(w.a->toolTip(), "hidden A");
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(WindowRoutines, HelpTagErrors) {
  HelpWindow w;
  Fncts::AffHelpTag = true;
  const QStringList store = Fncts::CmAffMasqHelpTag(&w.win, {}, "", "");
  // An unknown name leaves the store as it was; the report shows -1 as the index.
  EXPECT_EQ(Fncts::CmAffMasqHelpTag(&w.win, store, "Nobody", "x"), store);
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error ! Please contact the authors, AffMasqHelpTag :\nNobody\niNbre = -1");
  Fncts::AffHelpTag = false; // the tag is still shown: inconsistent
  Fncts::CmAffMasqHelpTag(&w.win, store, "PushButtA", "y");
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error ! Please contact the authors, AffMasqHelpTag :\nPushButtA' helptag should be empty '' :\n'tip A'");
}

TEST_F(WindowRoutines, ControlNudgesByKind) {
  QWidget win;
  auto *seg28 = new QWidget(&win);
  seg28->setProperty(Fncts::KindProperty, "SegmentedButton");
  // The widths 28 and 29 sit on either side of a limit: at 28 the control also moves right by 2
  // and narrows by 2, at 29 only the top goes down by 1 and the height drops by 4.
  seg28->setGeometry(10, 5, 28, 24);
  auto *seg29 = new QWidget(&win);
  seg29->setProperty(Fncts::KindProperty, "SegmentedButton");
  seg29->setGeometry(10, 5, 29, 24);
  auto *slider = new QSlider(&win);
  slider->setGeometry(0, 100, 50, 20);
  auto *progress = new QProgressBar(&win);
  progress->setGeometry(0, 50, 50, 20);
  QList<QWidget *> still{new QLabel(&win), new QLineEdit(&win), new QTextEdit(&win), new QSpinBox(&win),
                         new QPushButton(&win)};
  QList<QRect> before;
  for (int i = 0; i < still.size(); ++i) {
    still[i]->setGeometry(1 + i, 2 + i, 30, 22);
    before << still[i]->geometry();
  }
  Fncts::DecPosCtrl(&win);
  EXPECT_EQ(seg28->geometry(), QRect(12, 6, 26, 20));
  EXPECT_EQ(seg29->geometry(), QRect(10, 6, 29, 20));
  EXPECT_EQ(slider->geometry().top(), 102);
  EXPECT_EQ(progress->geometry().top(), 53);
  for (int i = 0; i < still.size(); ++i)
    EXPECT_EQ(still[i]->geometry(), before[i]) << i;
}

TEST_F(WindowRoutines, FocusWorkAround) {
  QWidget win;
  auto *edit = new QLineEdit(&win);
  auto *seg = new QPushButton(&win);
  seg->setProperty(Fncts::KindProperty, "SegmentedButton");
  win.setFocusPolicy(Qt::StrongFocus);
  win.show();
  win.activateWindow();
  edit->setFocus();
  Fncts::WrkArrSegButBugF(&win);
  EXPECT_EQ(win.focusWidget(), edit);
  // Focus on a control of the SegmentedButton kind is passed to the window, while the line edit
  // above kept its own.
  seg->setFocus();
  Fncts::WrkArrSegButBugF(&win);
  EXPECT_EQ(win.focusWidget(), &win);
}

TEST_F(WindowRoutines, OpacityInWholeSteps) {
  QWidget win;
  // 0.5 of 255 is 127.5, of which 127 whole steps are expected. The tolerance is slightly over one
  // step, 1/255 or about 0.0039, to allow for rounding.
  WindowExtensions::Opacity_f(&win, 0.5f);
  EXPECT_NEAR(win.windowOpacity(), 127 / 255.0, 0.005);
  WindowExtensions::Opacity_f(&win, 2.0f);
  EXPECT_NEAR(win.windowOpacity(), 1.0, 0.005);
  WindowExtensions::Opacity_f(&win, -1.0f);
  EXPECT_NEAR(win.windowOpacity(), 0.0, 0.005);
  WindowExtensions::Opacity_f(nullptr, 0.5f); // nothing to do
}

} // namespace

// ---------------------------------------------------------------------------
// Help tags as shown

TEST(HelpTagShown, LineEndsAndLongLines) {
  struct Case {
    QString tag;
    QString shown;
  };
  const QString sixty(60, QLatin1Char('x'));
  // A line of up to 60 units stays; a longer one breaks at a space, which the newline replaces, or
  // at 60 if it has none. The count restarts after each line end. In the last case the emoji takes
  // two UTF-16 units, 60 and 61, so the break moves before it rather than split the pair.
  const Case cases[] = {
      {"", ""},
      {"Transparence", "Transparence"},
      {"one\rtwo", "one\ntwo"},
      {"one\r\ntwo\nthree\r", "one\ntwo\nthree\n"},
      {sixty, sixty},
      {sixty + " y", sixty + "\ny"},
      {sixty + "z", sixty + "\nz"},
      {"Maintenir appuyée la touche ⌘ lors du clic pour choisir une autre application (le voile doit être affiché)",
       "Maintenir appuyée la touche ⌘ lors du clic pour choisir une\nautre application (le voile doit être affiché)"},
      {"a\r" + sixty + " b c", "a\n" + sixty + "\nb c"},
      {QString(59, QLatin1Char('x')) + QStringLiteral("\U0001F600"),
       QString(59, QLatin1Char('x')) + "\n" + QStringLiteral("\U0001F600")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Fncts::HelpTagShown(c.tag), c.shown) << c.tag.toStdString();
  // Every line of a long text ends up within the width, no word lost.
  const QString words = QString("mot ").repeated(100).trimmed();
  const QString shown = Fncts::HelpTagShown(words, 20);
  for (const QString &line : shown.split('\n'))
    EXPECT_LE(line.size(), 20);
  // simplified() turns each newline back into one space, so equality shows that only spaces were
  // replaced. Five words and four spaces take 19 units; a sixth word would pass 20.
  EXPECT_EQ(shown.simplified(), words);
}
