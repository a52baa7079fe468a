// The web-safe names on any name (the first byte chooses how the rest is
// read: UTF-8, or UTF-16 code units, lone surrogates included). The purge,
// folded or not, keeps only the allowed characters, never lengthens a name
// without folding, and purging its result again, either way, changes
// nothing. A picture's web name is never empty, never begins with ".",
// holds only allowed characters, is at most kMaxWebName long, is its own
// web name, and is the name itself when the name is already web-safe; its
// hashed form ends with the name's hash. The hash is eight lower-case
// hexadecimal digits, the same for every normalisation form of the name.
#include "FuzzSupport.h"

#include <iterator>

#include "gallery/list/WebNames.h"

namespace {

bool onlyAllowed(const QString &text) {
  for (const QChar c : text)
    if (!GalrList::AllowedWebChars().contains(c))
      return false;
  return true;
}

bool isHash(const QString &text) {
  if (text.size() != 8)
    return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
      return false;
  return true;
}

void checkPurge(const QString &name) {
  for (const bool fold : {true, false}) {
    const QString purged = GalrList::EpurSaufCarAutoris(name, fold);
    QV_FUZZ_CHECK_SAID(onlyAllowed(purged), purged);
    QV_FUZZ_CHECK(GalrList::EpurSaufCarAutoris(purged, true) == purged);
    QV_FUZZ_CHECK(GalrList::EpurSaufCarAutoris(purged, false) == purged);
    if (!fold)
      QV_FUZZ_CHECK(purged.size() <= name.size());
  }
  // A name of allowed characters only is its own purge.
  if (onlyAllowed(name))
    QV_FUZZ_CHECK(GalrList::EpurSaufCarAutoris(name, true) == name);
}

void checkWebName(const QString &name) {
  const QString hash = GalrList::NameHash(name);
  QV_FUZZ_CHECK_SAID(isHash(hash), hash);
  QV_FUZZ_CHECK(GalrList::NameHash(name.normalized(QString::NormalizationForm_D)) == hash);
  for (const bool hashed : {false, true}) {
    const QString web = GalrList::PictureWebName(name, hashed);
    QV_FUZZ_CHECK(!web.isEmpty());
    QV_FUZZ_CHECK_SAID(!web.startsWith(QLatin1Char('.')), web);
    QV_FUZZ_CHECK_SAID(onlyAllowed(web), web);
    QV_FUZZ_CHECK_SAID(web.size() <= GalrList::kMaxWebName, QString::number(web.size()));
    QV_FUZZ_CHECK_SAID(GalrList::PictureWebName(web) == web, web);
    if (hashed)
      QV_FUZZ_CHECK_SAID(web == hash || web.endsWith(QLatin1Char('-') + hash), web);
  }
  // Already web-safe (allowed characters, not hidden, not too long): kept.
  if (!name.isEmpty() && onlyAllowed(name) && !name.startsWith(QLatin1Char('.')) &&
      name.size() <= GalrList::kMaxWebName)
    QV_FUZZ_CHECK_SAID(GalrList::PictureWebName(name) == name, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString name = qvfuzz::text(data, size);
  checkPurge(name);
  checkWebName(name);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  const char *names[] = {"Été 2024 à Paris",
                         "Tom & Jerry",
                         "<b>\"x\"|y:z/w\\v",
                         "[1](2)~!;@=+$,-_.",
                         "#%?",
                         ".hidden",
                         "..",
                         "Ελληνικά",
                         "Жёлтый дом",
                         "Łódź ıstanbul ﬁlm",
                         "東京 2024",
                         "sunset 🌅",
                         "ŒÆßÿÇ",
                         "e\xCC\x81t\xC3\xA9"}; // "e" and a combining accent, then "é"
  int i = 0;
  for (const char *n : names)
    put(QStringLiteral("utf8-%1").arg(i++), qvfuzz::utf8Input(QByteArray(n)));
  // A long name, cut to the bound with its hash.
  put(QStringLiteral("long"), qvfuzz::utf8Input(QByteArray(300, 'a') + "é"));
  // UTF-16 with a lone high surrogate in the middle and one at the end.
  const char16_t units[] = {u'a', 0xD83C, u'b', u' ', 0x0436, 0xDC00};
  put(QStringLiteral("utf16"), qvfuzz::utf16Input({units, std::size(units)}));
  put(QStringLiteral("empty"), QByteArray());
}
