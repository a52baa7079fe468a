#pragma once

#include <QString>
#include <cstdint>

// Web-safe names and the keyword maps of gallery models.
namespace GalrList {

// The web-safe form of a name: with fold, the space becomes "_" and the
// accented letters and ligatures of French and its neighbours their plain
// letters; then every character outside the allowed set is removed. The
// allowed set is the letters A-Z and a-z, the digits and "-_.~!();@=+$,":
// nothing that a Windows file name, a URL path or an HTML attribute refuses
// or must quote. Purging a purged name gives it back unchanged.
QString EpurSaufCarAutoris(const QString &name, bool fold = true);
// The characters EpurSaufCarAutoris keeps.
const QString &AllowedWebChars();

// Density keyword of a model -> row of the density pop-ups: "@1x" 0, "@2x" 1,
// "@3x" 2 (letter case ignored), anything else -1.
int8_t RetDpiInd(const QString &keyword);
// Naming keyword of a model -> row of the naming pop-ups: "FileNameAsIs" 0,
// "FileNameLowercase" 1, "Number1,2,3" 2, "Number001,002,003" 3, anything
// else -1 (whole text, letter case counts).
int8_t RetFormNomInd(const QString &keyword);

} // namespace GalrList
