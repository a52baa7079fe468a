// The services whose Qt implementations are widgets (or need a
// QApplication): sounds, the translations of Qt's own dialogs, and the
// accessors through which the program reaches them.
#include "TestSupport.h"
#include "platform/AppLifetime.h"
#include "platform/QtTranslations.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/widgets/QtSounds.h"
#include "platform/widgets/WidgetServices.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <gtest/gtest.h>

// Drives the real sound and translation services, then the dialog accessor with a fake behind it.
// The sound test polls a player against a deadline, the translation test compares Qt's texts
// before, during and after an AppLifetime, and the dialog test queues an answer and reads back
// what the fake recorded. Objects live on the stack, so the scope of the lifetime or the fake sets
// how long its effect is checked.
TEST(QtSounds, PlayingEndsWithinTheSoundsLengthEvenWithoutAudio) {
  platform::QtSounds sounds;
  auto sound = sounds.load(testsupport::resourcesDir() + "/Bip.wav");
  ASSERT_NE(sound, nullptr);
  sound->play(50);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !sound->isPlaying(); }, sound->durationMs() + 2000));
  EXPECT_EQ(sounds.load(testsupport::resourcesDir() + "/missing.wav"), nullptr);
}

TEST(QtTranslations, QtsOwnDialogTextsAreFrench) {
  ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel") << "English before";
  {
    platform::AppLifetime lifetime;
    ASSERT_TRUE(platform::installQtFrenchTranslations()) << "qtbase_fr.qm in Qt's translations folder";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Enregistrer");
    QColorDialog picker;
    EXPECT_EQ(picker.windowTitle(), QCoreApplication::translate("QColorDialog", "Select Color"));
    // The check above would also pass if both sides had stayed English, so this one proves the
    // title was really translated.
    EXPECT_NE(picker.windowTitle(), "Select Color");
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel") << "removed with the lifetime";
}

TEST(FakeDialogs, UnansweredDialogsCountAsClosedNotConsent) {
  platform::fakes::FakePlatform fake;
  EXPECT_EQ(platform::dialogs().message({platform::MessageIcon::Stop, "Effacer ?", "Ok", "Annuler", ""}),
            platform::MessageAnswer::Other);
  EXPECT_FALSE(platform::dialogs().openFile({}).has_value());
  // The first message found no queued answer and gave Other; this answer goes to the next one.
  // Both are recorded, hence the count of 2.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
  EXPECT_EQ(platform::dialogs().message({}), platform::MessageAnswer::Alternate);
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), 2);
  EXPECT_EQ(fake.dialogs.texts().constFirst(), "Effacer ?");
}
