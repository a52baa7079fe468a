#pragma once

#include "prefs/file/PrefsFile.h"

namespace prefs {

// The settings of the preferences window, as the program asks them
// (`App::settings()`): a plain value, no window behind it. The preferences
// reader fills it from the file once the preferences window is made at
// start-up, the window shows it and writes each change back as the user
// makes it, and the writer saves it at the quit. The help-tag flag
// (`Fncts::AffHelpTag`), the sound volume (`App::DefVolSon`) and the
// capture folder (`App::DossImg`) are program-wide state of their own,
// which the window shows beside these.
class Settings {
public:
  // The start window's rows: the window in front at the quit, then the
  // panel, the editor and the gallery window.
  static constexpr int kStartWindowRows = 4;
  // The delay's rows read "8" down to "1" (seconds).
  static constexpr int kCaptureDelayRows = 8;

  // A newer version is looked for at start-up, once a day.
  bool autoCheckUpdate() const { return autoCheckUpdate_; }
  void setAutoCheckUpdate(bool on) { autoCheckUpdate_ = on; }
  // The start window's row (0 to 3).
  int startWindowRow() const { return startWindowRow_; }
  void setStartWindowRow(int row) {
    if (row >= 0 && row < kStartWindowRows)
      startWindowRow_ = row;
  }
  // Showing a main window hides the one shown before.
  bool oneMainWindow() const { return oneMainWindow_; }
  void setOneMainWindow(bool on) { oneMainWindow_ = on; }
  // The editor reveals a picture it saved in the file manager.
  bool revealAfterSave() const { return revealAfterSave_; }
  void setRevealAfterSave(bool on) { revealAfterSave_ = on; }
  // The delayed capture's row (0 to 7) and its seconds (8 down to 1).
  int captureDelayRow() const { return captureDelayRow_; }
  void setCaptureDelayRow(int row) {
    if (row >= 0 && row < kCaptureDelayRows)
      captureDelayRow_ = row;
  }
  int captureDelaySeconds() const { return kCaptureDelayRows - captureDelayRow_; }
  // The capture tool plays its sounds.
  bool captureSound() const { return captureSound_; }
  void setCaptureSound(bool on) { captureSound_ = on; }
  // A window is captured without its shadow.
  bool captureWithoutShadow() const { return captureWithoutShadow_; }
  void setCaptureWithoutShadow(bool on) { captureWithoutShadow_ = on; }
  // A screen capture holds the pointer.
  bool capturePointer() const { return capturePointer_; }
  void setCapturePointer(bool on) { capturePointer_ = on; }

  // From the file's values: a missing key, or a row outside the rows,
  // leaves its setting as it is (a new object's: its default).
  void read(const Values &values);
  // Into the file's values, as the writer puts them.
  void write(Values &values) const;

  bool operator==(const Settings &) const = default;

private:
  bool autoCheckUpdate_ = false;
  int startWindowRow_ = 0;
  bool oneMainWindow_ = false;
  bool revealAfterSave_ = true;
  int captureDelayRow_ = 5; // "3"
  bool captureSound_ = true;
  bool captureWithoutShadow_ = false;
  bool capturePointer_ = false;
};

} // namespace prefs
