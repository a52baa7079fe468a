/*
 * Turns user texts into folder names, HTML text and link segments, and puts such values into
 * template parts. FillMarkers inserts values as they are, so callers escape them first with
 * HtmlEscape or LinkName.
 */
#include "gallery/generator/GalleryText.h"

#include "gallery/list/WebNames.h"

#include <QUrl>

namespace gen {

bool OnlyDots(const QString &text) {
  // An empty text does not count as dots; callers test for emptiness themselves.
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c != u'.')
      return false;
  return true;
}

QString PurgeFolderName(const QString &text) {
  // The cut comes before the dots test, so a longer text whose first 50 characters are all dots
  // also counts as empty.
  const QString p = GalrList::EpurSaufCarAutoris(text, true).left(50);
  return OnlyDots(p) ? QString() : p;
}

namespace {

// One text's folder name: the purge where it loses no letter; otherwise the
// picture names' rule, which never comes out empty nor begins with ".".
QString folderNameOf(const QString &text) {
  return GalrList::PurgeLosesLetters(text) ? GalrList::PictureWebName(text).left(50) : PurgeFolderName(text);
}

} // namespace

QString GalleryFolderName(const QString &fieldText, const QString &titleText) {
  QString n = folderNameOf(fieldText);
  if (n.isEmpty())
    n = folderNameOf(titleText);
  if (n.isEmpty())
    n = PurgeFolderName(QStringLiteral("My Gallery"));
  return n;
}

QString HtmlEscape(const QString &text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
    case u'&':
      out += QStringLiteral("&amp;");
      break;
    case u'<':
      out += QStringLiteral("&lt;");
      break;
    case u'>':
      out += QStringLiteral("&gt;");
      break;
    case u'"':
      out += QStringLiteral("&quot;");
      break;
    case u'\'':
      out += QStringLiteral("&#39;");
      break;
    default:
      out += c;
    }
  }
  return out;
}

QString LinkName(const QString &name) {
  // Percent-encoding gives plain ASCII, so reading it as Latin-1 loses nothing: "a b" becomes
  // "a%20b".
  return HtmlEscape(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

QString FillMarkers(const QString &part, const QHash<QString, QString> &values) {
  const QLatin1StringView open("{Vlmr-Kit:");
  QString out;
  out.reserve(part.size() + 256);
  qsizetype pos = 0;
  while (true) {
    const qsizetype at = part.indexOf(open, pos, Qt::CaseInsensitive);
    if (at < 0)
      break;
    const qsizetype close = part.indexOf(u'}', at + open.size());
    // An opening without a closing brace ends the search, and the rest is copied unchanged below.
    if (close < 0)
      break;
    const QString name = part.mid(at + open.size(), close - at - open.size()).toLower();
    const auto it = values.constFind(name);
    out += QStringView(part).mid(pos, at - pos);
    if (it != values.constEnd()) {
      out += *it;
      pos = close + 1;
    } else {
      out += QStringView(part).mid(at, open.size());
      // Only the opening of an unknown marker is passed over, so a known one inside it is still
      // filled: in "{Vlmr-Kit:x{Vlmr-Kit:total}" the second is found on the next turn.
      pos = at + open.size();
    }
  }
  out += QStringView(part).mid(pos);
  return out;
}

} // namespace gen
