/*
 * Turns preference values into lines of key, separator and value, and back, and moves that text to
 * and from disk. One table ties each key to its text and form: compose writes the keys in table
 * order, while parse finds each line's key by its text, so the order of lines in a file does not
 * matter. Values stay text between the two, and the small text and read functions convert one
 * value at a time. The disk side reads a bounded amount, writes atomically, can move a file aside
 * under a free name, and clears temporary files left by interrupted writes.
 */
#include "prefs/file/PrefsFile.h"

#include "util/plain/AtomicWrite.h"
#include "util/plain/FnctsPlain.h"

#include "platform/Os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace prefs {

namespace {

struct KeyRow {
  const char *text;
  Form form;
};

// The row's position is the key's index, so the rows must keep the order of the Key values. The
// texts are matched exactly, case and accents included: changing one makes parse skip the lines
// already saved under the old text.
constexpr std::array<KeyRow, KeyCount> kKeys{{
    {"Date Launch", Form::Date},          {"Deja Envoye Don 01", Form::Bool},
    {"Auto Check Update", Form::Bool},    {"Afficher HelpTag", Form::Bool},
    {"Volume Sonore", Form::Int},         {"Nom Fenetre 1er plan", Form::Text},
    {"Lancement Fenetre", Form::Row},     {"Aff Une Fenetre", Form::Bool},
    {"Chemin DossImgCapt", Form::Path},   {"Aff FichImg ap Enreg", Form::Bool},
    {"Delai avant capture", Form::Row},   {"Jouer Son Capt", Form::Bool},
    {"Pas Capt Ombre", Form::Bool},       {"Capt Curseur", Form::Bool},
    {"Fenetre WinMain", Form::Point},     {"BevButt Front", Form::Bool},
    {"Disclos Triangle", Form::Bool},     {"Slider Transp", Form::Int},
    {"WinTransp PleinEcran", Form::Bool}, {"Fenetre WinTransp", Form::Rect},
    {"Lancer Loupe", Form::Bool},         {"Quitter Loupe", Form::Bool},
    {"Chemin Loupe", Form::Path},         {"Chemin Image Fond", Form::Path},
    {"Couleur WT_Rect", Form::Color},     {"Fenetre WinKey", Form::Point},
    {"Fenetr Key Aff", Form::Bool},       {"Fenetre WinCapt", Form::Rect},
    {"Ind Ext ImgCapt", Form::Row},       {"Couleur WC_Rect", Form::Color},
    {"Fenetre WinGalr", Form::Rect},      {"Largeur Col ListFimg", Form::Widths},
    {"Der Theme select", Form::Text},     {"Ajouter Images Originales", Form::Bool},
    {"Date Modif ou Creat", Form::Row},   {"Ouvre Navigateur Ap Creat", Form::Bool},
    {"Update Gallery", Form::Bool},       {"Chemin DossDestGal", Form::Path},
    {"Chemin DerFimgSelect", Form::Path}, {"Chemin DerFalbSelect", Form::Path},
}};

const char *const kDateFormat = "yyyy-MM-dd HH:mm:ss";

// Comma-separated fields 1 to n, each read as an integer within 16 bits.
QList<int> readShorts(const QString &text, int n) {
  const QStringList fields = text.split(QLatin1Char(','));
  QList<int> out;
  // A missing field is empty text and reads as 0, and fields past n are ignored, so the list has
  // exactly n entries and callers may index it freely: "40000,-5" with n = 4 gives 32767, -5, 0,
  // 0.
  for (int i = 0; i < n; ++i)
    out.append(std::clamp<int>(readInt(fields.value(i)), std::numeric_limits<qint16>::min(),
                               std::numeric_limits<qint16>::max()));
  return out;
}

} // namespace

QString fileName() {
  return QStringLiteral("Quorvane Prefs.txt");
}
QString separator() {
  return QStringLiteral(" :@: ");
}

QString keyText(Key key) {
  return QString::fromLatin1(kKeys[indexOf(key)].text);
}
Form keyForm(Key key) {
  return kKeys[indexOf(key)].form;
}

std::optional<Key> keyFromText(const QString &text) {
  for (int i = 0; i < KeyCount; ++i)
    if (text == QLatin1String(kKeys[i].text))
      return keyAt(i);
  return std::nullopt;
}

QString boolText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}
QString intText(int value) {
  return QString::number(value);
}
QString pointText(const QPoint &p) {
  return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}
QString rectText(const QRect &r) {
  // Width and height are stored, not the far corner, because readRect passes the four numbers to
  // QRect in that order.
  return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}
QString dateText(const QDateTime &dt) {
  // The text carries no time zone. readDate takes it as local time, so both sides must stay local
  // for a date to come back unchanged.
  return dt.toLocalTime().toString(QLatin1String(kDateFormat));
}

QString pathRowText(const QString &pathText, bool dropTrailingColon) {
  if (dropTrailingColon && pathText.endsWith(QLatin1Char(':')))
    return pathText.left(pathText.size() - 1);
  return pathText;
}

// A line break within a value would end its line early, and parse would lose the rest. A separator
// within a value needs no such care, since parse splits at the first one.
QString cleanValue(const QString &value) {
  QString out = value;
  out.remove(QLatin1Char('\r'));
  out.remove(QLatin1Char('\n'));
  return out;
}

bool readBool(const QString &text) {
  const QString t = text.trimmed();
  // The match is case-sensitive: "Yes" is true, while "true", "yes" and empty text are false.
  return t == QLatin1String("True") || t == QLatin1String("1") || t.startsWith(QLatin1Char('Y'));
}

// Reads the number at the start and ignores what follows: "12.9px" gives 12, "-3.7" gives -3,
// "1e3" gives 1000, and text that starts with no number gives 0.
int readInt(const QString &text) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?)"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch())
    return 0;
  const double v = m.captured(1).toDouble();
  if (std::isnan(v))
    return 0;
  // The limits are tested while the value is still a double, because casting one outside the range
  // of int is undefined behaviour; "1e12" becomes the largest int.
  const double cut = std::trunc(v);
  if (cut <= std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  if (cut >= std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  return static_cast<int>(cut);
}

QPoint readPoint(const QString &text) {
  const QList<int> v = readShorts(text, 2);
  return QPoint(v[0], v[1]);
}

QRect readRect(const QString &text) {
  const QList<int> v = readShorts(text, 4);
  return QRect(v[0], v[1], v[2], v[3]);
}

std::optional<QDateTime> readDate(const QString &text) {
  QDateTime dt = QDateTime::fromString(text.trimmed(), QLatin1String(kDateFormat));
  if (!dt.isValid())
    return std::nullopt;
  return dt;
}

bool isColorText(const QString &text) {
  static const QRegularExpression color(QStringLiteral("^&c[0-9A-Fa-f]{8}$"));
  return color.match(text.trimmed()).hasMatch();
}

std::optional<QString> readWidths(const QString &text, int columns) {
  // Only the number of fields is checked, not what they hold: three columns need exactly two
  // commas. The text is returned as it came.
  if (columns < 1 || text.split(QLatin1Char(',')).size() != columns)
    return std::nullopt;
  return text;
}

int Values::count() const {
  int n = 0;
  for (const auto &t : texts_)
    n += t.has_value() ? 1 : 0;
  return n;
}

QByteArray compose(const Values &values, const QString &lineEnd) {
  QString text;
  for (int i = 0; i < KeyCount; ++i) {
    const Key key = keyAt(i);
    // No key is skipped, so the file has KeyCount lines even when few values are set. The value is
    // cleaned here, which keeps it to one line whatever the caller stored.
    text += keyText(key) + separator() + cleanValue(values.text(key)) + lineEnd;
  }
  return text.toUtf8();
}

Parsed parse(const QByteArray &bytes) {
  Parsed out;
  // Stateless makes a character cut off at the end of the bytes an error instead of a wait for
  // more input.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  // Asked only after the text is built: decode converts when its result is assigned to the
  // QString, and the error is known from then on. Damaged text is still parsed, so the readable
  // lines are kept.
  out.damaged = decoder.hasError();
  // A byte-order mark that an editor may have added is not part of a key.
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  // The pair comes first in the pattern so that it counts as one line end, not two.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = text.split(lineEnd);
  const QString sep = separator();
  for (const QString &line : lines) {
    const qsizetype at = line.indexOf(sep);
    if (at < 0)
      continue;
    const auto key = keyFromText(line.left(at));
    if (!key || out.values.has(*key))
      continue; // unknown key, or a second line for a key already read
    // Everything after the separator is kept, blanks included; trimming is left to the functions
    // that read a value.
    out.values.set(*key, line.mid(at + sep.size()));
  }
  return out;
}

ReadResult readFile(const QString &path) {
  ReadResult result;
  const QFileInfo info(path);
  // exists() follows links and is false for a link that leads nowhere. The second test keeps such
  // a link from being reported as Missing and lets the read decide.
  if (!info.exists() && !info.isSymLink()) {
    result.status = ReadStatus::Missing;
    return result;
  }
  auto fail = [&](const QString &why) {
    result.status = ReadStatus::Failed;
    result.error = why;
    return result;
  };
  // Only a plain file is read (through a link too): a folder, a device, a
  // pipe or a socket is not a preferences file, and reading one could wait
  // or never end. A file still growing is read no further than the bound.
  QString why;
  const std::optional<QByteArray> bytes = Fncts::ReadAtMost(path, MaxFileBytes, &why);
  if (!bytes)
    return fail(why);
  // Ok means the bytes could be read; invalid UTF-8 shows only in the parsed result's damaged
  // flag.
  result.status = ReadStatus::Ok;
  result.parsed = parse(*bytes);
  return result;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error) {
  return Fncts::WriteFileAtomicThroughLinks(path, bytes, error);
}

// Moves the entry to the first free name beside it: "Quorvane Prefs.txt" becomes "Quorvane Prefs
// (illisible).txt", then "Quorvane Prefs (illisible 2).txt", up to 999. Returns the new path, or
// nothing when there is no entry, no free name or the move fails.
std::optional<QString> keepAside(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink())
    return std::nullopt;
  const QString dir = info.absolutePath();
  const QString base = info.completeBaseName();
  const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  for (int n = 1; n < 1000; ++n) {
    const QString tag = n == 1 ? QStringLiteral(" (illisible)") : QStringLiteral(" (illisible %1)").arg(n);
    const QString target = dir + QLatin1Char('/') + base + tag + suffix;
    // A link that leads nowhere also occupies its name, though exists() denies it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
      continue;
    // The entry itself moves: a link stays a link, whatever it points to.
    if (QDir().rename(path, target))
      return target;
    // Only a plain file (no link) is ever copied away.
    if (!info.isSymLink() && info.isFile() && QFile::copy(path, target)) {
      QFile::remove(path); // the copy holds it now; the writer replaces it anyway
      return target;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

namespace {

int removeLeftoversIn(const QString &folder) {
  int removed = 0;
  // System brings in links that lead nowhere and Hidden brings in dot files; both would otherwise
  // be missing from the list.
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &e : entries) {
    if (!Fncts::IsAtomicWriteLeftover(fileName(), e.fileName()))
      continue;
    // A link is removed itself, never what it points to; a folder stays.
    if (e.isDir() && !e.isSymLink())
      continue;
    // A file that cannot be removed is not counted and does not stop the others.
    if (QFile::remove(e.absoluteFilePath()))
      ++removed;
  }
  return removed;
}

} // namespace

int removeLeftovers(const QString &folder) {
  // A kill between the writer's temporary file and its rename leaves that
  // file behind, named by the writer's one rule after the file's own name:
  // beside the file, or beside the file its link leads to.
  int removed = removeLeftoversIn(folder);
  const QString path = QDir(folder).filePath(fileName());
  if (QFileInfo(path).isSymLink())
    if (const std::optional<QString> end = Fncts::LinkChainEnd(path)) {
      const QString endFolder = QFileInfo(*end).absolutePath();
      // Canonical paths compare the real folders, so a link that leads back into the same folder,
      // even by another spelling, does not cause a second pass.
      if (QFileInfo(endFolder).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        removed += removeLeftoversIn(endFolder);
    }
  return removed;
}

} // namespace prefs
