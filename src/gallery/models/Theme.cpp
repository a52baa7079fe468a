/*
 * Cuts template texts at their markers and carries the "#" mark of a theme that failed.
 * RetTxtEntre does the searching: KeyValue uses it for one key line, and CreerTxtG calls it four
 * times to split an index template into its five pieces. The functions work on their arguments
 * alone and keep nothing between calls.
 */
#include "gallery/models/Theme.h"

namespace GalrModels {

QString Marker(const QString &name) {
  return QStringLiteral("{Vlmr-Kit:") + name + QLatin1Char('}');
}

QString RetTxtEntre(const QString &text, const QString &start, const QString &end, int8_t mode, bool *badMode) {
  if (badMode)
    *badMode = false;
  const qsizetype n = text.size();
  qsizetype s = 0;
  if (!start.isEmpty()) {
    s = text.indexOf(start, 0, Qt::CaseInsensitive);
    if (s < 0)
      return QString();
  }
  const qsizetype p = s + start.size();
  if (end.isEmpty())
    return text.mid(p);
  // A search that starts at or past the end finds nothing.
  const qsizetype g = p < n ? text.indexOf(end, p, Qt::CaseInsensitive) : -1;
  switch (mode) {
  case 0:
    return g < 0 ? QString() : text.mid(p, g - p);
  case 1: {
    if (g < 0)
      return QString();
    // Walks back from the end marker to the line feed before its line, so indentation ahead of the
    // marker is left out too. With the marker on the starting line, k stops at p and the result is
    // empty.
    qsizetype k = g;
    while (k != p && text.at(k) != QLatin1Char('\n'))
      --k;
    return text.mid(p, k - p);
  }
  case 2: {
    if (g < 0)
      return QString();
    qsizetype l = text.indexOf(QLatin1Char('\n'), g);
    if (l < 0)
      l = n;
    return text.mid(p, l - p);
  }
  case 3: {
    const qsizetype gg = g < 0 ? n : g;
    qsizetype h = p < n ? text.indexOf(QLatin1Char('\n'), p) : -1;
    if (h < 0)
      h = n;
    return text.mid(p, std::min(gg, h) - p);
  }
  default:
    if (badMode)
      *badMode = true;
    return QString();
  }
}

QString KeyValue(const QString &text, const QString &key) {
  return RetTxtEntre(text, Marker(key) + QLatin1Char('='), QStringLiteral(" "), 3);
}

IndexPieces CreerTxtG(const QString &t) {
  IndexPieces out;
  out.TxtGdeb = RetTxtEntre(t, QString(), Marker(QStringLiteral("RowBegin")), 2);
  // The remainders are cut by the length of the piece just taken, not by a second search, so no
  // character is lost or doubled. The line feed a mode leaves out opens the next piece.
  const QString r1 = t.mid(out.TxtGdeb.size());
  const QString row = RetTxtEntre(r1, QString(), Marker(QStringLiteral("RowEnd")), 1);
  out.TxtGfin = r1.mid(row.size());
  out.TxtLdeb = RetTxtEntre(row, QString(), Marker(QStringLiteral("ColumnBegin")), 2);
  const QString r3 = row.mid(out.TxtLdeb.size());
  out.TxtLign = RetTxtEntre(r3, QString(), Marker(QStringLiteral("ColumnEnd")), 1);
  out.TxtLfin = r3.mid(out.TxtLign.size());
  return out;
}

bool Theme::usable() const {
  const QLatin1String f(kFailed);
  return TxtGtypGal != f && TxtGdeb != f && TxtPage != f;
}

Theme Theme::failed() {
  Theme t;
  t.TxtGtypGal = QLatin1String(kFailed);
  t.TxtGdeb = QLatin1String(kFailed);
  t.TxtPage = QLatin1String(kFailed);
  return t;
}

} // namespace GalrModels
