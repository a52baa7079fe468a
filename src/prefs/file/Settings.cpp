/*
 * Carries eight settings between their members and the keyed texts of the preferences file.
 * Reading takes booleans straight from their text and sends rows through the range-checking
 * setters. Writing gives each of the eight keys a text, so reading those values back restores an
 * equal object.
 */
#include "prefs/file/Settings.h"

namespace prefs {

namespace {

// Only an absent key keeps the setting: a text that is there but does not read as true turns it
// off.
void readBoolInto(const Values &values, Key key, bool &setting) {
  if (const std::optional<QString> text = values.get(key))
    setting = readBool(*text);
}

// A row is taken when it is one of the menu's; any other number, or a text
// that reads as none, keeps the row.
template <class Setter> void readRowInto(const Values &values, Key key, Setter set) {
  if (const std::optional<QString> text = values.get(key))
    set(readInt(*text));
}

} // namespace

void Settings::read(const Values &values) {
  readBoolInto(values, Key::AutoCheckUpdate, autoCheckUpdate_);
  readBoolInto(values, Key::AffUneFenetre, oneMainWindow_);
  readBoolInto(values, Key::AffFichImgApEnreg, revealAfterSave_);
  readBoolInto(values, Key::JouerSonCapt, captureSound_);
  readBoolInto(values, Key::PasCaptOmbre, captureWithoutShadow_);
  readBoolInto(values, Key::CaptCurseur, capturePointer_);
  readRowInto(values, Key::LancementFenetre, [this](int row) { setStartWindowRow(row); });
  // With the default row 5, a stored "9" is refused by the setter and the delay stays at 8 - 5 = 3
  // seconds.
  readRowInto(values, Key::DelaiAvantCapture, [this](int row) { setCaptureDelayRow(row); });
}

void Settings::write(Values &values) const {
  values.set(Key::AutoCheckUpdate, boolText(autoCheckUpdate_));
  values.set(Key::LancementFenetre, intText(startWindowRow_));
  values.set(Key::AffUneFenetre, boolText(oneMainWindow_));
  values.set(Key::AffFichImgApEnreg, boolText(revealAfterSave_));
  values.set(Key::DelaiAvantCapture, intText(captureDelayRow_));
  values.set(Key::JouerSonCapt, boolText(captureSound_));
  values.set(Key::PasCaptOmbre, boolText(captureWithoutShadow_));
  values.set(Key::CaptCurseur, boolText(capturePointer_));
}

} // namespace prefs
