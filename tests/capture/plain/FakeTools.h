// What the capture-tool tests play: an X11 session, a capture's end
// awaited, and the runs of the fake tools read back.
#pragma once

#include "capture/plain/CaptureTool.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"

#include "TestSupport.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace capturetest {

// An X11 session, whatever the session of the test run.
inline platform::Session x11Session() {
  platform::Session s;
  s.sessionType = "x11";
  s.x11Display = ":0";
  return s;
}

// A capture's end, told later through the event loop.
struct CaptureEnd {
  std::shared_ptr<std::optional<bool>> told = std::make_shared<std::optional<bool>>();
  capturetool::Done done() const {
    return [told = told](bool captured) { *told = captured; };
  }
  // Whether it took a picture, once told (bounded wait); none if never told.
  std::optional<bool> wait(int ms = 10000) const {
    testsupport::waitUntil([&] { return told->has_value(); }, ms);
    return *told;
  }
};

// The arguments of the tools' runs, one line each.
inline QString callsOf(const platform::fakes::FakeCaptureTools &tools) {
  QStringList lines;
  for (const platform::fakes::FakeCaptureTools::Run &r : tools.runs)
    lines << r.arguments.join(' ');
  return lines.join('\n');
}

} // namespace capturetest
