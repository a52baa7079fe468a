/*
 * Pins two guards for steps that may fail: ScopedValue puts a variable back when its scope ends,
 * and AnswerClose turns a step's answer into the fate of a close event.
 */
#include "util/CloseAnswer.h"
#include "util/ScopedValue.h"

#include <QCloseEvent>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

bool flag = false;

TEST(ScopedValue, GivesTheValueBackHoweverTheScopeEnds) {
  flag = false;
  {
    ScopedValue set(flag, true);
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);
  try {
    ScopedValue set(flag, true);
    throw std::runtime_error("a failed step");
  } catch (const std::runtime_error &) {
  }
  EXPECT_FALSE(flag) << "an exception skips no restore";

  QString folder = QStringLiteral("/home/prefs");
  {
    // With one argument the guard just saves the value, to restore it later.
    ScopedValue kept(folder); // the scope changes it itself
    folder.clear();
  }
  EXPECT_EQ(folder.toStdString(), "/home/prefs");
}

TEST(AnswerClose, ARefusalOrAFailedStepKeepsTheWindow) {
  struct Case {
    const char *name;
    int step; // 0 allows, 1 refuses, 2 throws
    bool closes;
  } cases[] = {{"allowed", 0, true}, {"refused", 1, false}, {"the step throws", 2, false}};
  for (const Case &c : cases) {
    QCloseEvent event;
    // Starts opposite to the expected result for the allowed and the throwing step, so an event
    // left untouched fails both.
    event.setAccepted(c.step == 2); // the handler decides, whatever the event held
    // True from the step refuses the close; a throw counts as a refusal.
    const bool closes = Fncts::AnswerClose(&event, "test", [&] {
      if (c.step == 2)
        throw std::runtime_error("close step");
      return c.step == 1;
    });
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_EQ(event.isAccepted(), c.closes) << c.name;
  }
}

} // namespace
