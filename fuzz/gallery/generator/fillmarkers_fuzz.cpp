// The filling of a template part with outside text, as the generator fills
// its pages. The input is split at each NUL byte: the first piece is the
// part (a model's template text), the others are outside texts (a gallery
// title, a picture's name, its file's base name, date and extension). The
// values are made from them as the generator makes them (names escaped
// with HtmlEscape, links made with LinkName, with the program's own
// attribute text around them) for the markers the pages carry, and the part
// is filled with FillMarkers. Checked on every input:
// - no raw "<", ">", '"' or "'" comes from outside text: the filled part
//   holds as many of each as the part filled with the same values less
//   their outside text;
// - filling is one pass of plain substitution: the part filled with marks
//   in place of the values, each mark then replaced by its value, gives the
//   filled part (a value is never searched for markers), and no marker the
//   values hold is left in the part's own text;
// - a part filled with no value, or with values for no marker it holds, is
//   unchanged.
#include "FuzzSupport.h"

#include "gallery/generator/GalleryText.h"

#include <QHash>
#include <QList>

#include <array>

namespace {

// The outside texts, in the order of the input's pieces.
struct Outside {
  QString title, name, base, date, ext;
};

// The values of a picture page and of an index cell, as the generator
// makes them from outside texts (the program's own parts kept as they are).
QHash<QString, QString> valuesOf(const Outside &o) {
  using gen::HtmlEscape;
  using gen::LinkName;
  const QString attr =
      QStringLiteral("\" alt=\"") + HtmlEscape(o.name) + QStringLiteral("\" width=\"120\" height=\"90");
  QHash<QString, QString> v;
  v.insert(QStringLiteral("htmlcharset"), QStringLiteral("UTF-8"));
  v.insert(QStringLiteral("titlegal"), HtmlEscape(o.title));
  v.insert(QStringLiteral("galcreated"), QStringLiteral("2026-12-27 01:30"));
  v.insert(QStringLiteral("grppages"), QStringLiteral("1 | <a href=\"index2.html\" target=\"_self\">2</a>"));
  v.insert(QStringLiteral("goprevious"), LinkName(o.base) + QStringLiteral(".html"));
  v.insert(QStringLiteral("goindex"), QStringLiteral("../index.html"));
  v.insert(QStringLiteral("gonext"), LinkName(o.base + o.ext) + QStringLiteral(".html"));
  v.insert(QStringLiteral("running"), QStringLiteral("3"));
  v.insert(QStringLiteral("total"), QStringLiteral("12"));
  v.insert(QStringLiteral("picturewh"), QStringLiteral("../picts/") + LinkName(o.base) + QStringLiteral(".jpg") + attr);
  v.insert(QStringLiteral("thumbnailwh"), QStringLiteral("thumbs/") + LinkName(o.base) + QStringLiteral(".jpg") + attr);
  v.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + LinkName(o.base) + QStringLiteral(".html"));
  v.insert(QStringLiteral("pictname"), HtmlEscape(o.name));
  v.insert(QStringLiteral("pictdate"), HtmlEscape(o.date));
  v.insert(QStringLiteral("pictext"), HtmlEscape(o.ext));
  v.insert(QStringLiteral("originalwidthheight"), QStringLiteral("4000 x 3000"));
  v.insert(QStringLiteral("pictorg"), QStringLiteral("../orgs/") + LinkName(o.base + o.ext));
  v.insert(QStringLiteral("cdrthumbw"), QStringLiteral("200"));
  v.insert(QStringLiteral("cdrthumbh"), QStringLiteral("150"));
  v.insert(QStringLiteral("nbcolumns"), QStringLiteral("5"));
  v.insert(QStringLiteral("listasize"), QStringLiteral("640"));
  return v;
}

std::array<qsizetype, 4> specialCounts(const QString &text) {
  return {text.count(u'<'), text.count(u'>'), text.count(u'"'), text.count(u'\'')};
}

// Marks in place of values: characters of the private use area, one per
// key, which the part is cleared of first.
constexpr char16_t kFirstMark = 0xE000;

bool isMark(QChar c) {
  return c.unicode() >= kFirstMark && c.unicode() < kFirstMark + 0x100;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QList<QByteArray> pieces = qvfuzz::bytes(data, size).split('\0');
  QString part = QString::fromUtf8(pieces.value(0));
  part.removeIf(isMark);
  const auto piece = [&pieces](int i) { return QString::fromUtf8(pieces.value(i)); };
  const Outside outside{piece(1), piece(2), piece(3), piece(4), piece(5)};

  QV_FUZZ_CHECK(gen::FillMarkers(part, {}) == part);
  QHash<QString, QString> unrelated;
  unrelated.insert(QStringLiteral("no}marker"), QStringLiteral("<b>\"x\"</b>"));
  QV_FUZZ_CHECK(gen::FillMarkers(part, unrelated) == part);

  const QHash<QString, QString> values = valuesOf(outside);
  const QString filled = gen::FillMarkers(part, values);
  const QString neutral = gen::FillMarkers(part, valuesOf(Outside{}));
  QV_FUZZ_CHECK_SAID(specialCounts(filled) == specialCounts(neutral), filled);

  QHash<QString, QString> marks;
  QList<QString> byMark;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
    marks.insert(it.key(), QString(QChar(char16_t(kFirstMark + byMark.size()))));
    byMark.append(it.value());
  }
  const QString marked = gen::FillMarkers(part, marks);
  QString expanded;
  for (const QChar c : marked)
    if (isMark(c))
      expanded += byMark.value(c.unicode() - kFirstMark);
    else
      expanded += c;
  QV_FUZZ_CHECK_SAID(expanded == filled, part);

  // What is left of the part's own text holds no marker the values hold.
  const QLatin1StringView open("{Vlmr-Kit:");
  for (qsizetype at = marked.indexOf(open, 0, Qt::CaseInsensitive); at >= 0;
       at = marked.indexOf(open, at + 1, Qt::CaseInsensitive)) {
    const qsizetype close = marked.indexOf(u'}', at + open.size());
    if (close < 0)
      break;
    const QString name = marked.mid(at + open.size(), close - at - open.size()).toLower();
    QV_FUZZ_CHECK_SAID(!values.contains(name), part);
  }
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  const QByteArray page =
      "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"{Vlmr-Kit:HTMLCharset}\">\n"
      "<title>{Vlmr-Kit:TitleGal} - {Vlmr-Kit:PictName}</title>\n</head>\n<body>\n"
      "<a href=\"{Vlmr-Kit:GoPrevious}\">&lt;</a> <a href=\"{Vlmr-Kit:GoIndex}\">^</a> "
      "<a href=\"{Vlmr-Kit:GoNext}\">&gt;</a>\n<p>{Vlmr-Kit:Running} / {Vlmr-Kit:Total}</p>\n"
      "<a href=\"{Vlmr-Kit:PictOrg}\"><img src=\"{Vlmr-Kit:PictureWH}\"></a>\n"
      "<p title='{Vlmr-Kit:PictName}'>{Vlmr-Kit:PictDate} {Vlmr-Kit:PictExt} {Vlmr-Kit:OriginalWidthHeight}</p>\n"
      "</body>\n</html>\n";
  const QByteArray cell = "<!-- {Vlmr-Kit:ColumnBegin} -->\n<figure data-n=\"{Vlmr-Kit:Running}\">\n"
                          "<a href=\"{Vlmr-Kit:PictPage}\" style=\"width:{Vlmr-Kit:CdrThumbW}px;height:"
                          "{Vlmr-Kit:CdrThumbH}px\"><img src=\"{Vlmr-Kit:ThumbnailWH}\"></a>\n"
                          "<figcaption>{vlmr-kit:pictname}</figcaption>\n</figure>\n";
  const QByteArray outside = QByteArray("Vacances <b>\"d'été\"</b>") + '\0' + "IMG_0042 <script>" + '\0' +
                             "img 0042 & co" + '\0' + "2026-07-14 \"12:00\"" + '\0' + ".JPG'";
  put(QStringLiteral("page"), page + '\0' + outside);
  put(QStringLiteral("cell"), cell + '\0' + outside);
  put(QStringLiteral("plain-names"),
      page + '\0' + "Mes photos" + '\0' + "plage" + '\0' + "plage" + '\0' + "2026-07-14" + '\0' + ".jpg");
  put(QStringLiteral("odd-markers"),
      QByteArray("{Vlmr-Kit:{Vlmr-Kit:TitleGal}} {VLMR-KIT:titlegal {Vlmr-Kit:Unknown} {Vlmr-Kit:PictName") + '\0' +
          "{Vlmr-Kit:PictName}" + '\0' + "<\">");
  put(QStringLiteral("no-values"), page);
  put(QStringLiteral("empty"), QByteArray());
}
