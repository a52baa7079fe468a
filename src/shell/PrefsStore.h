#pragma once

#include "prefs/file/PrefsFile.h"

// Between the preferences file and the live settings: the values gathered
// from App, its settings (App::settings()) and the windows for the writer,
// and put back by the reader.
// Shell::PrefsSauver and Shell::PrefsCharger are these two steps around the file.
namespace prefs {

// The file inside the preferences folder; empty when there is no folder.
QString filePath();

// The values of the 40 keys as the windows and App hold them now. Takes the
// veil out of full screen and restores a window that reports a size of 0 by
// 0, at the rows where the writer must.
Values gather();

// Puts the values back into App, its settings and the windows: a missing key leaves its
// setting at its default, a number reads as the file format says (0 for a
// text that is no number) and is then clamped or checked as its control or
// window needs; a window rectangle or place that does not fit the screen
// gives the default place. Also runs with no values at all (the first
// run), which places the windows at their defaults.
void apply(const Values &values);
// apply in the two steps of the start-up. The first does everything but the
// preferences window with its settings, the editor and the gallery window, unless the editor
// or the gallery window is the window shown first; then it does them too
// and returns false. True: they are left for the second step, to run once
// the panel is up (making them would hold it back).
bool applyBeforeStart(const Values &values);
void applyAfterStart(const Values &values);

// The file of this run could not be read (or held bytes that are not
// UTF-8): it is kept under another name before the writer replaces it.
bool keepAsideBeforeWrite();
void setKeepAsideBeforeWrite(bool keep);

} // namespace prefs
