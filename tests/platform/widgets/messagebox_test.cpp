#include "ModalAnswer.h"
#include "TestSupport.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;

// The desktop's message box, answered as a user would: each button gives its
// own answer; Escape and the close box give none, whatever the buttons.
MessageAnswer answer(const platform::MessageRequest &request, const std::function<void(QMessageBox &)> &act) {
  platform::QtDialogs dialogs;
  testsupport::ModalAnswer<QMessageBox> answer(act);
  const MessageAnswer a = dialogs.message(request);
  EXPECT_TRUE(answer.answered()) << "no box was shown";
  return a;
}

std::function<void(QMessageBox &)> click(const QString &caption) {
  return [caption](QMessageBox &box) {
    for (QAbstractButton *b : box.buttons())
      if (b->text() == caption && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no button " << caption.toStdString();
    box.close();
  };
}

void escape(QMessageBox &box) {
  QTest::keyClick(&box, Qt::Key_Escape);
}

void enter(QMessageBox &box) {
  QTest::keyClick(&box, Qt::Key_Return);
}

void closeBox(QMessageBox &box) {
  box.close();
}

TEST(MessageBox, EachButtonItsAnswerEscapeAndTheCloseBoxNone) {
  platform::MessageRequest three;
  three.body = "L'image capturée n'a pas été sauvegardée.";
  three.action = "Ne pas quitter";
  three.cancel = "Quitter";
  three.alternate = "FAQ";
  platform::MessageRequest one;
  one.body = "Impossible.";
  one.action = "Ok";
  const struct {
    const platform::MessageRequest &request;
    std::function<void(QMessageBox &)> act;
    MessageAnswer expected;
    const char *what;
  } cases[] = {
      {three, click("Ne pas quitter"), MessageAnswer::Action, "action"},
      {three, click("Quitter"), MessageAnswer::Cancel, "cancel"},
      {three, click("FAQ"), MessageAnswer::Alternate, "alternate"},
      {three, enter, MessageAnswer::Action, "Return: the default button"},
      {three, escape, MessageAnswer::Other, "Escape"},
      {three, closeBox, MessageAnswer::Other, "close box"},
      {one, click("Ok"), MessageAnswer::Action, "the only button"},
      {one, escape, MessageAnswer::Other, "Escape, one button"},
      {one, closeBox, MessageAnswer::Other, "close box, one button"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(answer(c.request, c.act), c.expected) << c.what;
}

// A box moved away from where it came up, then minimised and given back
// (a window manager leaves a box iconic on another desktop and shows it
// again as it returns), stays where it was moved to.
TEST(MessageBox, KeepsThePlaceItWasMovedToThroughAMinimise) {
  QWidget owner;
  owner.setGeometry(100, 100, 400, 300);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  platform::MessageRequest request;
  request.body = "Texte";
  request.action = "Ok";
  request.over = owner.windowHandle();
  QPoint movedTo, after;
  answer(request, [&](QMessageBox &box) {
    movedTo = box.pos() + QPoint(300, 200);
    box.move(movedTo);
    box.setWindowState(Qt::WindowMinimized);
    box.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    after = box.pos();
    box.close();
  });
  EXPECT_EQ(after, movedTo);
}

} // namespace
