// The program's real start-up, each run in a fresh child process (the
// application object and the windows exist once per process).
#include "about/WinInfos.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/update/URLConnection.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::fakes::FakePlatform;

// A failed check is only recorded here, so the run goes on and can report several failures.
// GoogleTest assertions made in a death-test child do not reach the parent, which sees just the
// exit code and the error output; that is why the result travels as text.
struct StartRun {
  QStringList failures;
  int aboutShown = 0;
  bool reminder = false;
  void check(bool ok, const char *what) {
    if (!ok)
      failures.append(what);
  }
};

// Starts the program as main() does, runs `opened` once start-up is over,
// then the event loop until the program ends; reports and exits.
[[noreturn]] void startProgram(const std::function<void(FakePlatform &)> &prepare,
                               const std::function<void(FakePlatform &, StartRun &)> &opened,
                               const std::function<void(StartRun &)> &ended = {}) {
  auto *fake = new FakePlatform(); // lives until the process ends
  StartRun run;
  // Runs before anything else of the program is touched, so that the environment and the fake
  // screen are already in place when start-up reads them.
  prepare(*fake);
  // Stands in for the modal loop: it records, checks and closes the window at once, so nothing
  // waits for a user. Capturing the local by reference holds because this function never returns.
  WinInfos::setModalRunnerForTests([&run](WinInfos &w) {
    ++run.aboutShown;
    // isVisibleTo asks whether the button would show if its window did, so the answer does not
    // depend on the window being on the screen.
    run.reminder = w.BevButtDejDon->isVisibleTo(&w);
    // While the About window is up, start-up is not finished.
    run.check(WinMain::get().isVisible(), "panel shown before the About window");
    run.check(!Fncts::DrapMenu && !Fncts::AinitProg, "interface busy during the About window");
    w.close();
  });
  FileTypes::Initialize();
  App &app = App::get();
  (void)MenuBar1::get();
  Shell::get().AddMenuHandlers();
  Shell::get().InstallPlatformHooks();
  // The opening is queued so that it runs inside exec(). An exit asked for during start-up needs a
  // running loop: asked for before exec(), it would have no effect.
  QTimer::singleShot(0, &app, [&] {
    Shell::get().Event_Opening();
    Shell::get().MakeDefaultView();
    // Called straight after the opening in the same callback, so it runs even when start-up has
    // already asked to exit; the loop only ends once this callback returns.
    opened(*fake, run);
  });
  // Bounded: a start that never ends fails.
  QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(77); });
  // The loop's code becomes the exit code of the process. The time limit gives 77, which matches
  // neither the 0 nor the 1 the tests expect.
  const int code = QApplication::exec();
  if (ended)
    ended(run);
  for (const QString &t : fake->dialogs.texts())
    std::fprintf(stderr, "DIALOG %s\n", qPrintable(t));
  // With two failed checks the line reads, for example, "RESULT panel visible, no message", which
  // the parent's pattern "RESULT ok" does not match.
  std::fprintf(stderr, "RESULT %s\n", run.failures.isEmpty() ? "ok" : qPrintable(run.failures.join(", ")));
  std::fflush(stderr);
  // Ends the child without running static destructors or exit handlers, so these cannot change the
  // result. Output is flushed just before because _Exit need not do it.
  std::_Exit(code);
}

// Must run before the program looks up its folders, since Qt's standard paths follow these
// variables. mkpath also makes the missing parents, the home itself included.
void useHome(const QString &home) {
  qputenv("HOME", home.toLocal8Bit());
  for (const char *d : {".config", ".local/share", "Desktop"})
    QDir(home).mkpath(d);
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
  qputenv("XDG_DESKTOP_DIR", (home + "/Desktop").toLocal8Bit());
}

// One home for the runs of a test: the children of a death test re-run the
// test's body, so the parent makes the folder and they take it.
class SharedHome {
public:
  SharedHome() {
    // A re-run child inherits the variable from its parent, finds it set and makes no folder of
    // its own. Only the process that set it owns the folder.
    if (qEnvironmentVariableIsEmpty(kVariable)) {
      home_.emplace();
      qputenv(kVariable, home_->path().toLocal8Bit());
    }
  }
  ~SharedHome() {
    // Cleared so that the next test using this class makes a new folder instead of inheriting the
    // name of a removed one. This body runs before the member's destructor, which deletes the
    // folder.
    if (home_)
      qunsetenv(kVariable);
  }
  SharedHome(const SharedHome &) = delete;
  SharedHome &operator=(const SharedHome &) = delete;
  // Without a folder of its own, as in a child, the object answers true: the check belongs to the
  // process that made the folder.
  bool valid() const { return !home_ || home_->isValid(); }
  // For a child's set-up: its home is the shared one.
  static void use(FakePlatform &) { useHome(qEnvironmentVariable(kVariable)); }

private:
  static constexpr const char *kVariable = "QV_TEST_SHARED_HOME";
  std::optional<QTemporaryDir> home_;
};

// Means something only once start-up has set the folder: an empty one would make this a path in
// the current directory.
QString prefsFile() {
  return QDir(Fncts::DossierPref).absoluteFilePath("Quorvane Prefs.txt");
}

class Startup : public ::testing::Test {
protected:
  // The threadsafe style runs the test program again for each child instead of continuing from a
  // fork of the parent. GoogleTest restores its flags after each test, so the style is set before
  // each one.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// 230 x 94 is the smallest screen accepted; the next test takes one pixel off each side in turn.
// The file check waits for the last callback, because the preferences are written on the way out,
// after the quit item is triggered.
TEST_F(Startup, FirstRunShowsAboutAndQuitsThroughTheQuitItemWritingPreferences) {
  EXPECT_EXIT(startProgram(
                  [](FakePlatform &f) { f.screens.geometry = QRect(0, 0, 230, 94); },
                  [](FakePlatform &f, StartRun &r) {
                    WinMain &m = WinMain::get();
                    r.check(m.isVisible(), "panel visible");
                    r.check(m.windowTitle() == "Quorvane-ZuzuvAdazid", "panel title");
                    r.check(r.aboutShown == 1 && !r.reminder, "About window once, not the reminder");
                    // Both flags were checked as false while the About window was up, so together
                    // the two checks show that they change only after it closes.
                    r.check(Fncts::DrapMenu && Fncts::AinitProg, "interface free, start-up finished");
                    r.check(!Fncts::DossierPref.isEmpty(), "preferences folder");
                    r.check(m.URLCnctVerMaJ->inFlight() == 0 && Fncts::AlertVerAjour, "no update check on a first run");
                    r.check(f.dialogs.count(platform::fakes::FakeDialogs::Kind::Message) == 0, "no message");
                    r.check(WinGalr::get().PushButtPressPapList->isEnabled(), "theme selection enabled the controls");
                    r.check(!App::get().DossImg.isEmpty(), "capture folder set");
                    r.check(App::get().MngFenetr(QString(), -128, false, false) == "WinMain", "start window");
                    r.check(!App::get().TimerActIsOn() && App::get().ThrPn1() == -1, "job mailbox idle");
                    MenuBar1::get().item("FichierQuitter")->trigger();
                  },
                  [](StartRun &r) { r.check(QFile::exists(prefsFile()), "preferences written"); }),
              ::testing::ExitedWithCode(0), "RESULT ok");
}

TEST_F(Startup, ScreenTooSmallEndsWithAFailureCode) {
  // Each size misses one limit only: 229 x 94 is too narrow and 230 x 93 too low, so each
  // dimension is tested by itself.
  for (const QSize size : {QSize(229, 94), QSize(230, 93)}) {
    EXPECT_EXIT(
        startProgram([size](FakePlatform &f) { f.screens.geometry = QRect(QPoint(0, 0), size); },
                     [](FakePlatform &f, StartRun &r) {
                       // This callback asks for no exit, so the expected code 1 can only come from
                       // start-up itself.
                       const QStringList texts = f.dialogs.texts();
                       r.check(texts.size() == 1 &&
                                   texts.first().startsWith(
                                       "Error ! Please contact the authors.\n \nThe screen size is too small."),
                               "the message");
                       r.check(f.sounds.beeps == 1, "one beep");
                       r.check(Fncts::DossierPref.isEmpty(), "no preferences folder");
                       const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
                       // The filter keeps folder names containing "Datas"; an empty result shows
                       // that start-up gave up before trying to make its folder.
                       r.check(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("Datas").isEmpty(),
                               "folder not attempted");
                       r.check(r.aboutShown == 0, "no About window");
                     }),
        ::testing::ExitedWithCode(1), "RESULT ok")
        << size.width() << "x" << size.height();
  }
}

TEST_F(Startup, NoPreferencesFolderEndsWithAFailureCode) {
  EXPECT_EXIT(startProgram(
                  [](FakePlatform &) {
                    // The data folder lies under a plain file: it cannot be made.
                    const QString blocker = QDir::home().absoluteFilePath("blocker");
                    // Opening for writing creates the file, and the destructor closes it. A folder
                    // cannot be made below a plain file even by root, whom mere permissions would
                    // not stop.
                    QFile f(blocker);
                    (void)f.open(QIODevice::WriteOnly);
                    qputenv("XDG_DATA_HOME", (blocker + "/share").toLocal8Bit());
                    qputenv("XDG_CONFIG_HOME", (blocker + "/config").toLocal8Bit());
                  },
                  [](FakePlatform &f, StartRun &r) {
                    const QStringList texts = f.dialogs.texts();
                    // Only the first dialog's ending is compared, so a prefix or further dialogs
                    // do not fail the test.
                    r.check(!texts.isEmpty() && texts.first().endsWith("Impossible to create the Preferences folder."),
                            "the message");
                    r.check(Fncts::DossierPref.isEmpty(), "folder none");
                    r.check(!Fncts::AinitProg, "start-up not finished");
                  }),
              ::testing::ExitedWithCode(1), "RESULT ok");
}

// In each child GoogleTest skips the other EXPECT_EXIT statements, so a run executes only its own
// start. What one run passes to the next goes through the files in the shared home, and the order
// of the three matters.
TEST_F(Startup, SecondRunShowsTheDonationReminderAndReopensTheKeyViewer) {
  const SharedHome home;
  ASSERT_TRUE(home.valid());
  // First run: the viewer is left open at quit.
  EXPECT_EXIT(startProgram(SharedHome::use,
                           [](FakePlatform &, StartRun &r) {
                             Shell::get().DispatchMenuItem("FichWinKey");
                             r.check(App::get().WKeyAff, "viewer open");
                             MenuBar1::get().item("FichierQuitter")->trigger();
                           }),
              ::testing::ExitedWithCode(0), "RESULT ok");
  // Second run, same day: the reminder, the viewer, no update check.
  EXPECT_EXIT(startProgram(SharedHome::use,
                           [](FakePlatform &, StartRun &r) {
                             r.check(r.aboutShown == 1 && r.reminder, "the donation reminder");
                             r.check(App::get().WKeyAff, "key-code viewer reopened");
                             r.check(Fncts::AlertVerAjour && WinMain::get().URLCnctVerMaJ->inFlight() == 0,
                                     "no check the same day");
                             // Set before the quit so that the preferences written then carry the
                             // answer; the third run depends on it.
                             App::get().DejaDonne = true;
                             MenuBar1::get().item("FichierQuitter")->trigger();
                           }),
              ::testing::ExitedWithCode(0), "RESULT ok");
  // Third run: donation answered, nothing is shown.
  EXPECT_EXIT(startProgram(SharedHome::use,
                           [](FakePlatform &, StartRun &r) {
                             r.check(r.aboutShown == 0, "no About window");
                             MenuBar1::get().item("FichierQuitter")->trigger();
                           }),
              ::testing::ExitedWithCode(0), "RESULT ok");
}

TEST_F(Startup, TheRememberedThemeIsLoadedAlsoWhenItsRowIsAlreadySelected) {
  const SharedHome home;
  ASSERT_TRUE(home.valid());
  // First run: row 0 is selected before start-up selects it; it is loaded.
  EXPECT_EXIT(startProgram(SharedHome::use,
                           [](FakePlatform &, StartRun &r) {
                             WinGalr &g = WinGalr::get();
                             r.check(g.TxtGtypGal() == "GridG" && g.ThemeGal.usable(), "grid loaded");
                             r.check(g.TxtFieldGrR->text() == "4", "its defaults applied");
                             // Changing the row loads the theme through the combo box's signal, as
                             // a user's choice would. The quit then stores it for the second run.
                             g.PopMenuTheme->setCurrentIndex(2);
                             r.check(g.DerTheme == ":Gallery Template ListH:", "strip chosen");
                             MenuBar1::get().item("FichierQuitter")->trigger();
                           }),
              ::testing::ExitedWithCode(0), "RESULT ok");
  EXPECT_EXIT(startProgram(SharedHome::use,
                           [](FakePlatform &, StartRun &r) {
                             WinGalr &g = WinGalr::get();
                             r.check(g.PopMenuTheme->currentIndex() == 2, "remembered row selected");
                             r.check(g.TxtGtypGal() == "ListH" && g.ThemeGal.usable(), "strip loaded");
                             // The fields are checked as well as the row: 1 and 999 belong to the
                             // strip, while the grid gave 4 rows, so a row selected without
                             // loading its theme would fail here.
                             r.check(g.TxtFieldGrR->text() == "1" && g.TxtFieldGrC->text() == "999", "its defaults");
                             MenuBar1::get().item("FichierQuitter")->trigger();
                           }),
              ::testing::ExitedWithCode(0), "RESULT ok");
}

// The first argument is the present launch, the second the previous one. Day numbers count, not
// elapsed time: one second across midnight UTC is due, 3600 seconds within the same day is not.
TEST(DailyCheck, ByUtcDayNumber) {
  const QDateTime day1 = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59), Qt::UTC);
  const QDateTime day2 = QDateTime(QDate(2026, 3, 2), QTime(0, 0, 0), Qt::UTC);
  EXPECT_TRUE(Shell::DailyCheckDue(day2, day1)) << "one second later, but the next day";
  EXPECT_FALSE(Shell::DailyCheckDue(day1, day1));
  EXPECT_FALSE(Shell::DailyCheckDue(day1, day2)) << "a previous launch in the future";
  EXPECT_FALSE(Shell::DailyCheckDue(day2.addSecs(3600), day2));
  // A null previous time is not due either.
  EXPECT_FALSE(Shell::DailyCheckDue(day2, QDateTime()));
}

} // namespace
