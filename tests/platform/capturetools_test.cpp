/*
 * Runs real child processes through QtCaptureTools and checks how their end is reported: after the
 * start call has returned, with an exit code or a timeout mark, and with arguments passed on
 * unchanged. The fixture writes a small shell script into a temporary folder to serve as the tool.
 * ToolRun starts a program, keeps the result its callback brings and waits for it, so a test calls
 * start, then wait, and reads end once wait has returned true.
 */
#include "TestSupport.h"
#include "platform/CaptureTools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A run of the real tools' runner, its end awaited.
struct ToolRun {
  std::optional<platform::RunResult> end;
  bool starting = false;
  bool toldInsideTheCall = false;
  void start(const QString &program, const QStringList &arguments, int timeoutMs) {
    // This runner is gone when start returns, while the process may still run. The callback holds
    // this, so the ToolRun has to stay alive and in place until the end is told.
    platform::QtCaptureTools tools;
    starting = true;
    tools.start(program, arguments, timeoutMs, [this](const platform::RunResult &r) {
      toldInsideTheCall = starting;
      end = r;
    });
    starting = false;
  }
  bool wait(int ms = 20000) {
    return testsupport::waitUntil([&] { return end.has_value(); }, ms);
  }
};

// A stand-in tool: it records its arguments, one a line, into its first,
// then ends as its second says.
class CaptureTools : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    tool = dir.filePath("tool");
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The shift makes the second argument $1: "exit3" loses its "exit" and ends the script with 3,
    // while "crash" has the shell kill itself with signal 9.
    f.write("#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n"
            "case \"$1\" in crash) kill -9 $$ ;; exit*) exit ${1#exit} ;; esac\n");
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before it is run.
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
  }
  QTemporaryDir dir;
  QString tool;
};

TEST_F(CaptureTools, ARunsEndIsToldLaterWithItsExitCode) {
  EXPECT_FALSE(platform::QtCaptureTools().find("sleep").isEmpty()) << "found on PATH";
  EXPECT_EQ(platform::QtCaptureTools().find("no-such-capture-tool"), "");
  const QString out = dir.filePath("args.txt");
  struct Case {
    const char *what;
    QString program;
    QStringList arguments;
    platform::RunResult end;
  } cases[] = {
      {"a success", tool, {out, "exit0"}, {true, 0, false}},
      {"a failure", tool, {out, "exit3"}, {true, 3, false}},
      {"a crash", tool, {out, "crash"}, {true, -1, false}},
      {"a missing program", dir.filePath("no-tool-here"), {}, {false, -1, false}},
  };
  for (const Case &k : cases) {
    ToolRun run;
    run.start(k.program, k.arguments, 20000);
    EXPECT_FALSE(run.end.has_value()) << k.what;
    ASSERT_TRUE(run.wait()) << k.what << ": never told";
    EXPECT_FALSE(run.toldInsideTheCall) << k.what;
    EXPECT_EQ(run.end->started, k.end.started) << k.what;
    EXPECT_EQ(run.end->exitCode, k.end.exitCode) << k.what;
    EXPECT_EQ(run.end->timedOut, k.end.timedOut) << k.what;
  }
}

TEST_F(CaptureTools, ArgumentsReachTheToolLiterallyNeverThroughAShell) {
  const QString out = dir.filePath("args.txt");
  // A shell would split the first at its space, create the file "pwned" for the second, end a
  // command at the semicolon, drop the quotes and cut the last at "&".
  const QStringList args{"a b", "$(touch " + dir.filePath("pwned") + ")", "x;y", "'q' \"r\"", "é&ü"};
  ToolRun run;
  run.start(tool, QStringList{out} + args, 20000);
  ASSERT_TRUE(run.wait());
  EXPECT_EQ(run.end->exitCode, 0);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), args);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));
}

// A tool that outlives its bound is killed and told as timed out, and the
// event loop runs all the while.
TEST_F(CaptureTools, AToolPastItsBoundIsKilledWhileTheEventLoopRuns) {
  ToolRun run;
  int ticks = 0;
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
  beat.start(10);
  QElapsedTimer clock;
  clock.start();
  // The tool would sleep for 60 s, longer than the 20 s wait, so an end within the wait comes from
  // the 300 ms bound.
  run.start(platform::QtCaptureTools().find("sleep"), {"60"}, 300);
  ASSERT_TRUE(run.wait(20000)) << "never told";
  EXPECT_LT(clock.elapsed(), 20000) << "killed, not waited for";
  EXPECT_TRUE(run.end->started);
  EXPECT_TRUE(run.end->timedOut);
  EXPECT_GT(ticks, 0) << "the event loop ran while the tool ran";
}

} // namespace
