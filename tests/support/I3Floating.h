#pragma once

// i3 as the README's i3 user has it: with the one line of its configuration
// that floats every window of the program, added to the configuration of the
// i3 that runs and read again; and with workspaces in use.

#include "TestSupport.h"
#include "XSession.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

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

// i3 makes a workspace when the user goes to it and drops it once it is
// left empty: two in use, as a user has them, with a window of another
// program on each (the first one too: the program's windows may follow the
// user away from it). The other program's windows go with the object.
class I3WorkspacesInUse {
public:
  I3WorkspacesInUse() = default;
  I3WorkspacesInUse(const I3WorkspacesInUse &) = delete;
  I3WorkspacesInUse &operator=(const I3WorkspacesInUse &) = delete;
  ~I3WorkspacesInUse() {
    for (const std::unique_ptr<QProcess> &other : others_) {
      other->kill();
      other->waitForFinished(2000);
    }
  }

  // The second workspace made, then the user back on the first: empty, or
  // what went wrong.
  std::string make(XSession &x) {
    const auto clients = [&] { return x.longs(x.root(), "_NET_CLIENT_LIST").size(); };
    for (const char *workspace : {"2", "1"}) {
      if (runTool(QStringLiteral("i3-msg"),
                  {QStringLiteral("workspace"), QStringLiteral("number"), QLatin1String(workspace)}) != 0)
        return std::string("i3-msg found no workspace ") + workspace;
      const qsizetype before = clients();
      others_.push_back(std::make_unique<QProcess>());
      others_.back()->start(QStringLiteral("xmessage"), {QStringLiteral("Autre programme")});
      if (!others_.back()->waitForStarted(10000))
        return "xmessage did not start";
      if (!waitUntil([&] { return clients() > before; }, kDesktopMs))
        return "the other program's window never came";
    }
    if (!x.windowManagerCaughtUp())
      return "no answer from i3";
    if (x.longs(x.root(), "_NET_NUMBER_OF_DESKTOPS").value(0) != 2 ||
        x.longs(x.root(), "_NET_CURRENT_DESKTOP").value(0) != 0)
      return "not on the first of two workspaces";
    return {};
  }

private:
  std::vector<std::unique_ptr<QProcess>> others_;
};

} // namespace testsupport
