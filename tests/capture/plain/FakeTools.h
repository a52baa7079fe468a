// What the capture-tool tests play: an X11 session and fake tools put first
// on PATH.
#pragma once

#include "platform/Os.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace capturetest {

// An X11 session, whatever the session of the test run.
inline platform::Session x11Session() {
  platform::Session s;
  s.sessionType = "x11";
  s.x11Display = ":0";
  return s;
}

// A folder of fake tools put first on PATH for one test.
class FakeTools {
public:
  FakeTools() : path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
  ~FakeTools() { qputenv("PATH", path_); }
  // A tool whose body is the shell text given; "$LAST" is its last argument.
  QString add(const QString &name, const QString &body) {
    const QString file = dir_.filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("#!/bin/sh\nfor LAST; do :; done\necho \"$@\" >> %1\n%2\n").arg(log(), body).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return file;
  }
  QString log() const { return dir_.filePath("calls.log"); }
  QString calls() const {
    QFile f(log());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
  }
  QString folder() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QByteArray path_;
};

} // namespace capturetest
