#include "gallery/list/ListFiles.h"

#include "gallery/list/EntryKind.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace GalrList {
namespace {

constexpr QLatin1StringView
    kAlbumOpen("<?xml version=\"1.0\" encoding=\"UTF-8\"?><arbitrary_collection version=\"1\">");
constexpr QLatin1StringView kAlbumClose("</arbitrary_collection>");
constexpr QLatin1StringView kBridge("bridge:fs:");

QString internalError(const QString &what) {
  return Fncts::InternalErrorText(what);
}

bool presentNoFollow(const QString &path) {
  const QFileInfo fi(path);
  return fi.isSymLink() || fi.exists();
}

// A character a POSIX shell reads as itself outside quotes.
bool shellPlain(QChar c) {
  if (c.unicode() >= 0x80 || c.isLetterOrNumber())
    return true;
  return QStringLiteral("/._-+,@%:=").contains(c);
}

QString shellUnescape(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
      ++i;
    out += text[i];
  }
  return out;
}

bool equalsName(QStringView a, const char *b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ShellPath(const QString &file) {
  const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
#if defined(Q_OS_WIN)
  return QLatin1Char('"') + native + QLatin1Char('"');
#else
  QString out;
  out.reserve(native.size() + 8);
  for (const QChar c : native) {
    if (!shellPlain(c))
      out += QLatin1Char('\\');
    out += c;
  }
  return out;
#endif
}

QString UrlPath(const QString &file) {
  return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

QString AlbumLineOf(const QString &file) {
  // The URL path holds no character XML reserves once "&" is percent-encoded
  // too, as the image viewer writes it: the line reads back between its
  // markers, with or without an XML reader.
  QString url = UrlPath(file);
  url.replace(QLatin1Char('&'), QLatin1String("%26"));
  return QStringLiteral("    <file uri=\"") + kBridge + url + QStringLiteral("\"/>");
}

QString PathOf(const QString &file, int form) {
  switch (form) {
  case Absolute:
    return PathText(file);
  case Native:
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
  case Shell:
    return ShellPath(file);
  case Url:
    return UrlPath(file);
  case AlbumLine:
    return AlbumLineOf(file);
  default:
    return QString();
  }
}

QString AlbumFileText(const QString &albumLines) {
  QString lines = Fncts::WithLf(albumLines);
  if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
    lines += QLatin1Char('\n');
  return kAlbumOpen + QLatin1Char('\n') + lines + kAlbumClose + QLatin1Char('\n');
}

QString PathListFileText(const QString &pathLines) {
  QString lines = Fncts::WithLf(pathLines);
  if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
    lines += QLatin1Char('\n');
  return QLatin1String(kPathListHeader) + QLatin1Char('\n') + lines;
}

QString LireTxt(const QString &file) {
  if (file.isEmpty() || Fncts::IsAlias_f(file))
    return QString();
  // A plain file alone (a pipe or a device named like a list is refused,
  // never waited on), read to the bound only, whatever its size said (a
  // growing file).
  const std::optional<QByteArray> bytes = Fncts::ReadAtMost(file, kMaxListBytes);
  if (!bytes)
    return QString();
  return Fncts::WithLf(Fncts::NettoiBadEncod(*bytes));
}

bool SauvListText(const QString &file, const QString &text, QString *why) {
  QString body = Fncts::WithLf(text);
  if (!body.endsWith(QLatin1Char('\n')))
    body += QLatin1Char('\n');
  const QFileInfo target(file);
  if (target.isDir()) { // a folder, or a link to one
    if (why)
      *why = QStringLiteral("the target is a folder");
    return false;
  }
  const QByteArray bytes = body.toUtf8();
  QFile existing(file);
  if (!target.isSymLink() && Fncts::OpenPlainFile(existing) && existing.size() == bytes.size() &&
      existing.readAll() == bytes)
    return true; // already holds exactly that text
  existing.close();
  return Fncts::WriteFileAtomic(file, bytes, why);
}

QString RetNomAlbPrefix(const QString &text, int mode) {
  static const QString album = QStringLiteral("XnValb "), paths = QStringLiteral("PathList ");
  switch (mode) {
  case 1:
    return album;
  case 2:
    return paths;
  case 0:
    return text;
  case -1:
    if (text.startsWith(album, Qt::CaseInsensitive))
      return text.mid(album.size());
    if (text.startsWith(paths, Qt::CaseInsensitive))
      return text.mid(paths.size());
    return text;
  default:
    Fncts::InternalError(internalError(QStringLiteral("RetNomAlbPrefix, Shouldn't be there !\nTampText = '") + text +
                                       QStringLiteral("'\nTampNbre = '") + QString::number(mode)));
    return text;
  }
}

std::optional<ListKind> KindOfExtension(const QString &ext) {
  if (ext.compare(QLatin1String(".filelist"), Qt::CaseInsensitive) == 0)
    return ListKind::Album;
  if (ext.compare(QLatin1String(".xml"), Qt::CaseInsensitive) == 0)
    return ListKind::Catalog;
  if (ext.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0)
    return ListKind::Plain;
  return std::nullopt;
}

QList<PathLine> PathLines(const QString &text, ListKind kind, bool *malformed) {
  QList<PathLine> out;
  if (malformed)
    *malformed = false;
  if (kind == ListKind::Plain) {
    const QStringList lines = Fncts::WithLf(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      QString p = lines[i];
      qsizetype start = 0;
      while (start < p.size() && p[start].isSpace())
        ++start;
      p = p.mid(start);
      const qsizetype tab = p.indexOf(QLatin1Char('\t'));
      if (tab >= 0)
        p.truncate(tab);
      if (!p.isEmpty())
        out.append({p, i});
    }
    return out;
  }
  const char *element = kind == ListKind::Album ? "file" : "File";
  const char *attribute = kind == ListKind::Album ? "uri" : "filename";
  QXmlStreamReader xml(text);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || !equalsName(xml.name(), element))
      continue;
    for (const QXmlStreamAttribute &a : xml.attributes()) {
      if (!equalsName(a.name(), attribute))
        continue;
      QString p = a.value().toString().trimmed();
      if (kind == ListKind::Album) {
        if (!p.startsWith(kBridge, Qt::CaseInsensitive))
          continue;
        p = p.mid(kBridge.size());
      }
      if (!p.isEmpty())
        out.append({p, static_cast<int>(xml.lineNumber()) - 1});
    }
  }
  if (xml.hasError()) {
    // Not well-formed XML: each line that is one whole album (catalog) line,
    // between its two markers, is still read, as the image viewer reads it.
    if (malformed)
      *malformed = true;
    out.clear();
    const QString open =
        kind == ListKind::Album ? QStringLiteral("<file uri=\"") + kBridge : QStringLiteral("<File filename=\"");
    const QString close = kind == ListKind::Album ? QStringLiteral("\"/>") : QStringLiteral("\">");
    const QStringList lines = Fncts::WithLf(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      const QString t = lines[i].trimmed();
      if (t.size() <= open.size() + close.size() || !t.startsWith(open, Qt::CaseInsensitive) ||
          !t.endsWith(close, Qt::CaseInsensitive))
        continue;
      out.append({t.mid(open.size(), t.size() - open.size() - close.size()), i});
    }
  }
  return out;
}

QString ItemOfPathText(const QString &text) {
  const QString &p = text;
  if (p.isEmpty())
    return QString();
  if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl url(p, QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile())
      return QString();
#if !defined(Q_OS_WIN)
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
      return QString(); // another machine's file
#endif
    return QFileInfo(url.toLocalFile()).absoluteFilePath();
  }
  if (p.size() >= 2 && ((p.startsWith(u'"') && p.endsWith(u'"')) || (p.startsWith(u'\'') && p.endsWith(u'\''))))
    return ItemOfPathText(p.mid(1, p.size() - 2));
  QStringList candidates;
  if (p.startsWith(QLatin1Char('/'))) {
    if (p.startsWith(QLatin1String("/\\")))
      candidates << Fncts::GetFitemAbsPath(p, false);
    candidates << QDir::cleanPath(p);
    if (p.contains(QLatin1Char('\\')))
      candidates << QDir::cleanPath(shellUnescape(p));
  } else if (p.contains(QLatin1Char(':')) || p.contains(QLatin1Char('\\'))) {
    candidates << Fncts::GetFitemAbsPath(p, false);
#if defined(Q_OS_WIN)
    candidates << QDir::fromNativeSeparators(p);
#endif
  }
  candidates.removeAll(QString());
  for (const QString &c : candidates)
    if (presentNoFollow(c))
      return c;
  return candidates.value(0);
}

bool ContentText(PictureList &list, const QString &text, const QString &kind, const QString &startPlace,
                 const LocateQuestions &questions, bool *malformed) {
  std::optional<ListKind> mode = KindOfExtension(kind);
  if (!mode) {
    Fncts::InternalError(
        internalError(QStringLiteral("ContentText, which TpTyp ?  TpTyp = '") + kind + QStringLiteral("'")));
    mode = ListKind::Plain;
  }
  QString start = Fncts::GetItemMoT_f(startPlace, false);
  bool asking = true;
  bool result = false;
  bool damaged = false;
  const QList<PathLine> lines = PathLines(text, *mode, &damaged);
  if (malformed)
    *malformed = damaged;
  int done = 0;
  for (const PathLine &line : lines) {
    if (questions.reading && ++done % 64 == 0)
      questions.reading();
    QString item = ItemOfPathText(line.path);
    // A damaged album written with XML references ("&amp;") read line by line.
    if (damaged && line.path.contains(QLatin1Char('&')) && !presentNoFollow(item)) {
      QXmlStreamReader decode(QStringLiteral("<p>") + line.path + QStringLiteral("</p>"));
      decode.readNextStartElement();
      const QString decoded = decode.readElementText();
      if (!decode.hasError() && presentNoFollow(ItemOfPathText(decoded)))
        item = ItemOfPathText(decoded);
    }
    QString suffix;
    bool failed = false;
    // Only the line's own text may make it the passed-over header; a line
    // whose locate dialog was cancelled is a line not added.
    bool located = false;
    for (;;) {
      enum { Added, Refused, NotFound, Full, Silent } outcome;
      if (!item.isEmpty()) {
        outcome = list.AddElt(item, Fncts::Extension_f(item, true), false) ? Refused : Added;
        if (list.NoElt() == -1)
          outcome = Full;
      } else if (!located && *mode == ListKind::Plain && line.line == 0 && !line.path.contains(QLatin1Char('.'))) {
        outcome = Silent;
      } else {
        outcome = NotFound;
      }
      if (outcome == Added || outcome == Silent)
        break;
      if (outcome == Full)
        return true;
      // The question is about a file that is gone. A line naming one that is
      // there and was refused (a duplicate, as when an album repeats a line
      // or is read twice; a name that is not a picture's; a folder, a pipe,
      // a link to a device...) is not asked about: the add rule has named
      // it, with its reason.
      if (outcome == Refused && !located && KindOfEntry(item) != EntryKind::Missing) {
        failed = true;
        break;
      }
      if (!asking || !questions.ask) {
        failed = true;
        break;
      }
      const int answer = questions.ask(Localisation::Txt_FichPlusLocalis() + suffix, line.path);
      if (answer == 1) {
        located = true;
        if (outcome == Refused && !list.ThTabErr.isEmpty())
          list.ThTabErr.removeLast();
        const QString chosen = questions.locate ? questions.locate(outcome == Refused ? item : start) : QString();
        if (!chosen.isEmpty()) {
          item = chosen;
          start = Fncts::GetItemMoT_f(chosen, false);
          suffix = Fncts::LineEnd() + QLatin1Char(' ') + Fncts::LineEnd() + Localisation::Txt_FichRemplNonValid();
        } else {
          item.clear();
        }
        continue;
      }
      if (answer == 3)
        asking = false;
      // 2, 3, and a closed dialog (0): the line is given up.
      failed = true;
      break;
    }
    if (failed)
      result = true;
  }
  return result;
}

QString FaireListPath(PictureList &list, int form, bool all, const QList<int> &selectedRows) {
  if (!list.ErrorsWereEmpty())
    Fncts::InternalError(internalError(QStringLiteral("FaireListPath: ThTabErr shoud be empty before begin!")));
  const QList<Row> &rows = list.rows();
  QSet<int> selected(selectedRows.begin(), selectedRows.end());
  if (selected.isEmpty())
    all = true;
  QString out;
  for (int i = 0; i < rows.size(); ++i) {
    if (!all && !selected.contains(i))
      continue;
    const Row &row = rows[i];
    const QString fresh = Fncts::GetItemMoT_f(list.TabEltImg().value(row.number - 1), false);
    const bool valid =
        Fncts::PasNil_Existe_Alias(fresh, false) && PathText(fresh).compare(row.path, Qt::CaseInsensitive) == 0;
    if (!valid) {
      list.ThTabErr.append(row.name);
      continue;
    }
    if (form < Absolute || form > AlbumLine) {
      Fncts::InternalError(internalError(QStringLiteral("PushButtPressPapList, TpTypPath = ") + QString::number(form)));
      continue;
    }
    QString line = form == Absolute ? row.path : PathOf(fresh, form);
    // A path list is read line by line and cut at a tab: a name holding a
    // tab or a line end is written in the URL form, which reads back.
    if (form != AlbumLine && (line.contains(u'\t') || line.contains(u'\r') || line.contains(u'\n')))
      line = UrlPath(fresh);
    out += line + Fncts::LineEnd();
  }
  return out;
}

} // namespace GalrList
