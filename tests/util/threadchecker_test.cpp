// The thread checker itself: with the project's suppressions
// (tests/tsan.supp), a race of ours through Qt's copies and fills is still
// reported, and the same hand-over under a lock is not. Each case runs the
// planted race (tests/support/PlantedRace.cpp) in a child process.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ChildRun {
  int code;
  QString errors;
};

ChildRun plantedRace(const QString &kind, bool locked) {
  QTemporaryDir dir;
  const QString errors = dir.filePath(QStringLiteral("stderr.txt"));
  QStringList args{kind};
  if (locked)
    args << QStringLiteral("--locked");
  testsupport::HelperRun run;
  run.environment << QStringLiteral("TSAN_OPTIONS=suppressions=" QT_TESTCASE_SOURCEDIR
                                    "/tsan.supp:halt_on_error=1:exitcode=66");
  run.errorFile = errors;
  const int code =
      testsupport::runHelper(QCoreApplication::applicationDirPath() + QStringLiteral("/planted_race"), args, run);
  QFile file(errors);
  (void)file.open(QIODevice::ReadOnly);
  return {code, QString::fromLocal8Bit(file.readAll())};
}

class ThreadChecker : public ::testing::TestWithParam<const char *> {};

// A worker fills a byte array, grows one (Qt's allocation on the worker's
// side of the race), or scales a picture and draws it into another, all
// inside Qt, while a timer slot reads it: unordered, the read is a race
// ThreadSanitizer must report; under the lock, nothing is.
TEST_P(ThreadChecker, ARaceThroughQtIsReportedAndALockedHandOverIsNot) {
#if !defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "only the ThreadSanitizer build judges races";
#endif
  const QString kind = QString::fromLatin1(GetParam());
  const ChildRun racy = plantedRace(kind, false);
  EXPECT_EQ(racy.code, 66) << racy.errors.toStdString();
  EXPECT_TRUE(racy.errors.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"))) << racy.errors.toStdString();
  EXPECT_TRUE(racy.errors.contains(QStringLiteral("PlantedRace.cpp"))) << racy.errors.toStdString();
  const ChildRun locked = plantedRace(kind, true);
  EXPECT_EQ(locked.code, 0) << locked.errors.toStdString();
  EXPECT_FALSE(locked.errors.contains(QStringLiteral("WARNING: ThreadSanitizer"))) << locked.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(HandOvers, ThreadChecker, ::testing::Values("bytes", "bytes-grown", "picture-scale"));

} // namespace
