#pragma once

#include "platform/Services.h"

#include <QList>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <variant>

// Test doubles for every platform seam, and FakePlatform, which puts them
// all in place for the life of a test.
namespace platform::fakes {

// Keys are held by key number, the physical key (platform::keynum); a test
// that thinks in Qt keys takes the number from platform::keyNumberForQtKey.
class FakeKeyState final : public KeyState {
public:
  bool shiftDown = false, altDown = false, controlDown = false, superDown = false;
  QSet<int> keysDown; // key numbers
  bool shift() const override { return shiftDown; }
  bool alt() const override { return altDown; }
  bool super() const override { return superDown; }
  bool control() const override { return controlDown; }
  bool keyDown(int keyNumber) const override { return keysDown.contains(keyNumber); }
};

// A clock that moves only when told to, or when someone sleeps on it.
class FakeTicks final : public Ticks {
public:
  std::atomic<qint64> value{1000};
  std::atomic<qint64> slept{0};
  qint64 now() const override { return value; }
  void sleep(qint64 ticks) override {
    if (ticks > 0) {
      value += ticks;
      slept += ticks;
    }
  }
  void advance(qint64 ticks) { value += ticks; }
};

class FakeClock final : public Clock {
public:
  QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  QDateTime nowUtc() const override { return now; }
};

// The process's resident set as the test says; 0 (not known) at first.
class FakeResidentMemory final : public ResidentMemory {
public:
  std::atomic<qint64> value{0};
  qint64 bytes() const override { return value; }
};

class FakeScreens final : public Screens {
public:
  QRect geometry{0, 0, 1920, 1080};
  qreal scale = 1.0;
  bool dark = false;
  QSize primarySize() const override { return geometry.size(); }
  QRect primaryGeometry() const override { return geometry; }
  qreal scaleFactor(const QWidget *) const override { return scale; }
  bool isDarkMode() const override { return dark; }
};

// Every dialog is recorded; answers come from queues filled by the test.
// A dialog with no queued answer is answered as if the user closed it
// (Other, or none), so a test never blocks.
class FakeDialogs final : public Dialogs {
public:
  enum class Kind { Message, Plain, Open, Save, Folder, Color };
  struct Shown {
    Kind kind;
    MessageRequest message;  // Message
    QString text;            // Plain
    FileRequest file;        // Open, Save, Folder
    QColor color;            // Color: the starting colour
    bool offerAlpha = false; // Color
  };
  QList<Shown> shown;
  QQueue<MessageAnswer> messageAnswers;
  QQueue<std::optional<QString>> fileAnswers; // open, save and folder alike
  QQueue<std::optional<QColor>> colorAnswers;
  // Called while a dialog is "open", to look at the program's state then.
  std::function<void()> whileOpen;

  MessageAnswer message(const MessageRequest &request) override;
  void plainBox(const QString &text) override;
  std::optional<QString> openFile(const FileRequest &request) override;
  std::optional<QString> saveFile(const FileRequest &request) override;
  std::optional<QString> chooseFolder(const FileRequest &request) override;
  std::optional<QColor> pickColor(const QColor &initial, const QString &prompt, bool offerAlpha = true) override;

  int count(Kind kind) const;
  // Texts of the message dialogs and plain boxes, in order.
  QStringList texts() const;

private:
  std::optional<QString> file(Kind kind, const FileRequest &request);
};

class FakeSound final : public Sound {
public:
  explicit FakeSound(QString name, int durationMs, QList<QString> *log)
      : name_(std::move(name)), ms_(durationMs), log_(log) {}
  void play(int volumePercent) override {
    if (playThrows)
      throw std::runtime_error("fake sound failed to play");
    lastVolume = volumePercent;
    log_->append(name_);
    playing = keepsPlaying;
    ++plays;
  }
  bool isPlaying() const override { return playing; }
  int durationMs() const override { return ms_; }
  // Copies share the log and are kept in `clones`; none when cloneFails.
  std::shared_ptr<Sound> clone() const override {
    if (cloneFails)
      return nullptr;
    auto copy = std::make_shared<FakeSound>(name_, ms_, log_);
    copy->keepsPlaying = keepsPlaying;
    clones.append(copy);
    return copy;
  }
  bool playing = false;
  int lastVolume = -1;
  int plays = 0;
  bool cloneFails = false;
  bool playThrows = false;
  // After play(), reports playing until the test clears `playing`.
  bool keepsPlaying = false;
  mutable QList<std::shared_ptr<FakeSound>> clones;

private:
  QString name_;
  int ms_;
  QList<QString> *log_;
};

class FakeSounds final : public Sounds {
public:
  QList<QString> played; // file names, in order
  std::atomic<int> beeps{0};
  QSet<QString> missing;   // file names that fail to load
  bool beepThrows = false; // a sound device that fails under the beep
  std::shared_ptr<Sound> load(const QString &filePath) override;
  void beep() override {
    if (beepThrows)
      throw std::runtime_error("fake beep failed");
    ++beeps;
  }
};

class FakeOpener final : public Opener {
public:
  struct Started {
    QString program;
    QStringList arguments;
  };
  QList<QUrl> urls;
  QList<QString> opened;
  QList<QString> revealed;
  QList<Started> started;
  bool startSucceeds = true;
  bool programsKeepRunning = true;
  RunResult runResult{true, 0, false};
  QList<Started> runs;
  bool openUrl(const QUrl &url) override {
    urls.append(url);
    return true;
  }
  bool openPath(const QString &p) override {
    opened.append(p);
    return true;
  }
  bool reveal(const QString &p) override {
    revealed.append(p);
    return true;
  }
  std::shared_ptr<RunningProgram> start(const QString &program, const QStringList &arguments) override;
  RunResult run(const QString &program, const QStringList &arguments, int) override {
    runs.append({program, arguments});
    return runResult;
  }

private:
  // Tells the programs it started whether it is still there.
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// Capture tools found by name and run without any process. A run ends as
// `result` says, after the call has returned (from the event loop), once it
// has copied `picture` (when given) to its last argument, the capture's file.
// A tool that `hangs` runs until the test ends it, or until its bound, when
// it is killed as the real one is (a real timer: tests shorten the bound).
class FakeCaptureTools final : public CaptureTools {
public:
  struct Run {
    QString program;
    QStringList arguments;
    int timeoutMs = 0;
  };
  QStringList installed; // tool names, found as "/usr/bin/<name>"
  QList<Run> runs;
  QString picture;                  // the file a run writes; empty: it writes nothing
  RunResult result{true, 0, false}; // how a run ends
  bool hangs = false;
  int killed = 0;
  // Called while a run goes on, from the event loop, before its end.
  std::function<void()> whileRunning;

  QString find(const QString &name) override;
  void start(const QString &program, const QStringList &arguments, int timeoutMs, Ended ended) override;
  bool running() const { return bool(ended_); }
  // Ends the running tool as `result` says.
  void end();

private:
  void finish(const RunResult &r);
  Ended ended_;
  QObject context_; // nothing is told once the fake is gone
  QTimer *bound_ = nullptr;
};

// All fakes, in place from construction to destruction.
class FakePlatform {
public:
  FakePlatform();
  FakeKeyState keys;
  FakeTicks ticks;
  FakeDialogs dialogs;
  FakeSounds sounds;
  FakeOpener opener;
  FakeScreens screens;
  FakeClock clock;
  FakeCaptureTools captureTools;
  FakeResidentMemory residentMemory;

private:
  ScopedOverrides guard_;
};

} // namespace platform::fakes
