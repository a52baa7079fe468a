// What the panel shows for the update-check answer, with the dialogs
// answered by the fake.
#include "measure/VersionAnswer.h"
#include "measure/update/VersionCheck.h"

#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"
#include "util/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

const QString kAddress = QStringLiteral("https://example.test/Brenlow/NtVers/Quorvane_V.txt");
const QString kHead = QStringLiteral("Release Notes of Quorvane\nhttps://example.test/quorvane.html\n");

// Same form as the text the connection hands over: the address on the first line, the file from
// the second on.
QString answer(const QString &file) {
  return kAddress + QStringLiteral("\n") + file;
}

// Each test starts with a free interface, a check that reports its result and no answer waiting.
// The fake is declared last and so is destroyed first, before the flags get their earlier values
// back.
class VrfVerMaJTest : public ::testing::Test {
protected:
  // The flags as the panel's check finds them, given back afterwards.
  ScopedValue<bool> menu_{Fncts::DrapMenu, true};
  ScopedValue<bool> alert_{Fncts::AlertVerAjour, true};
  ScopedValue<QString> answer_{Fncts::TexteVerMaJ, QString()};
  // True means that the interface was busy and the answer still waits; false means that the answer
  // was dealt with, even when nothing was shown.
  bool run() { return Fncts::VrfVerMaJ("1.5.3", "UP", "NEW", "IMPOSSIBLE", "Ok", "Historique", "Site Web", "Fermer"); }
  platform::fakes::FakePlatform fake;
};

// DrapMenu at false stands for a busy interface. The text must stay untouched, since a later call
// has to deliver it.
TEST_F(VrfVerMaJTest, BusyInterfaceLeavesTheAnswerWaiting) {
  Fncts::DrapMenu = false;
  Fncts::TexteVerMaJ = answer(kHead + "v.1.5.3");
  EXPECT_TRUE(run());
  EXPECT_EQ(Fncts::TexteVerMaJ, answer(kHead + "v.1.5.3"));
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(VrfVerMaJTest, NewVersionWebSiteOpensThePage) {
  Fncts::TexteVerMaJ = answer(kHead + "v.1.6.0\n-- one -- two");
  // The reply is queued before run(), because the dialog is opened and answered inside that call.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action);
  // Starts at true, so the false expected below also proves that the dialog was open and the hook
  // ran.
  bool drapMenuWhileOpen = true;
  fake.dialogs.whileOpen = [&] { drapMenuWhileOpen = Fncts::DrapMenu; };
  EXPECT_FALSE(run());
  ASSERT_EQ(fake.dialogs.shown.size(), 1);
  const platform::MessageRequest &m = fake.dialogs.shown.at(0).message;
  EXPECT_EQ(m.body, Fncts::FoldDialogText("NEW", "v.1.6.0" + Fncts::LineEnd() + "• one\n• two"));
  EXPECT_EQ(m.action, "Site Web");
  EXPECT_EQ(m.cancel, "Fermer");
  EXPECT_EQ(m.alternate, "Historique");
  EXPECT_FALSE(drapMenuWhileOpen);
  ASSERT_EQ(fake.opener.urls.size(), 1);
  EXPECT_EQ(fake.opener.urls.at(0).toString(), "https://example.test/quorvane.html");
  EXPECT_EQ(fake.sounds.beeps.load(), 0);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(Fncts::AlertVerAjour);
  EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
}

// The same page hangs on different buttons: the alternate one for a new version, the cancel one
// when the program is up to date.
TEST_F(VrfVerMaJTest, HistoryFromEitherDialogOpensTheSamePage) {
  Fncts::TexteVerMaJ = answer(kHead + "v.1.6.0");
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
  EXPECT_FALSE(run());
  Fncts::TexteVerMaJ = answer(kHead + "v.1.5.3");
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(run());
  ASSERT_EQ(fake.opener.urls.size(), 2);
  EXPECT_EQ(fake.opener.urls.at(0), fake.opener.urls.at(1));
  EXPECT_EQ(fake.opener.urls.at(0).toString(), "https://example.test/Brenlow/NtVers/Quorvane_AffV.html");
}

// Each run sets AlertVerAjour back to true, so the silent flag is set again before each answer.
// The beeps add up over the three runs: none after the first two, one after the third.
TEST_F(VrfVerMaJTest, SilentCheckShowsOnlyANewVersionAfterOneBeep) {
  Fncts::AlertVerAjour = false;
  Fncts::TexteVerMaJ = answer(kHead + "v.1.5.3");
  EXPECT_FALSE(run());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_TRUE(Fncts::AlertVerAjour);

  Fncts::AlertVerAjour = false;
  Fncts::TexteVerMaJ = QStringLiteral("99 Connection refused");
  EXPECT_FALSE(run());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_EQ(fake.sounds.beeps.load(), 0);

  Fncts::AlertVerAjour = false;
  Fncts::TexteVerMaJ = answer(kHead + "v.1.6.0");
  EXPECT_FALSE(run());
  EXPECT_EQ(fake.dialogs.shown.size(), 1);
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
}

TEST_F(VrfVerMaJTest, FailureShowsServerErrorAndTheStoredText) {
  Fncts::TexteVerMaJ = QStringLiteral("99 Connection refused");
  EXPECT_FALSE(run());
  ASSERT_EQ(fake.dialogs.shown.size(), 1);
  // The stored text has no line end, so it is shown whole after "Server Error".
  EXPECT_EQ(fake.dialogs.shown.at(0).message.body,
            Fncts::FoldDialogText("IMPOSSIBLE", "Server Error 99 Connection refused"));
  EXPECT_EQ(fake.dialogs.shown.at(0).message.action, "Ok");
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
}

TEST_F(VrfVerMaJTest, AnAnswerArrivingWhileTheDialogIsOpenIsKept) {
  Fncts::TexteVerMaJ = answer(kHead + "v.1.6.0");
  const QString second = answer(kHead + "v.1.5.3");
  bool busyDuringDialog = false;
  // The hook plays a second answer coming in while the first dialog is open. DrapMenu is false at
  // that time, so the nested run() returns true and leaves the text alone. The hook then removes
  // itself; otherwise the second dialog would put the same answer back again.
  fake.dialogs.whileOpen = [&] {
    Fncts::TexteVerMaJ = second;
    busyDuringDialog = run(); // the delivery timer firing meanwhile
    fake.dialogs.whileOpen = nullptr;
  };
  EXPECT_FALSE(run());
  EXPECT_TRUE(busyDuringDialog);
  // The first answer has to be taken out of the shared text before its dialog opens: emptying the
  // text afterwards would lose the second one.
  EXPECT_EQ(Fncts::TexteVerMaJ, second);
  // The next delivery shows the second answer, not a failure.
  EXPECT_FALSE(run());
  ASSERT_EQ(fake.dialogs.shown.size(), 2);
  EXPECT_EQ(fake.dialogs.shown.at(1).message.body, Fncts::FoldDialogText("UP", "v.1.5.3"));
}

// The page line has the https prefix but no host, so choosing the web site must open nothing.
TEST_F(VrfVerMaJTest, AnUnsafePageLineIsNotOpened) {
  Fncts::TexteVerMaJ = answer("Release Notes\nhttps://\nv.1.6.0");
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action);
  EXPECT_FALSE(run());
  EXPECT_TRUE(fake.opener.urls.isEmpty());
}

} // namespace
