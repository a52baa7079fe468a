#include "gallery/list/WebNames.h"

#include <QCryptographicHash>
#include <QList>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace GalrList {
namespace {

struct Fold {
  char16_t find;
  const char *replace;
};

// The folding pairs, in order; each text to find is one character.
constexpr std::array<Fold, 49> kFolds{{
    {u' ', "_"}, {u'œ', "oe"}, {u'æ', "ae"}, {u'ß', "ss"}, {u'á', "a"}, {u'à', "a"},  {u'â', "a"},
    {u'ä', "a"}, {u'ç', "c"},  {u'é', "e"},  {u'è', "e"},  {u'ê', "e"}, {u'ë', "e"},  {u'í', "i"},
    {u'ì', "i"}, {u'î', "i"},  {u'ï', "i"},  {u'ó', "o"},  {u'ò', "o"}, {u'ô', "o"},  {u'ö', "o"},
    {u'ú', "u"}, {u'ù', "u"},  {u'û', "u"},  {u'ü', "u"},  {u'ÿ', "y"}, {u'Œ', "OE"}, {u'Æ', "AE"},
    {u'Á', "A"}, {u'À', "A"},  {u'Â', "A"},  {u'Ä', "A"},  {u'Ç', "C"}, {u'É', "E"},  {u'È', "E"},
    {u'Ê', "E"}, {u'Ë', "E"},  {u'Í', "I"},  {u'Ì', "I"},  {u'Î', "I"}, {u'Ï', "I"},  {u'Ó', "O"},
    {u'Ò', "O"}, {u'Ô', "O"},  {u'Ö', "O"},  {u'Ú', "U"},  {u'Ù', "U"}, {u'Û', "U"},  {u'Ü', "U"},
}};

bool allowed(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
    return true;
  switch (c) {
  case u'-':
  case u'_':
  case u'.':
  case u'~':
  case u'!':
  case u'(':
  case u')':
  case u';':
  case u'@':
  case u'=':
  case u'+':
  case u'$':
  case u',':
    return true;
  default:
    return false;
  }
}

const char *foldOf(char16_t c) {
  for (const Fold &f : kFolds)
    if (f.find == c)
      return f.replace;
  return nullptr;
}

// Greek letters in Latin letters (lower case, accents already taken off).
const char *greekOf(char16_t c) {
  static const char *const kGreek[] = {
      "a", "v", "g", "d", "e", "z", "i", "th", "i", "k",  "l",  "m", "n",
      "x", "o", "p", "r", "s", "s", "t", "y",  "f", "ch", "ps", "o"}; // U+03B1 alpha .. U+03C9 omega, final sigma at
                                                                      // U+03C2
  if (c >= 0x03B1 && c <= 0x03C9)
    return kGreek[c - 0x03B1];
  return nullptr;
}

// Cyrillic letters in Latin letters (lower case, after decomposition, so
// "й" is "и" and a breve, "ё" is "е" and a diaeresis).
const char *cyrillicOf(char16_t c) {
  static const char *const kBasic[] = {"a",  "b",  "v",  "g",    "d", "e", "zh", "z", "i",  "i", "k",
                                       "l",  "m",  "n",  "o",    "p", "r", "s",  "t", "u",  "f", "kh",
                                       "ts", "ch", "sh", "shch", "",  "y", "",   "e", "yu", "ya"}; // U+0430 .. U+044F
  if (c >= 0x0430 && c <= 0x044F)
    return kBasic[c - 0x0430];
  switch (c) {
  case 0x0452:
    return "dj"; // ђ
  case 0x0453:
    return "g"; // ѓ
  case 0x0454:
    return "ye"; // є
  case 0x0455:
    return "dz"; // ѕ
  case 0x0456:
    return "i"; // і
  case 0x0458:
    return "j"; // ј
  case 0x0459:
    return "lj"; // љ
  case 0x045A:
    return "nj"; // њ
  case 0x045B:
    return "c"; // ћ
  case 0x045F:
    return "dz"; // џ
  case 0x0491:
    return "g"; // ґ
  default:
    return nullptr;
  }
}

// Latin letters that do not decompose into a plain letter and marks.
const char *latinOf(char16_t c) {
  switch (c) {
  case 0x0131:
    return "i"; // dotless i
  case 0x0142:
    return "l"; // ł
  case 0x0111:
    return "d"; // đ
  case 0x00F0:
    return "d"; // ð
  case 0x00F8:
    return "o"; // ø
  case 0x00FE:
    return "th"; // þ
  case 0x014B:
    return "ng"; // ŋ
  case 0x0127:
    return "h"; // ħ
  case 0x0138:
    return "q"; // ĸ
  case 0x017F:
    return "s"; // long s
  case 0x0153:
    return "oe";
  case 0x00E6:
    return "ae";
  case 0x00DF:
    return "ss";
  default:
    return nullptr;
  }
}

// One letter in Latin letters (the hard and soft signs spell as nothing),
// or none when there is no spelling for it.
std::optional<QString> latinSpelling(QChar ch) {
  if (ch.unicode() < 0x80)
    return QString(ch);
  const QChar lower = ch.toLower();
  const char16_t c = lower.unicode();
  const char *r = latinOf(c);
  if (!r)
    r = greekOf(c);
  if (!r)
    r = cyrillicOf(c);
  if (!r)
    return std::nullopt;
  QString out = QLatin1String(r);
  if (lower != ch && !out.isEmpty()) // a capital: "Ж" gives "Zh"
    out[0] = out[0].toUpper();
  return out;
}

// A letter, digit or pictograph (a code point) that the purge drops: what
// tells two names apart, unlike the signs the purge drops.
bool lostByPurge(char32_t u) {
  if (!QChar::isLetterOrNumber(u) && QChar::category(u) != QChar::Symbol_Other)
    return false;
  return u > 0xFFFF || (!allowed(char16_t(u)) && !foldOf(char16_t(u)));
}

} // namespace

QString NameHash(const QString &name) {
  const QByteArray sha =
      QCryptographicHash::hash(name.normalized(QString::NormalizationForm_C).toUtf8(), QCryptographicHash::Sha1);
  return QString::fromLatin1(sha.toHex().left(8));
}

bool PurgeLosesLetters(const QString &name) {
  const QList<uint> ucs4 = name.toUcs4();
  return std::any_of(ucs4.begin(), ucs4.end(), [](uint u) { return lostByPurge(u); });
}

QString PictureWebName(const QString &display, bool hashed) {
  const QString purged = EpurSaufCarAutoris(display, true);
  const bool lost = PurgeLosesLetters(display);
  if (!hashed && !lost && !purged.isEmpty() && !purged.startsWith(QLatin1Char('.')) && purged.size() <= kMaxWebName)
    return purged;
  // Spelt in Latin letters: accents and other marks taken off after the
  // decomposition, then each letter the purge would lose given its spelling.
  QString spelt;
  bool unspelt = false;
  const QString decomposed = display.normalized(QString::NormalizationForm_KD);
  for (const char32_t u : decomposed.toUcs4()) {
    const QChar::Category cat = QChar::category(u);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Mark_SpacingCombining)
      continue;
    if (!lostByPurge(u)) {
      spelt += QString::fromUcs4(&u, 1);
      continue;
    }
    const std::optional<QString> latin = u > 0xFFFF ? std::nullopt : latinSpelling(QChar(char16_t(u)));
    if (latin)
      spelt += *latin;
    else
      unspelt = true;
  }
  QString out = EpurSaufCarAutoris(spelt, true);
  while (out.startsWith(QLatin1Char('.')))
    out.remove(0, 1);
  if (hashed || unspelt || out.isEmpty() || out.size() > kMaxWebName) {
    // Cut so that the name and its hash stay within the bound.
    const QString hash = NameHash(display);
    out.truncate(kMaxWebName - hash.size() - 1);
    out = out.isEmpty() ? hash : out + QLatin1Char('-') + hash;
  }
  return out;
}

const QString &AllowedWebChars() {
  static const QString chars =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!();@=+$,");
  return chars;
}

QString EpurSaufCarAutoris(const QString &name, bool fold) {
  QString out;
  out.reserve(name.size());
  // One pass: each character is folded (when asked) and kept only when the
  // result is allowed; the pairs never produce a character another pair finds.
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    if (fold) {
      if (const char *r = foldOf(c)) {
        out += QLatin1String(r);
        continue;
      }
    }
    if (allowed(c))
      out += ch;
  }
  return out;
}

int8_t RetDpiInd(const QString &keyword) {
  static const char *kDpi[] = {"@1x", "@2x", "@3x"};
  for (int8_t i = 0; i < 3; ++i)
    if (keyword.compare(QLatin1String(kDpi[i]), Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int8_t RetFormNomInd(const QString &keyword) {
  static const char *kForms[] = {"FileNameAsIs", "FileNameLowercase", "Number1,2,3", "Number001,002,003"};
  for (int8_t i = 0; i < 4; ++i)
    if (keyword == QLatin1String(kForms[i]))
      return i;
  return -1;
}

} // namespace GalrList
