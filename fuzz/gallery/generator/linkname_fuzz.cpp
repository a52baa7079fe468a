// The texts a gallery puts in its pages on any text (the first byte chooses
// how the rest is read: UTF-8, or UTF-16 code units, lone surrogates
// included; a NUL character parts a folder field from a title). A link name
// holds only unreserved characters and "%XX" (upper-case hexadecimal), so
// nothing an HTML attribute or a link path reads specially, and decoding it
// gives the name's UTF-8 back. The HTML escape leaves no raw < > " ' and
// every "&" opens one of its five references; reading those back gives the
// text. A gallery folder name is the purge's allowed characters, at most 50
// of them, never empty and never only dots.
#include "FuzzSupport.h"

#include <iterator>

#include "gallery/generator/GalleryText.h"
#include "gallery/list/WebNames.h"

#include <string_view>

namespace {

bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int upperHex(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

void checkLinkName(const QString &name) {
  const QString link = gen::LinkName(name);
  // Every character is ASCII: the Latin-1 bytes are the text.
  for (const QChar c : link)
    QV_FUZZ_CHECK_SAID(c.unicode() < 0x80, link);
  const QByteArray ascii = link.toLatin1();
  QByteArray decoded;
  for (qsizetype i = 0; i < ascii.size(); ++i) {
    const char c = ascii[i];
    if (unreserved(c)) {
      decoded += c;
      continue;
    }
    QV_FUZZ_CHECK_SAID(c == '%' && i + 2 < ascii.size(), link);
    const int high = upperHex(ascii[i + 1]), low = upperHex(ascii[i + 2]);
    QV_FUZZ_CHECK_SAID(high >= 0 && low >= 0, link);
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  QV_FUZZ_CHECK_SAID(decoded == name.toUtf8(), link);
}

QString unescaped(const QString &html) {
  static const struct {
    QLatin1StringView reference;
    QChar character;
  } kReferences[] = {{QLatin1StringView("&amp;"), u'&'},
                     {QLatin1StringView("&lt;"), u'<'},
                     {QLatin1StringView("&gt;"), u'>'},
                     {QLatin1StringView("&quot;"), u'"'},
                     {QLatin1StringView("&#39;"), u'\''}};
  QString out;
  for (qsizetype i = 0; i < html.size();) {
    if (html[i] != u'&') {
      out += html[i++];
      continue;
    }
    bool known = false;
    for (const auto &r : kReferences) {
      if (QStringView(html).mid(i).startsWith(r.reference)) {
        out += r.character;
        i += r.reference.size();
        known = true;
        break;
      }
    }
    QV_FUZZ_CHECK_SAID(known, html.mid(i, 8));
  }
  return out;
}

void checkHtmlEscape(const QString &text) {
  const QString html = gen::HtmlEscape(text);
  for (const QChar c : html)
    QV_FUZZ_CHECK_SAID(c != u'<' && c != u'>' && c != u'"' && c != u'\'', html);
  QV_FUZZ_CHECK(unescaped(html) == text);
}

void checkFolderName(const QString &name) {
  QV_FUZZ_CHECK(!name.isEmpty());
  QV_FUZZ_CHECK_SAID(name.size() <= 50, name);
  QV_FUZZ_CHECK_SAID(!gen::OnlyDots(name), name);
  for (const QChar c : name)
    QV_FUZZ_CHECK_SAID(GalrList::AllowedWebChars().contains(c), name);
}

void checkFolderNames(const QString &field, const QString &title) {
  const QString purged = gen::PurgeFolderName(field);
  if (!purged.isEmpty()) {
    checkFolderName(purged);
    QV_FUZZ_CHECK(gen::PurgeFolderName(purged) == purged);
  }
  const QString folder = gen::GalleryFolderName(field, title);
  checkFolderName(folder);
  // The field's own name whenever it gives one: its purge, or for a name in
  // another script its spelling (or hash), as a picture's.
  if (GalrList::PurgeLosesLetters(field))
    QV_FUZZ_CHECK_SAID(folder == GalrList::PictureWebName(field).left(50), folder);
  else
    QV_FUZZ_CHECK(purged.isEmpty() || folder == purged);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = qvfuzz::text(data, size);
  checkLinkName(text);
  checkHtmlEscape(text);
  const qsizetype nul = text.indexOf(QChar(0));
  checkFolderNames(nul < 0 ? text : text.left(nul), nul < 0 ? QString() : text.mid(nul + 1));
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  using namespace std::string_view_literals;
  const std::string_view texts[] = {
      "b&'(1) é"sv, "<b>&'\""sv, "Tom & Jerry.jpg"sv, "&amp;&lt; &#39"sv,   "Vacances d'été 2024"sv,
      "..\0Été"sv,  "/\0?"sv,    "日本語 🌅 %41"sv,    "[1](2)~!;@=+$,-_."sv};
  int i = 0;
  for (const std::string_view t : texts)
    put(QStringLiteral("utf8-%1").arg(i++), qvfuzz::utf8Input(QByteArray(t.data(), qsizetype(t.size()))));
  put(QStringLiteral("long"), qvfuzz::utf8Input(QByteArray(80, 'x')));
  const char16_t units[] = {u'a', 0xD83C, u'&', u'<', 0xDC00};
  put(QStringLiteral("utf16"), qvfuzz::utf16Input({units, std::size(units)}));
  put(QStringLiteral("empty"), QByteArray());
}
