/*
 * Exercises the platform layer's small services: WAV lengths, ticks, day numbers, resident memory,
 * the operating system override, revealing files, running programs and releases at the program's
 * end. Several tests replace something global for a while, such as the system, the file URL
 * handler or the bus address, and put it back by leaving a scope or by an explicit call. What is
 * checked after that point depends on this order. The program tests start real processes through
 * QtOpener, most of them from a script that the fixture writes.
 */
#include "TestSupport.h"
#include "platform/AppLifetime.h"
#include "platform/Clock.h"
#include "platform/Opener.h"
#include "platform/Os.h"
#include "platform/ResidentMemory.h"
#include "platform/Sounds.h"
#include "platform/Ticks.h"
#include "platform/fakes/FakePlatform.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Builds a zero-filled PCM file with the plain 44-byte header. The numbers in it are little-endian
// by the format, so they are converted rather than copied from memory, which would go wrong on a
// big-endian machine.
QByteArray wav(int sampleRate, int channels, int bytesPerSample, int frames) {
  QByteArray data(frames * channels * bytesPerSample, '\0');
  QByteArray out;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out += "RIFF";
  // The size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
  // chunk's header make 36, then come the samples.
  u32(36 + data.size());
  out += "WAVEfmt ";
  // The format chunk's body is 16 bytes long, and the 1 after it marks uncompressed PCM.
  u32(16);
  u16(1);
  u16(channels);
  u32(sampleRate);
  u32(sampleRate * channels * bytesPerSample);
  u16(channels * bytesPerSample);
  u16(bytesPerSample * 8);
  out += "data";
  u32(data.size());
  return out + data;
}

} // namespace

TEST(WavDuration, ReadsLengthFromHeader) {
  EXPECT_EQ(platform::wavDurationMs(wav(22050, 1, 2, 22050)), 1000);
  // 4410 frames of 4 bytes are 17640 bytes, at 176400 bytes a second a tenth of a second.
  EXPECT_EQ(platform::wavDurationMs(wav(44100, 2, 2, 4410)), 100);
  EXPECT_EQ(platform::wavDurationMs("not a wave file at all"), -1);
  EXPECT_EQ(platform::wavDurationMs(QByteArray()), -1);
  // A truncated data chunk counts only the bytes that are there.
  QByteArray cut = wav(1000, 1, 1, 1000);
  // The header still claims 1000 bytes, but 500 are left, which last 500 ms at 1000 bytes a
  // second.
  cut.chop(500);
  EXPECT_EQ(platform::wavDurationMs(cut), 500);
}

TEST(WavDuration, ShippedSoundsAreShortWavFiles) {
  for (const char *name : {"Bip.wav", "Bop.wav", "Tic.wav", "Msg.wav", "Whit.wav", "Zoum.wav"}) {
    QFile f(testsupport::resourcesDir() + '/' + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const int ms = platform::wavDurationMs(f.readAll());
    EXPECT_GT(ms, 0) << name;
    EXPECT_LT(ms, 1000) << name;
  }
}

TEST(Ticks, SystemTicksSleepAndCount) {
  platform::SystemTicks ticks;
  const qint64 before = ticks.now();
  ticks.sleep(3);
  // Three ticks are asked for and two are enough, which leaves room for rounding in the sleep and
  // in the count.
  EXPECT_GE(ticks.now() - before, 2);
  // Sixty ticks make a second, so 18 ticks are 18 * 1000 / 60 = 300 ms.
  EXPECT_EQ(platform::ticksToMs(60), 1000);
  EXPECT_EQ(platform::ticksToMs(18), 300);
}

TEST(Clock, DayNumberIsUtcDaysSince1970RoundedDown) {
  EXPECT_EQ(platform::utcDayNumber(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), 0);
  EXPECT_EQ(platform::utcDayNumber(QDateTime::fromSecsSinceEpoch(86399, Qt::UTC)), 0);
  EXPECT_EQ(platform::utcDayNumber(QDateTime::fromSecsSinceEpoch(86400, Qt::UTC)), 1);
  // The second before the epoch belongs to the day before. A plain integer division of -1 by 86400
  // would give 0, so the result has to be rounded down.
  EXPECT_EQ(platform::utcDayNumber(QDateTime::fromSecsSinceEpoch(-1, Qt::UTC)), -1);
  // The local offset does not matter: the same moment is the same day.
  const QDateTime moment = QDateTime(QDate(2026, 12, 21), QTime(23, 30), Qt::UTC);
  // Five hours east, 23:30 on the 21st reads 04:30 on the 22nd; a number taken from the local date
  // would be one too high.
  EXPECT_EQ(platform::utcDayNumber(moment.toOffsetFromUtc(3600 * 5)), platform::utcDayNumber(moment));
}

// The resident set grows by the pages the process touches; the accessor
// gives the fake a test puts in place, and the system's count again after.
TEST(ResidentMemory, CountsTouchedPagesAndGivesWayToAFake) {
#if !defined(Q_OS_LINUX)
  GTEST_SKIP() << "the count is checked on Linux";
#endif
  const platform::SystemResidentMemory system;
  const qint64 before = system.bytes();
  ASSERT_GT(before, 0);
  constexpr qint64 kBlock = qint64(64) << 20;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  // Volatile keeps the compiler from dropping writes that nobody reads. One byte in every 4096 is
  // enough to make the kernel supply the page around it.
  volatile char *pages = block.get();
  for (qint64 i = 0; i < kBlock; i += 4096)
    pages[i] = 1;
  const qint64 touched = system.bytes() - before;
  // The bounds are wide, 48 to 128 MiB for the 64 MiB touched, because the rest of the process
  // moves the count too.
  EXPECT_GE(touched, kBlock * 3 / 4);
  EXPECT_LE(touched, kBlock * 2);
  {
    platform::fakes::FakePlatform fake;
    fake.residentMemory.value = 12345;
    EXPECT_EQ(platform::residentMemory().bytes(), 12345);
  }
  // The block is still allocated here, so the system's count should not be below the one taken
  // before it. The fake's 12345 would be.
  EXPECT_GE(platform::residentMemory().bytes(), before);
}

TEST(Os, ScopedOverrideRunsOtherBranches) {
  const platform::Os native = platform::os();
  {
    platform::ScopedOs mac(platform::Os::Mac);
    EXPECT_TRUE(platform::isMac());
    {
      platform::ScopedOs win(platform::Os::Windows);
      EXPECT_TRUE(platform::isWindows());
    }
    // Leaving the inner scope must bring back the Mac, the value before it, and not the native
    // system.
    EXPECT_TRUE(platform::isMac());
  }
  EXPECT_EQ(platform::os(), native);
}

TEST(Opener, RevealCommandPerDesktop) {
  {
    platform::ScopedOs win(platform::Os::Windows);
    const auto cmd = platform::revealCommand("/home/me/a b.jpg");
    EXPECT_EQ(cmd.program, "explorer.exe");
    EXPECT_EQ(cmd.arguments.first(), "/root,/separate,/select,");
  }
  {
    platform::ScopedOs mac(platform::Os::Mac);
    EXPECT_EQ(platform::revealCommand("/Users/me/a.jpg").arguments, (QStringList{"-R", "/Users/me/a.jpg"}));
  }
  {
    platform::ScopedOs onLinux(platform::Os::Linux);
    EXPECT_TRUE(platform::revealCommand("/home/me/a.jpg").program.isEmpty()) << "a D-Bus call, no program";
  }
}

TEST(Opener, TheFileManagerCallHoldsOneItemPerFileWhateverItsName) {
  // A comma stays as it is in a URI, so a list joined with commas would break "a,b.png" in two; a
  // string list keeps it one item. Spaces, quotes and accented letters are percent-encoded, "é" as
  // its two UTF-8 bytes C3 A9.
  const std::pair<QString, QString> cases[] = {
      {"/home/me/a,b.png", "file:///home/me/a,b.png"},
      {"/home/me/a b&c.jpg", "file:///home/me/a%20b&c.jpg"},
      {"/home/me/été,\"x\".png", "file:///home/me/%C3%A9t%C3%A9,%22x%22.png"},
  };
  for (const auto &[path, uri] : cases) {
    const QDBusMessage call = platform::revealMessage(path);
    EXPECT_EQ(call.service(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.path(), "/org/freedesktop/FileManager1");
    EXPECT_EQ(call.interface(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.member(), "ShowItems");
    ASSERT_EQ(call.arguments().size(), 2);
    EXPECT_EQ(call.arguments().at(0).toStringList(), QStringList{uri}) << path.toStdString();
    // The second argument of ShowItems is a startup id, sent empty.
    EXPECT_EQ(call.arguments().at(1).toString(), QString());
  }
}

TEST(AppLifetime, ReleasesLastFirstIncludingWhatReleasesHandOverAndSurvivesAThrow) {
  // The releases write to these when the lifetime ends, so they are declared outside its block and
  // outlive it.
  QStringList order;
  QPointer<QObject> kept, gone;
  {
    platform::AppLifetime lifetime;
    EXPECT_EQ(platform::AppLifetime::current(), &lifetime);
    platform::AppLifetime::atEnd([&] { order << "first"; });
    platform::AppLifetime::atEnd([&] {
      order << "second";
      // Registered while the releases already run, this one goes next, ahead of "first", which has
      // waited longest.
      platform::AppLifetime::atEnd([&] { order << "handed over while ending"; });
    });
    // If this exception escaped the loop over the releases, "second" and "first" would be missing
    // from the order.
    platform::AppLifetime::atEnd([] { throw std::runtime_error("a failing release"); });
    kept = new QObject;
    platform::AppLifetime::deleteAtEnd(kept);
    gone = new QObject;
    platform::AppLifetime::deleteAtEnd(gone);
    delete gone.data(); // deleted before the end: not deleted twice
    // Registered last and so run first, before the deletion of kept, which is why the object must
    // still be there. Then come that deletion, the throw, "second" with what it hands over, and
    // "first".
    platform::AppLifetime::atEnd([&] { order << (kept ? "third, the object still there" : "object gone early"); });
  }
  EXPECT_TRUE(kept.isNull());
  EXPECT_EQ(order, (QStringList{"third, the object still there", "second", "handed over while ending", "first"}));
}

// Records what QDesktopServices was asked to open.
class OpenedUrls : public QObject {
  Q_OBJECT
public:
  QList<QUrl> urls;
public slots:
  // The URL handler is called by the slot's name through the meta-object, hence Q_OBJECT here and
  // the moc include at the end.
  void open(const QUrl &url) { urls.append(url); }
};

TEST(Opener, WhenTheFileManagerCallFailsTheFolderIsOpened) {
  // No session bus at that address: the call cannot succeed.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-test-bus");
  // On Linux revealing is a D-Bus call, which the unusable address makes fail; the other systems
  // would start a program.
  platform::ScopedOs onLinux(platform::Os::Linux);
  QTemporaryDir dir;
  const QString file = dir.filePath("a,b.png");
  ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
  OpenedUrls opened;
  QDesktopServices::setUrlHandler("file", &opened, "open");
  platform::QtOpener opener;
  const bool shown = opener.reveal(file);
  // The handler and the address are undone before the checks, as a failed ASSERT leaves the test
  // at once and would leave them set for later tests.
  QDesktopServices::unsetUrlHandler("file");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_TRUE(shown);
  ASSERT_EQ(opened.urls.size(), 1);
  // The fallback opens the folder that holds the file, not the file itself, which would start a
  // viewer.
  EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(dir.path()));
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    script = dir.filePath("record.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first argument names the output file and is shifted away; the others are written one a
    // line. The script ends with 7, so a test can tell that its own exit code came back and not a
    // default of 0.
    f.write("#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\nexit 7\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
  }
  QTemporaryDir dir;
  QString script;
};

TEST_F(ProgramTest, ArgumentsReachTheProgramLiterallyNeverThroughAShell) {
  platform::QtOpener opener;
  const QString out = dir.filePath("args.txt");
  const QStringList args{"a b", "$(touch " + dir.filePath("pwned") + ")", "x;y", "'q' \"r\"", "é&ü"};
  const platform::RunResult r = opener.run(script, QStringList{out} + args, 10000);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 7);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The last newline leaves an empty piece, which is skipped. An empty argument would vanish the
  // same way, so the list has none.
  EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), args);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));
}

TEST_F(ProgramTest, MissingProgramIsReportedAndStartedOneEnds) {
  platform::QtOpener opener;
  EXPECT_FALSE(opener.run(dir.filePath("nothing-here"), {}, 2000).started);
  // A failed start gives a null pointer, whereas run returns a result with started false, so
  // callers of start have to test the pointer before use.
  EXPECT_EQ(opener.start(dir.filePath("nothing-here"), {}), nullptr);
  auto running = opener.start("sleep", {"0.2"});
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(testsupport::waitUntil([&] { return !running->isRunning(); }, 10000));
}

#include "services_test.moc"
