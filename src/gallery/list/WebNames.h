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

// Whether the purge drops a letter, digit or pictograph of the name: a name
// written (at least in part) in a script other than Latin, whose purge alone
// would lose what tells it apart.
bool PurgeLosesLetters(const QString &name);

// The web-safe file base of a picture's display name, never empty and never
// beginning with ".". The purge's own result wherever it is usable: not
// empty, not beginning with ".", and no letter or digit of the name lost.
// Otherwise the name is spelt in Latin letters first (accents taken off,
// Greek and Cyrillic transliterated, "ł" "ø" "ı" and their kind made plain),
// purged, and stripped of its leading dots; a name that still lost letters
// (Chinese, Japanese, Korean, Arabic...) or came out empty gets "-" and a
// short hash of the name at its end ("Ελληνικά" gives "Ellinika", "日本語"
// the hash alone, "東京 2024" "_2024-" and the hash). `hashed` asks for the
// hash in every case: the list takes that form when the plain one is held.
// A name longer than kMaxWebName is cut and ends with the hash, so that
// every file of the gallery named after it (".html", the source's own
// extension, the atomic writer's temporary name) fits in a file name.
inline constexpr int kMaxWebName = 200;
QString PictureWebName(const QString &display, bool hashed = false);
// The short hash of a name: eight lower-case hexadecimal digits, the same
// on every machine and in every run.
QString NameHash(const QString &name);

// Density keyword of a model -> row of the density pop-ups: "@1x" 0, "@2x" 1,
// "@3x" 2 (letter case ignored), anything else -1.
int8_t RetDpiInd(const QString &keyword);
// Naming keyword of a model -> row of the naming pop-ups: "FileNameAsIs" 0,
// "FileNameLowercase" 1, "Number1,2,3" 2, "Number001,002,003" 3, anything
// else -1 (whole text, letter case counts).
int8_t RetFormNomInd(const QString &keyword);

} // namespace GalrList
