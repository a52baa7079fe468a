#pragma once

// i3 as the README's i3 user has it: with the one line of its configuration
// that floats every window of the program, added to the configuration of the
// i3 that runs and read again.

#include "TestSupport.h"
#include "XSession.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QWidget>
#include <string>

namespace testsupport {

// The line of i3's configuration that floats every window of the program,
// as the README gives it for the class of its windows (the program's name;
// under test the test program's, which names the class of the windows it
// makes).
inline QByteArray i3FloatingLine(const QByteArray &windowClass) {
  return "for_window [class=\"^" + windowClass + "$\"] floating enable";
}

// i3 marks the windows it floats.
inline bool floatsUnderI3(XSession &x, unsigned long window) {
  return x.longs(window, "I3_FLOATING_WINDOW") == QList<unsigned long>{1};
}

// The line added for the class of the program's windows, i3's configuration
// read again, and the window shown before taken in hand anew (i3 floats a
// window it has by the line only once it is shown again): empty, or what
// went wrong.
inline std::string floatTheProgramUnderI3(XSession &x, QWidget &shown) {
  const unsigned long programWindow = shown.winId();
  const QByteArray path = x.bytes(x.root(), "I3_CONFIG_PATH");
  if (path.isEmpty())
    return "i3 names no configuration";
  QFile config(QString::fromLocal8Bit(path));
  if (!config.open(QIODevice::Append))
    return "i3's configuration " + path.toStdString() + " cannot be written";
  // WM_CLASS: the instance's name, then the class.
  const QList<QByteArray> names = x.bytes(programWindow, "WM_CLASS").split('\0');
  if (names.size() < 2)
    return "the window has no class";
  if (config.write("\n" + i3FloatingLine(names[1]) + '\n') <= 0)
    return "i3's configuration " + path.toStdString() + " cannot be written";
  config.close();
  if (runTool(QStringLiteral("i3-msg"), {QStringLiteral("reload")}) != 0)
    return "i3-msg reload failed";
  if (!x.windowManagerCaughtUp())
    return "no answer from i3";
  shown.hide();
  if (!x.windowManagerCaughtUp())
    return "no answer from i3";
  shown.show();
  if (!waitUntil([&] { return shown.isVisible() && floatsUnderI3(x, programWindow); }, kDesktopMs))
    return "the line floats no window";
  return {};
}

} // namespace testsupport
