#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Texts of a gallery: the folder name, values made safe for HTML and links,
// the filling of template markers. The web-safe name purge itself is
// GalrList::EpurSaufCarAutoris. Any thread.
namespace gen {

// The gallery folder name from a field's text: purged (GalrList::EpurSaufCarAutoris), first 50
// characters. A result made only of dots ("." or "..", which name no
// folder of its own) counts as empty: the purged title is taken, then the
// purged "My Gallery". A text the purge would rob of letters (another
// script than Latin) is spelt in Latin letters, else given its hash, as
// the picture names are (GalrList::PictureWebName), and then cut.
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

} // namespace gen
