/*
 * Answers dialogs, program starts and capture runs from what the test has set, logging each
 * request before it is answered. Every dialog logs itself, calls whileOpen, then takes its answer.
 * A capture run goes from start() through the event loop to end() or to the bound's timer, and
 * both close it through finish(). A stored ended_ is what makes a tool count as running.
 */
#include "platform/fakes/FakePlatform.h"

#include <QFile>
#include <QFileInfo>

namespace platform::fakes {

MessageAnswer FakeDialogs::message(const MessageRequest &request) {
  shown.append({Kind::Message, request, {}, {}, {}, false});
  if (whileOpen)
    whileOpen();
  // Taken after whileOpen, so that callback can still queue the answer to the dialog it is looking
  // at.
  return messageAnswers.isEmpty() ? MessageAnswer::Other : messageAnswers.dequeue();
}

void FakeDialogs::plainBox(const QString &text) {
  shown.append({Kind::Plain, {}, text, {}, {}, false});
  if (whileOpen)
    whileOpen();
}

std::optional<QString> FakeDialogs::file(Kind kind, const FileRequest &request) {
  shown.append({kind, {}, {}, request, {}, false});
  if (whileOpen)
    whileOpen();
  // A queued nullopt also stands for a closed dialog, which lets a test cancel one dialog and
  // answer the next.
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> FakeDialogs::openFile(const FileRequest &r) {
  return file(Kind::Open, r);
}
std::optional<QString> FakeDialogs::saveFile(const FileRequest &r) {
  return file(Kind::Save, r);
}
std::optional<QString> FakeDialogs::chooseFolder(const FileRequest &r) {
  return file(Kind::Folder, r);
}

std::optional<QColor> FakeDialogs::pickColor(const QColor &initial, const QString &prompt, bool offerAlpha) {
  shown.append({Kind::Color, {}, prompt, {}, initial, offerAlpha});
  if (whileOpen)
    whileOpen();
  return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

int FakeDialogs::count(Kind kind) const {
  int n = 0;
  for (const Shown &s : shown)
    n += s.kind == kind;
  return n;
}

QStringList FakeDialogs::texts() const {
  QStringList out;
  for (const Shown &s : shown) {
    if (s.kind == Kind::Message)
      out << s.message.body;
    else if (s.kind == Kind::Plain)
      out << s.text;
  }
  return out;
}

std::shared_ptr<Sound> FakeSounds::load(const QString &filePath) {
  const QString name = QFileInfo(filePath).fileName();
  if (missing.contains(name) || !QFileInfo::exists(filePath))
    return nullptr;
  // The sound keeps a pointer to `played` and writes to it on play(), so this object must outlive
  // any playing.
  return std::make_shared<FakeSound>(name, 100, &played);
}

namespace {
// A started program runs while its opener says so; once that opener is
// gone (a window may keep the program past its test), it has ended.
class FakeRunning final : public RunningProgram {
public:
  FakeRunning(const bool *running, std::weak_ptr<const int> opener) : running_(running), opener_(std::move(opener)) {}
  // The order matters: running_ points into the opener, so it is read only while life_ shows that
  // the opener still exists.
  bool isRunning() const override { return !opener_.expired() && *running_; }

private:
  const bool *running_;
  std::weak_ptr<const int> opener_;
};
} // namespace

std::shared_ptr<RunningProgram> FakeOpener::start(const QString &program, const QStringList &arguments) {
  started.append({program, arguments});
  if (!startSucceeds)
    return nullptr;
  return std::make_shared<FakeRunning>(&programsKeepRunning, life_);
}

QString FakeCaptureTools::find(const QString &name) {
  return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

void FakeCaptureTools::start(const QString &program, const QStringList &arguments, int timeoutMs, Ended ended) {
  runs.append({program, arguments, timeoutMs});
  if (running())
    throw std::logic_error("FakeCaptureTools: a second tool started while one runs");
  // From here running() is true; an empty callback would leave the tool counted as not running.
  ended_ = std::move(ended);
  if (!bound_) {
    bound_ = new QTimer(&context_);
    bound_->setSingleShot(true);
    QObject::connect(bound_, &QTimer::timeout, &context_, [this] {
      ++killed;
      finish({true, -1, true});
    });
  }
  // A zero timer fires from the event loop, so `ended` is not called before start() returns. The
  // test may have ended the run by then, hence the check.
  QTimer::singleShot(0, &context_, [this] {
    if (!running())
      return;
    if (whileRunning)
      whileRunning();
    // whileRunning may itself have called end(); this second call then returns at once.
    if (!hangs)
      end();
  });
  if (hangs)
    bound_->start(timeoutMs);
}

void FakeCaptureTools::end() {
  if (!running())
    return;
  if (result.started && !picture.isEmpty() && !runs.isEmpty() && !runs.last().arguments.isEmpty()) {
    const QString file = runs.last().arguments.last();
    // QFile::copy does not overwrite, so a file already at the target has to go first.
    QFile::remove(file);
    QFile::copy(picture, file);
  }
  finish(result);
}

void FakeCaptureTools::finish(const RunResult &r) {
  // Otherwise the bound of a finished run could fire later and count a kill.
  if (bound_)
    bound_->stop();
  // Moved out and cleared before the call, so the callback finds running() false and can start the
  // next tool. A moved-from std::function is not sure to be empty, hence the explicit nullptr.
  Ended ended = std::move(ended_);
  ended_ = nullptr;
  if (ended)
    ended(r);
}

FakePlatform::FakePlatform()
    : guard_(Overrides{&keys, &ticks, &dialogs, &sounds, &opener, &screens, &clock, &captureTools, &residentMemory}) {}

} // namespace platform::fakes
