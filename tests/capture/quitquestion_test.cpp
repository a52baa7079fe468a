#include "capture/WinCapt.h"
#include "platform/Services.h"
#include "platform/widgets/QtDialogs.h"
#include "util/Fncts.h"

#include "EditorFixture.h"
#include "ModalAnswer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The quit question about an unsaved picture on the desktop's real message
// box: "Quitter" is its cancel button, yet Escape and the close box, which
// only dismiss the question, must keep the picture.
class QuitQuestion : public EditorAlone {
protected:
  platform::QtDialogs real;
  WinCapt *c = nullptr;
  void SetUp() override {
    EditorAlone::SetUp();
    c = &WinCapt::get();
  }
  void TearDown() override {
    c->Img.markClean();
    EditorAlone::TearDown();
  }
  // Asks the question and answers the box that shows with `answer`.
  bool ask(const std::function<void(QMessageBox &)> &answer) {
    platform::Overrides o;
    o.dialogs = &real;
    platform::ScopedOverrides guard(o);
    c->Img.markChanged();
    testsupport::ModalAnswer<QMessageBox> answerer(answer);
    const bool stay = c->DdeSauvImgAvQuit();
    EXPECT_TRUE(answerer.answered()) << "no question was shown";
    return stay;
  }
  static QPushButton *button(QMessageBox &box, const QString &text) {
    for (QAbstractButton *b : box.buttons())
      if (b->text() == text && b->isVisible())
        return qobject_cast<QPushButton *>(b);
    return nullptr;
  }
};

TEST_F(QuitQuestion, EscapeAndTheCloseBoxKeepThePicture) {
  EXPECT_TRUE(ask([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); })) << "Escape";
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_TRUE(ask([](QMessageBox &box) { box.close(); })) << "the close box";
  EXPECT_TRUE(c->DrapSauverImg());
}

TEST_F(QuitQuestion, EachButtonGivesItsAnswer) {
  EXPECT_TRUE(ask([](QMessageBox &box) {
    QPushButton *stay = button(box, "Ne pas quitter");
    ASSERT_NE(stay, nullptr);
    QTest::mouseClick(stay, Qt::LeftButton);
  }));
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_FALSE(ask([](QMessageBox &box) {
    QPushButton *quit = button(box, "Quitter");
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(quit, Qt::LeftButton);
  }));
  EXPECT_FALSE(c->DrapSauverImg());
}

} // namespace
