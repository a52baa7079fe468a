/*
 * Finds a screen-capture program and turns the Mac-style option letters into that program's own
 * arguments. find() gives a path, command() picks the mapping from the path's file name, and
 * lettersOf() cuts the stored form of the options down to the letters command() reads. No process
 * is started here, and the only state kept is the timeout.
 */
#include "capture/CaptureTool.h"

#include "platform/Os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace capturetool {

QStringList linuxTools() {
  return {QStringLiteral("gnome-screenshot"), QStringLiteral("spectacle"), QStringLiteral("scrot"),
          QStringLiteral("maim")};
}

QString find() {
  if (platform::isMac()) {
    const QString mac = QStringLiteral("/usr/sbin/screencapture");
    return QFile::exists(mac) ? mac : QString();
  }
  if (platform::isWindows())
    return QString();
  for (const QString &name : linuxTools()) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty())
      return path;
  }
  return QString();
}

Command command(const QString &tool, const QString &letters, const QString &file) {
  Command c;
  c.program = tool;
  const QString name = QFileInfo(tool).fileName();
  const bool selection = letters.contains(QLatin1Char('s'));
  // Both letters ask for a window, but the branches below test the selection first, so "sw" is
  // taken as a selection.
  const bool window = letters.contains(QLatin1Char('w')) || letters.contains(QLatin1Char('i'));
  const bool noShadow = letters.contains(QLatin1Char('o'));
  const bool pointer = letters.contains(QLatin1Char('C'));
  const QString native = QDir::toNativeSeparators(file);
  QStringList &a = c.arguments;
  if (name == QLatin1String("gnome-screenshot")) {
    if (selection)
      a << QStringLiteral("-a");
    else if (window)
      a << QStringLiteral("-w") << QStringLiteral("-e") << (noShadow ? QStringLiteral("none") : QStringLiteral("shadow"));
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
      // With -b scrot grabs the window's border too, so "o" leaves it out.
      if (!noShadow)
        a << QStringLiteral("-b");
    }
    if (pointer)
      a << QStringLiteral("-p");
    a << native;
  } else if (name == QLatin1String("maim")) {
    if (selection || window)
      a << QStringLiteral("-s"); // a click on a window takes that window
    // maim draws the pointer unless told to hide it, so this test is the reverse of the other
    // tools'.
    if (!pointer)
      a << QStringLiteral("-u");
    a << native;
  } else {
    // The Mac's tool: its own letters, the delay and the sound as they are.
    QString own = letters;
    // "sT" becomes "-s"; "T" alone leaves nothing, and then no bare "-" is passed.
    own.remove(QLatin1Char('T'));
    if (!own.isEmpty())
      a << QStringLiteral("-") + own;
    a << native;
  }
  return c;
}

// Returns a reference to the one static value, so an assignment through it holds for later
// callers; it starts at two minutes.
int &timeoutMs() {
  static int ms = 120000;
  return ms;
}

// Takes off the outer blanks and one dash: " -so" gives "so", and an empty text stays empty.
QString lettersOf(const QString &optionText) {
  QString t = optionText.trimmed();
  if (t.startsWith(QLatin1Char('-')))
    t.remove(0, 1);
  return t;
}

} // namespace capturetool
