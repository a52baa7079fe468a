#include "measure/WinMain.h"

// The panel's accessor runs the program's start-up the first time: kept
// apart so that code which only builds the panel does not need it.
WinMain &WinMain::get() {
  if (WinMain *w = existing())
    return *w;
  WinMain &w = getWithoutOpening();
  w.Event_Opening();
  return w;
}
