#include "capture/plain/CaptureTool.h"

#include "platform/CaptureTools.h"
#include "platform/Os.h"
#include "platform/ScreenshotPortal.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>

namespace capturetool {

QStringList linuxTools() {
  return {QStringLiteral("gnome-screenshot"), QStringLiteral("spectacle"), QStringLiteral("scrot"),
          QStringLiteral("maim")};
}

QStringList linuxTools(const platform::Session &session) {
  if (!session.isWayland())
    return linuxTools();
  if (session.isGnome())
    return {QStringLiteral("gnome-screenshot")};
  if (session.isKde())
    return {QStringLiteral("spectacle")};
  return {};
}

Choice choose(const platform::Session &session, bool portalOffered,
              const std::function<QString(const QString &)> &findProgram) {
  Choice c;
  if (session.isWayland() && portalOffered) {
    c.kind = Choice::Portal;
    return c;
  }
  for (const QString &name : linuxTools(session)) {
    const QString path = findProgram(name);
    if (!path.isEmpty()) {
      c.kind = Choice::Tool;
      c.program = path;
      return c;
    }
  }
  return c;
}

namespace {
QString onPath(const QString &name) {
  return platform::captureTools().find(name);
}

using BusGetter = std::function<QDBusConnection()>;

QDBusConnection sessionBus() {
  return QDBusConnection::sessionBus();
}

// The portal is asked only in a Wayland session (elsewhere the bus is not
// even opened).
bool portalOffered(const platform::Session &session, const BusGetter &bus) {
  return session.isWayland() && platform::portal::offered(bus());
}

// The session bus's answer, asked once a run: the capture items' enabling
// asks at every change of state, and a portal that offers the call
// (running or startable) stays so, as one without it stays without.
bool sessionPortalOffered(const platform::Session &session) {
  static std::atomic<int> known{-1};
  int offered = known.load();
  if (offered < 0) {
    offered = portalOffered(session, sessionBus) ? 1 : 0;
    if (session.isWayland())
      known.store(offered);
  }
  return offered == 1;
}

bool interactive(const QString &letters) {
  return letters.contains(QLatin1Char('s')) || letters.contains(QLatin1Char('w')) || letters.contains(QLatin1Char('i'));
}

// The portal's picture moved to `file` (copied where a rename cannot).
bool takePortalPicture(const QString &from, const QString &file) {
  if (from.isEmpty() || !QFileInfo(from).isFile())
    return false;
  if (QFile::rename(from, file))
    return true;
  if (!QFile::copy(from, file))
    return false;
  QFile::remove(from);
  return true;
}

// The end of a capture told from the event loop, as a tool's end is.
void tellLater(const Done &done, bool captured) {
  QTimer::singleShot(0, QCoreApplication::instance(), [done, captured] { done(captured); });
}

void runTool(const QString &program, const QString &letters, const QString &file, const Done &done) {
  const Command cmd = command(program, letters, QDir::toNativeSeparators(file));
  platform::captureTools().start(cmd.program, cmd.arguments, timeoutMs(), [done](const platform::RunResult &r) {
    done(r.started && !r.timedOut && r.exitCode == 0);
  });
}
// The portal's answer: its picture moved into `file`; after an error or
// silence, the session's own tool, if it has one.
void portalAnswered(const platform::portal::Shot &shot, const QString &letters, const QString &file, const Done &done) {
  if (shot.outcome == platform::portal::Shot::Saved) {
    done(takePortalPicture(shot.file, file));
    return;
  }
  const Choice tool =
      shot.outcome == platform::portal::Shot::NoAnswer ? choose(platform::session(), false, onPath) : Choice{};
  if (tool.kind == Choice::Tool)
    runTool(tool.program, letters, file, done);
  else
    done(false);
}
} // namespace

// `bus` null: the session's bus, whose answer is kept for the run.
static Choice chooseHere(const BusGetter &bus) {
  Choice c;
  if (platform::isMac()) {
    const QString mac = QStringLiteral("/usr/sbin/screencapture");
    if (QFile::exists(mac)) {
      c.kind = Choice::Tool;
      c.program = mac;
    }
    return c;
  }
  if (platform::isWindows())
    return c;
  const platform::Session session = platform::session();
  return choose(session, bus ? portalOffered(session, bus) : sessionPortalOffered(session), onPath);
}

Choice choice() {
  return chooseHere(nullptr);
}

Choice choice(QDBusConnection bus) {
  return chooseHere([bus] { return bus; });
}

QString find() {
  const Choice c = choice();
  return c.kind == Choice::Tool ? c.program : QString();
}

bool available() {
  return choice().kind != Choice::None;
}

static void captureWith(const QString &letters, const QString &file, const BusGetter &bus, const QString &parent,
                        const Done &done) {
  Choice c = chooseHere(bus);
  // On the Mac the tool goes by its usual name even where it was not found.
  if (c.kind == Choice::None && platform::isMac())
    c = {Choice::Tool, QStringLiteral("screencapture")};
  if (c.kind == Choice::Portal) {
    platform::portal::screenshot(
        bus ? bus() : sessionBus(), interactive(letters), timeoutMs(), parent,
        [letters, file, done](const platform::portal::Shot &shot) { portalAnswered(shot, letters, file, done); });
  } else if (c.kind == Choice::Tool) {
    runTool(c.program, letters, file, done);
  } else {
    tellLater(done, false);
  }
}

void capture(const QString &letters, const QString &file, const QString &parent, const Done &done) {
  captureWith(letters, file, nullptr, parent, done);
}

void capture(const QString &letters, const QString &file, QDBusConnection bus, const QString &parent,
             const Done &done) {
  captureWith(
      letters, file, [bus] { return bus; }, parent, done);
}

QString commandText(const QString &letters, const QString &file) {
  const Choice c = choice();
  if (c.kind == Choice::Portal)
    return QStringLiteral("portal Screenshot") + (interactive(letters) ? QStringLiteral(" interactive") : QString());
  if (c.kind == Choice::None || platform::isMac()) {
    const QString options = letters.isEmpty() ? QString() : QStringLiteral(" -") + letters;
    return QStringLiteral("screencapture") + options + QLatin1Char(' ') + QDir::toNativeSeparators(file);
  }
  const Command cmd = command(c.program, letters, file);
  return QFileInfo(c.program).fileName() + QLatin1Char(' ') + cmd.arguments.join(QLatin1Char(' '));
}

Command command(const QString &tool, const QString &letters, const QString &file) {
  Command c;
  c.program = tool;
  const QString name = QFileInfo(tool).fileName();
  const bool selection = letters.contains(QLatin1Char('s'));
  const bool window = letters.contains(QLatin1Char('w')) || letters.contains(QLatin1Char('i'));
  const bool noShadow = letters.contains(QLatin1Char('o'));
  const bool pointer = letters.contains(QLatin1Char('C'));
  const QString native = QDir::toNativeSeparators(file);
  QStringList &a = c.arguments;
  if (name == QLatin1String("gnome-screenshot")) {
    if (selection)
      a << QStringLiteral("-a");
    else if (window)
      a << QStringLiteral("-w") << QStringLiteral("-e")
        << (noShadow ? QStringLiteral("none") : QStringLiteral("shadow"));
    if (pointer)
      a << QStringLiteral("-p");
    a << QStringLiteral("-f") << native;
  } else if (name == QLatin1String("spectacle")) {
    // Background mode, no notification: one capture into the file.
    a << QStringLiteral("-b") << QStringLiteral("-n");
    if (selection)
      a << QStringLiteral("-r");
    else if (window)
      a << QStringLiteral("-a");
    else
      a << QStringLiteral("-f");
    if (pointer)
      a << QStringLiteral("-p");
    a << QStringLiteral("-o") << native;
  } else if (name == QLatin1String("scrot")) {
    // Overwrite: scrot would otherwise write beside an existing file.
    a << QStringLiteral("-o");
    if (selection)
      a << QStringLiteral("-s");
    else if (window) {
      a << QStringLiteral("-s"); // a click on a window takes that window
      if (!noShadow)
        a << QStringLiteral("-b");
    }
    if (pointer)
      a << QStringLiteral("-p");
    a << native;
  } else if (name == QLatin1String("maim")) {
    if (selection || window)
      a << QStringLiteral("-s"); // a click on a window takes that window
    if (!pointer)
      a << QStringLiteral("-u");
    a << native;
  } else {
    // The Mac's tool: its own letters, the delay and the sound as they are.
    QString own = letters;
    own.remove(QLatin1Char('T'));
    if (!own.isEmpty())
      a << QStringLiteral("-") + own;
    a << native;
  }
  return c;
}

int &timeoutMs() {
  static int ms = 120000;
  return ms;
}

QString lettersOf(const QString &optionText) {
  QString t = optionText.trimmed();
  if (t.startsWith(QLatin1Char('-')))
    t.remove(0, 1);
  return t;
}

} // namespace capturetool
