#include "gallery/list/WebNames.h"

#include <QList>
#include <array>
#include <utility>

namespace GalrList {
namespace {

struct Fold {
  char16_t find;
  const char *replace;
};

// The folding pairs, in order; each text to find is one character.
constexpr std::array<Fold, 49> kFolds{{
    {u' ', "_"},  {u'œ', "oe"}, {u'æ', "ae"}, {u'ß', "ss"}, {u'á', "a"},  {u'à', "a"},  {u'â', "a"},
    {u'ä', "a"},  {u'ç', "c"},  {u'é', "e"},  {u'è', "e"},  {u'ê', "e"},  {u'ë', "e"},  {u'í', "i"},
    {u'ì', "i"},  {u'î', "i"},  {u'ï', "i"},  {u'ó', "o"},  {u'ò', "o"},  {u'ô', "o"},  {u'ö', "o"},
    {u'ú', "u"},  {u'ù', "u"},  {u'û', "u"},  {u'ü', "u"},  {u'ÿ', "y"},  {u'Œ', "OE"}, {u'Æ', "AE"},
    {u'Á', "A"},  {u'À', "A"},  {u'Â', "A"},  {u'Ä', "A"},  {u'Ç', "C"},  {u'É', "E"},  {u'È', "E"},
    {u'Ê', "E"},  {u'Ë', "E"},  {u'Í', "I"},  {u'Ì', "I"},  {u'Î', "I"},  {u'Ï', "I"},  {u'Ó', "O"},
    {u'Ò', "O"},  {u'Ô', "O"},  {u'Ö', "O"},  {u'Ú', "U"},  {u'Ù', "U"},  {u'Û', "U"},  {u'Ü', "U"},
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

} // namespace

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
