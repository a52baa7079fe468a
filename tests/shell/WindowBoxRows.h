#pragma once

// The program's windows with the boxes of each one's table (close,
// minimise, maximise), each shown by the way the user shows it: the box
// suites under X and under Wayland check the same table.

#include "capture/WinCapt.h"
#include "keyviewer/WinKey.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace testsupport {

struct WindowBoxRow {
  const char *name;
  std::function<QWidget &()> show;
  bool close, minimise, maximise;
};

inline std::vector<WindowBoxRow> windowBoxRows() {
  return {
      {"panel", []() -> QWidget & { return WinMain::get(); }, true, true, false},
      {"veil",
       []() -> QWidget & {
         if (!WinMain::get().SegButtFront->isChecked())
           QTest::mouseClick(WinMain::get().SegButtFront, Qt::LeftButton);
         return WinTransp::get();
       },
       false, false, false},
      {"key viewer", []() -> QWidget & { return WinKey::get(); }, true, false, false},
      {"preferences",
       []() -> QWidget & {
         WinPref::get().show();
         return WinPref::get();
       },
       true, false, false},
      {"capture editor",
       []() -> QWidget & {
         WinCapt::get().show();
         return WinCapt::get();
       },
       true, true, true},
  };
}

} // namespace testsupport
