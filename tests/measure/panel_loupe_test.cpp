// The magnifier launcher: its dialogs, the program it starts, its check box.
#include "BuildSettings.h"
#include "panel_fixture.h"

#include "platform/Opener.h"
#include "platform/Os.h"
#include "text/Localisation.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using Kind = platform::fakes::FakeDialogs::Kind;
using platform::MessageAnswer;

// The tests run the panel's magnifier launcher through LaunchQuitLoupe, LoupeRunning,
// VerifCheckLoupe and the check box. The fixture writes two small files to disk, because the
// launcher treats a path that exists differently from one that is gone. A test puts the path to
// use in App::get().LoupeElt, queues the dialog answers before the call, then reads what the fakes
// recorded: dialogs shown, programs started, beeps and ticks slept. The check box acts only with
// Fncts::AinitProg true and the veil button down, so tests of the box set both. One test replaces
// the fake opener with the real one and runs a script.
class PanelLoupeTest : public PanelTest {
protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    program = makeFile("loupe");
    other = makeFile("other");
    // The box starts off so that a later setChecked(true) is a real change; Qt emits toggled only
    // when the state changes.
    panel->CheckBoxLcLoupe->setChecked(false);
  }
  // The file gets a script's first line but no execute permission, which
  // RealProgramIsStartedOnceFromAnArgumentList relies on for its failing start. The content
  // reaches the disk when f is destroyed on return.
  QString makeFile(const QString &name) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    return path;
  }
  QTemporaryDir dir;
  QString program, other;
};

// One row of the table: remembered, choose, fileAnswer and question are the inputs, and the fields
// after them are what LaunchQuitLoupe(true, choose) must lead to.
struct LaunchCase {
  const char *name;
  // False does not mean an empty path: LoupeElt then names a file that was never made.
  bool remembered;
  bool choose;
  // Only whether there is a value counts. The test queues the path of the second file whatever the
  // text is, and nullopt stands for a cancelled file dialog.
  std::optional<QString> fileAnswer; // "other" for the second file
  MessageAnswer question;
  bool result;
  // 0 is a direct start, 1 the file dialog alone, 2 the file dialog followed by a question.
  int dialogs;
  bool started;
  // A fourth value, "stale", means that LoupeElt must still hold the path of the missing file.
  const char *loupeAfter; // "program", "other" or ""
  bool webPage;
};

// googletest finds this function by argument-dependent lookup and prints the row's name in place
// of the raw bytes of the struct.
void PrintTo(const LaunchCase &c, std::ostream *os) {
  *os << c.name;
}

class LaunchTable : public PanelLoupeTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTable, Outcome) {
  const LaunchCase &c = GetParam();
  App::get().LoupeElt = c.remembered ? program : dir.path() + QStringLiteral("/gone");
  if (c.fileAnswer)
    fake.dialogs.fileAnswers.enqueue(other);
  else
    fake.dialogs.fileAnswers.enqueue(std::nullopt);
  // Queued for each row, even one where no question comes up; there the dialogs count shows that
  // it was not asked.
  fake.dialogs.messageAnswers.enqueue(c.question);

  EXPECT_EQ(panel->LaunchQuitLoupe(true, c.choose), c.result);
  EXPECT_EQ(fake.dialogs.shown.size(), c.dialogs);
  EXPECT_EQ(fake.opener.started.size(), c.started ? 1 : 0);
  const QString after = QString::fromLatin1(c.loupeAfter);
  // Text other than the two names gives a null QString, which compares equal to an empty one, so
  // the "" row checks that the path was forgotten.
  const QString expected = after == "program" ? program : after == "other" ? other : QString();
  if (after == "stale") {
    EXPECT_EQ(App::get().LoupeElt, dir.path() + QStringLiteral("/gone"));
  } else {
    EXPECT_EQ(App::get().LoupeElt, expected);
  }
  // A started row has one start, so at(0) is that program. It gets no arguments, and the launcher
  // has slept 50 ticks by the time it returns.
  if (c.started) {
    EXPECT_EQ(fake.opener.started.at(0).program, expected);
    EXPECT_TRUE(fake.opener.started.at(0).arguments.isEmpty());
    EXPECT_EQ(fake.ticks.slept.load(), 50);
  }
  EXPECT_EQ(fake.opener.urls.size(), c.webPage ? 1 : 0);
  if (c.webPage) {
    EXPECT_EQ(fake.opener.urls.at(0).toString(),
              QStringLiteral("https://" QV_WEB_HOST "/Brenlow/Others/DivAutresApps.html"));
  }
  // Whenever a dialog appears, the first is the file chooser; a question can only follow it.
  if (c.dialogs >= 1) {
    EXPECT_EQ(fake.dialogs.shown.at(0).file.title, Localisation::Txt_SelectApplic());
  }
  // With a usable program, cancelling the chooser asks whether to keep it. Action keeps it and
  // Cancel forgets it; closing the question another way counts as keeping, as
  // choose_cancel_closed_keeps shows.
  if (c.dialogs == 2 && c.remembered) {
    EXPECT_EQ(fake.dialogs.shown.at(1).message.body, Localisation::Txt_OubliAppLoupe());
    EXPECT_EQ(fake.dialogs.shown.at(1).message.action, Localisation::Btn_Conserv());
    EXPECT_EQ(fake.dialogs.shown.at(1).message.cancel, Localisation::Btn_Oubli());
  }
  // Without a usable program there is nothing to keep, so the question offers the web page
  // instead. Action opens the page, yet the call still returns false because no program is
  // available.
  if (c.dialogs == 2 && !c.remembered) {
    EXPECT_EQ(fake.dialogs.shown.at(1).message.body, Localisation::Txt_PgWebLoupe());
    EXPECT_EQ(fake.dialogs.shown.at(1).message.action, Localisation::Btn_SiteWeb());
    EXPECT_EQ(fake.dialogs.shown.at(1).message.cancel, Localisation::Btn_Annuler());
  }
}

// A true result does not imply a start: in choose_cancel_keep the chooser is cancelled, the
// question answered with Action, and the call returns true with nothing started. In
// choose_cancel_forget the same path ends with Cancel, an empty LoupeElt and false. The row names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchTable,
    ::testing::Values(
        LaunchCase{"remembered", true, false, std::nullopt, MessageAnswer::Other, true, 0, true, "program", false},
        LaunchCase{"choose_another", true, true, QString("other"), MessageAnswer::Other, true, 1, true, "other", false},
        LaunchCase{"choose_cancel_keep", true, true, std::nullopt, MessageAnswer::Action, true, 2, false, "program",
                   false},
        LaunchCase{"choose_cancel_closed_keeps", true, true, std::nullopt, MessageAnswer::Other, true, 2, false,
                   "program", false},
        LaunchCase{"choose_cancel_forget", true, true, std::nullopt, MessageAnswer::Cancel, false, 2, false, "", false},
        LaunchCase{"none_chosen", false, false, QString("other"), MessageAnswer::Other, true, 1, true, "other", false},
        LaunchCase{"none_cancel_web", false, false, std::nullopt, MessageAnswer::Action, false, 2, false, "stale",
                   true},
        LaunchCase{"none_cancel_cancel", false, true, std::nullopt, MessageAnswer::Cancel, false, 2, false, "stale",
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelLoupeTest, LaunchFalseDoesNothing) {
  // All four pairs of choose and a set or empty path are tried; a false first argument must give
  // false without asking or starting.
  for (bool choose : {false, true}) {
    App::get().LoupeElt = program;
    EXPECT_FALSE(panel->LaunchQuitLoupe(false, choose));
    App::get().LoupeElt.clear();
    EXPECT_FALSE(panel->LaunchQuitLoupe(false, choose));
  }
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_TRUE(fake.opener.started.isEmpty());
}

TEST_F(PanelLoupeTest, NoSecondCopyWhileTheFirstRuns) {
  App::get().LoupeElt = program;
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false));
  // True again, though nothing new is started: a copy that is already running counts as success.
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false));
  EXPECT_EQ(fake.opener.started.size(), 1);
  EXPECT_TRUE(panel->LoupeRunning());
  // From here the fake reports the earlier program as ended, so LoupeRunning turns false and the
  // next call makes a second start.
  fake.opener.programsKeepRunning = false; // the user quit it
  EXPECT_FALSE(panel->LoupeRunning());
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false));
  EXPECT_EQ(fake.opener.started.size(), 2);
}

TEST_F(PanelLoupeTest, AFailedStartUnticksTheBoxWithOneBeep) {
  App::get().LoupeElt = program;
  // The fake still records the failed attempt, hence one entry in started below.
  fake.opener.startSucceeds = false;
  setVeilButton(true);
  // The handler runs inside setChecked and has unticked the box again by the time it returns. That
  // second change must not lead to another attempt or beep.
  panel->CheckBoxLcLoupe->setChecked(true);
  EXPECT_FALSE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
  EXPECT_EQ(fake.opener.started.size(), 1);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  setVeilButton(false);
}

TEST_F(PanelLoupeTest, OnTheMacTheApplicationIsOpenedByTheSystem) {
  platform::ScopedOs mac(platform::Os::Mac);
  App::get().LoupeElt = program;
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false));
  ASSERT_EQ(fake.opener.started.size(), 1);
  // The path moves from the program to the arguments here: the system's open command is what runs,
  // with -a naming the application.
  EXPECT_EQ(fake.opener.started.at(0).program, "open");
  EXPECT_EQ(fake.opener.started.at(0).arguments, (QStringList{"-a", program}));
}

TEST_F(PanelLoupeTest, BoxActsOnlyAfterStartUpAndWithTheVeilShown) {
  App::get().LoupeElt = program;
  setVeilButton(false);
  panel->CheckBoxLcLoupe->setChecked(true);
  EXPECT_TRUE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(fake.opener.started.isEmpty());

  // The box must go off before each new attempt, or setChecked(true) would change nothing and the
  // handler would not run.
  panel->CheckBoxLcLoupe->setChecked(false);
  setVeilButton(true);
  Fncts::AinitProg = false;
  panel->CheckBoxLcLoupe->setChecked(true);
  EXPECT_TRUE(fake.opener.started.isEmpty());

  Fncts::AinitProg = true;
  panel->CheckBoxLcLoupe->setChecked(false);
  panel->CheckBoxLcLoupe->setChecked(true);
  EXPECT_EQ(fake.opener.started.size(), 1);
  EXPECT_TRUE(panel->CheckBoxLcLoupe->isChecked());
  setVeilButton(false);
}

TEST_F(PanelLoupeTest, ControlHeldChoosesAnotherProgram) {
  App::get().LoupeElt = program;
  setVeilButton(true);
  fake.keys.controlDown = true;
  // A cancelled chooser answered with "keep" makes the launch succeed without a start, so the box
  // stays ticked.
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  fake.dialogs.messageAnswers.enqueue(MessageAnswer::Action); // "Conserver"
  QTest::mouseClick(panel->CheckBoxLcLoupe, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(fake.dialogs.count(Kind::Open), 1);
  EXPECT_TRUE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(fake.opener.started.isEmpty());
  setVeilButton(false);
}

TEST_F(PanelLoupeTest, CheckWhenTheVeilComesUp) {
  // A usable program and the box ticked: started, then 10 ticks more.
  App::get().LoupeElt = program;
  // With the flag cleared, ticking the box starts nothing, so the one start counted below comes
  // from VerifCheckLoupe.
  Fncts::AinitProg = false;
  panel->CheckBoxLcLoupe->setChecked(true);
  panel->CheckBoxQtLoupe->setEnabled(true);
  panel->VerifCheckLoupe(false);
  EXPECT_EQ(fake.opener.started.size(), 1);
  // 50 ticks from the launch itself plus the 10 added by VerifCheckLoupe.
  EXPECT_EQ(fake.ticks.slept.load(), 60);
  EXPECT_TRUE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(panel->CheckBoxQtLoupe->isEnabled());

  // The program is gone: the box goes off, nothing is asked.
  App::get().LoupeElt = dir.path() + QStringLiteral("/gone");
  // LaunchQuitLoupe would open the chooser for a missing file; this check only unticks the box and
  // disables CheckBoxQtLoupe.
  panel->VerifCheckLoupe(true);
  EXPECT_FALSE(panel->CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_FALSE(panel->CheckBoxQtLoupe->isEnabled());
  panel->CheckBoxQtLoupe->setEnabled(true);
}

// The real opener starts a real program: a script that leaves a mark and
// waits until told to end.
TEST_F(PanelLoupeTest, RealProgramIsStartedOnceFromAnArgumentList) {
  platform::QtOpener real;
  // Declared after the real opener, so the override ends before the opener it points to is
  // destroyed.
  platform::ScopedOverrides useReal({.opener = &real});
  // A space, an apostrophe and double quotes: a path pasted into a command line would be split or
  // misquoted, while a separate program path arrives whole.
  const QString script = dir.path() + QStringLiteral("/my loupe's \"magnifier\".sh");
  const QString marker = dir.path() + QStringLiteral("/marker");
  const QString stop = dir.path() + QStringLiteral("/stop");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each run appends one line to the marker, so its lines count the copies. The loop gives up
    // after 200 waits of 0.05 s, about 10 seconds, so a failed test leaves no script running for
    // long.
    f.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "echo started >> \"$d/marker\"\n"
            "i=0\n"
            "while [ ! -e \"$d/stop\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  }
  App::get().LoupeElt = script;
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false));
  ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(marker); }, 5000));
  EXPECT_TRUE(panel->LoupeRunning());
  EXPECT_TRUE(panel->LaunchQuitLoupe(true, false)); // no second copy
  // Opening for writing creates the empty file the script looks for; the temporary QFile closes at
  // the end of the statement.
  QFile(stop).open(QIODevice::WriteOnly);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !panel->LoupeRunning(); }, 10000));
  QFile m(marker);
  ASSERT_TRUE(m.open(QIODevice::ReadOnly));
  // A second copy would have added another line.
  EXPECT_EQ(m.readAll(), QByteArray("started\n"));

  // A file that cannot be run: nothing starts, one beep, False.
  App::get().LoupeElt = program; // not executable
  EXPECT_FALSE(panel->LaunchQuitLoupe(true, false));
  // The count covers the whole test, so the good start before was silent.
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
}

TEST_F(PanelLoupeTest, TheDialogOffersApplicationFilesWhereTheyHaveAnExtension) {
  App::get().LoupeElt.clear();
  {
    platform::ScopedOs windows(platform::Os::Windows);
    panel->LaunchQuitLoupe(true, true);
  }
  {
    platform::ScopedOs linux(platform::Os::Linux);
    panel->LaunchQuitLoupe(true, true);
  }
  ASSERT_EQ(fake.dialogs.count(Kind::Open), 2);
  QList<QString> filters;
  // The list may also hold the questions that follow a chooser, so only the file dialogs are
  // taken; their order is Windows, then Linux.
  for (const auto &s : fake.dialogs.shown)
    if (s.kind == Kind::Open)
      filters.append(s.file.nameFilter);
  EXPECT_FALSE(filters.at(0).isEmpty());
  EXPECT_TRUE(filters.at(1).isEmpty()) << filters.at(1).toStdString();
}

} // namespace
