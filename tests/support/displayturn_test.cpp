// The display an X test program takes: the one CTest gives it, and its turn
// on it, waited for with a bound.
#include "DisplayTurn.h"

#include <QByteArray>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Sets the variables for the test's time, giving back their values after.
class ScopedEnv {
public:
  // A null value in the list removes the variable. The old value is saved before each change, with
  // a separate flag, since an empty value and an absent one compare equal once read by qgetenv.
  // List each name once: the destructor restores in listed order, so a second entry would bring
  // back the value the first one had set.
  explicit ScopedEnv(std::initializer_list<std::pair<const char *, const char *>> values) {
    for (const auto &[name, value] : values) {
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
      if (value)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const Saved &s : saved_) {
      if (s.set)
        qputenv(s.name, s.value);
      else
        qunsetenv(s.name);
    }
  }

private:
  struct Saved {
    // Only the pointer is kept, so a name must outlive the object, as the string literals used
    // here do.
    const char *name;
    QByteArray value;
    bool set;
  };
  std::vector<Saved> saved_;
};

// Display numbers no server uses: only their lock files are made.
struct Given {
  const char *group;
  const char *display;
  const char *expectedDisplay; // nullptr: refused
};

TEST(DisplayTurn, TakesTheDisplayCTestGivesOrSaysWhyNot) {
  // The first two rows show that id and slots may come in either order; the others are refused for
  // an empty id, an id that is not a number and a group that is not a display.
  const Given cases[] = {
      {"display", "id:48151,slots:1", ":48151"}, {"display", "slots:1,id:48152", ":48152"},
      {"display", "id:,slots:1", nullptr},       {"display", "id:4x,slots:1", nullptr},
      {"printer", "id:48153,slots:1", nullptr},
  };
  for (const Given &c : cases) {
    // DISPLAY starts as :1, which no row expects, so an equal value below proves that the call
    // replaced it. Being listed here, whatever the call sets is undone before the next row.
    ScopedEnv env{{"CTEST_RESOURCE_GROUP_COUNT", "1"},
                  {"CTEST_RESOURCE_GROUP_0", c.group},
                  {"CTEST_RESOURCE_GROUP_0_DISPLAY", c.display},
                  {"DISPLAY", ":1"},
                  {"QV_DISPLAY_TURN", nullptr},
                  {"QV_DISPLAY_WAIT_SECONDS", "5"}};
    const std::string why = testsupport::takeDisplayTurn();
    if (c.expectedDisplay) {
      EXPECT_EQ(why, "") << c.display;
      EXPECT_EQ(qgetenv("DISPLAY"), c.expectedDisplay) << c.display;
      EXPECT_EQ(qgetenv("QV_DISPLAY_TURN"), c.expectedDisplay) << c.display;
    } else {
      EXPECT_NE(why, "") << c.display;
    }
  }
}

TEST(DisplayTurn, WaitsForTheHolderWithABoundAndSaysSo) {
  const char *path = "/tmp/qv-x-display-48160.lock";
  const int held = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(held, 0);
  // flock ties the lock to this open file description, so another open of the same path conflicts
  // with it even inside this process: one program can play both holder and waiter.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  {
    ScopedEnv env{{"CTEST_RESOURCE_GROUP_COUNT", nullptr},
                  {"DISPLAY", "unix:48160.0"},
                  {"QV_DISPLAY_TURN", nullptr},
                  {"QV_DISPLAY_WAIT_SECONDS", "1"}};
    const std::string why = testsupport::takeDisplayTurn();
    EXPECT_NE(why.find("still taken by another test program after 1 s"), std::string::npos) << why;
    EXPECT_FALSE(qEnvironmentVariableIsSet("QV_DISPLAY_TURN"));
  }
  {
    // Started by the holder: no wait.
    ScopedEnv env{{"CTEST_RESOURCE_GROUP_COUNT", nullptr},
                  {"DISPLAY", "unix:48160.0"},
                  {"QV_DISPLAY_TURN", "unix:48160.0"},
                  {"QV_DISPLAY_WAIT_SECONDS", "1"}};
    EXPECT_EQ(testsupport::takeDisplayTurn(), "");
  }
  // Closing the descriptor drops the lock, so the block below can get its turn.
  close(held);
  {
    ScopedEnv env{{"CTEST_RESOURCE_GROUP_COUNT", nullptr},
                  {"DISPLAY", ":48160"},
                  {"QV_DISPLAY_TURN", nullptr},
                  {"QV_DISPLAY_WAIT_SECONDS", "5"}};
    EXPECT_EQ(testsupport::takeDisplayTurn(), "");
  }
}

} // namespace
