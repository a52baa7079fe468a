#include "app/App.h"
#include "app/SharedResources.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>

namespace {

class SharedResources : public ::testing::Test {
protected:
  platform::fakes::FakePlatform fake;
  void SetUp() override { sharedresources::resetForTests(); }
  void TearDown() override { sharedresources::resetForTests(); }
};

TEST_F(SharedResources, VolumeOutOfRangeGivesEightyAndApplyFalseChangesNothing) {
  App &app = App::get();
  const std::pair<int, int> cases[] = {{-1, 80}, {101, 80}, {-32768, 80}, {0, 0}, {100, 100}, {55, 55}};
  for (const auto &[in, out] : cases) {
    EXPECT_EQ(app.DefVolSon(qint16(in), true), out) << in;
    EXPECT_EQ(Fncts::VolSon(), out) << "the sounds play at it";
    EXPECT_EQ(app.DefVolSon(12, false), out) << "apply False only reads";
  }
}

TEST_F(SharedResources, EachSoundLoadsAtItsFirstUseNotWhenTheVolumeIsApplied) {
  // Start-up applies the volume: no sound may load then (start-up would wait
  // for six audio loads). A sound that fails from here on shows whether it
  // had been loaded before.
  App::get().DefVolSon(80, true);
  for (const char *file : {"Bip.wav", "Bop.wav", "Tic.wav", "Msg.wav", "Whit.wav", "Zoum.wav"})
    fake.sounds.missing.insert(file);
  for (auto loader : {&Bip, &Bop, &Tic, &Msg, &Whit, &Zoum})
    EXPECT_EQ(loader(), nullptr) << "not loaded by the volume";
  sharedresources::resetForTests();
  fake.sounds.missing.clear();
  EXPECT_NE(Bip(), nullptr);
  EXPECT_EQ(Bip(), Bip()) << "the same sound object every time";
  for (auto loader : {&Bip, &Bop, &Tic, &Msg, &Whit, &Zoum})
    EXPECT_NE(loader(), nullptr);
}

TEST_F(SharedResources, AFailedSoundStaysAbsentAPictureIsTriedAgain) {
  fake.sounds.missing.insert("Whit.wav");
  EXPECT_EQ(Whit(), nullptr);
  fake.sounds.missing.clear();
  EXPECT_EQ(Whit(), nullptr) << "tried once only";
  EXPECT_NE(Bop(), nullptr);
  // The icon ships in three sizes and loads as one picture.
  const QIcon icon = IconApp_128();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(QSize(128, 128)).isNull());
}

} // namespace
