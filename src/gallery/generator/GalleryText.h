#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Texts of a gallery: names made safe for web paths, values made safe for
// HTML, the filling of template markers, the failure list. Any thread.
namespace gen {

// The web-safe purge of a name (with folding): a space becomes "_", the
// ligatures and "ß" their letters, an accented letter its plain letter in
// the same case; then every character outside
// A-Z a-z 0-9 - _ . ~ ! ' ( ) ; @ & = + $ , [ ] * is removed.
QString EpurSaufCarAutoris(const QString &text, bool fold = true);

// The gallery folder name from a field's text: purged, first 50
// characters. A result made only of dots ("." or "..", which name no
// folder of its own) counts as empty: the purged title is taken, then the
// purged "My Gallery".
QString PurgeFolderName(const QString &text);
QString GalleryFolderName(const QString &fieldText, const QString &titleText);
bool OnlyDots(const QString &text);

// `&`, `<`, `>`, `"` and `'` as character references.
QString HtmlEscape(const QString &text);
// A name as one segment of a relative link: percent-encoded (only letters,
// digits and "-._~" stay), then safe in an HTML attribute.
QString LinkName(const QString &name);

// Fills the markers "{Vlmr-Kit:" + name + "}" of a template part (names
// matched ignoring letter case) with their values, in one pass over the
// part: a value is never searched for markers, and a marker the map does
// not hold stays as it is. Keys of `values` are lower-case names.
QString FillMarkers(const QString &part, const QHash<QString, QString> &values);

// The failure list joined with ", "; with cut, a text of more than 500
// characters is cut to its first 500 followed by " " and the ellipsis text.
QString JoinFailures(const QStringList &failures, bool cut);

} // namespace gen
