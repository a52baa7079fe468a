// A saved gallery model loaded from any files. The input is split at each
// "\n--qv-file--\n" into the model's files, in this order: index.html,
// media.html, styl_gal.css, then the navigation pictures ImgPrv.png,
// ImgGal.png, ImgNxt.png, ImgDwn.png, ImgUpw.png, ImgRht.png, ImgLft.png,
// ImgZum.png, ImgHom.png, ImgMdw.png. A piece that is exactly "@absent"
// (or one past the input's end) leaves its file out, "@folder" makes a
// folder of that name, "@link" a link to a good file of the same kind
// outside the model, "@pipe" a pipe no one writes to, "@socket" a socket,
// "@device" a link to an endless device: none of them is read, and none
// makes the loading wait (it would end the run by its time-out). The model's folder is written afresh in a scratch
// folder of models and loaded with LoadModel under its name in other
// letter case. Checked on every input:
// - the theme's texts have line feeds only, and nothing is read through a
//   link, a folder or a missing file;
// - the index cut: the five pieces join into the index template, and each
//   ends where the section markers say (the head through the first
//   RowBegin line, the row up to the line before the first RowEnd, and so
//   on; a missing marker leaves its piece empty);
// - the type is one of the three layouts, or "#" with the GalType entry
//   first in the problem list; "#" head and page exactly when the
//   problem list names index.html and media.html, and then no defaults of
//   theirs;
// - every default is within its range, and a default the problem list
//   does not name is the key line's value as written; the problem list
//   holds exactly the entries these call for, in the order found;
// - pictures only from the model's own files, only those of its layout (no
//   end pictures for a grid), and a sound picture file is read.
#include "FuzzSupport.h"

#include "gallery/list/WebNames.h"
#include "gallery/models/ThemeLoad.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <array>

namespace {

using namespace GalrModels;

const QByteArray kSeparator = "\n--qv-file--\n";

constexpr std::array<const char *, 13> kFiles{"index.html", "media.html", "styl_gal.css", "ImgPrv.png", "ImgGal.png",
                                              "ImgNxt.png", "ImgDwn.png", "ImgUpw.png",   "ImgRht.png", "ImgLft.png",
                                              "ImgZum.png", "ImgHom.png", "ImgMdw.png"};
constexpr int kFirstPicture = 3;

enum class Kind { File, Absent, Folder, Link, Pipe, Socket, Device };

// Per file of the model: what the input made of it, and whether it is the
// seeds' sound picture.
struct Made {
  std::array<Kind, kFiles.size()> kinds{};
  std::array<bool, kFiles.size()> soundPicture{};
};

QByteArray tinyPng() {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(QColor(20, 120, 200, 180));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

const QByteArray &soundPng() {
  static const QByteArray png = tinyPng();
  return png;
}

const QByteArray kGridIndex = "<!DOCTYPE html>\n<!--\n{Vlmr-Kit:GalType}=GridG\n{Vlmr-Kit:DefNbGridRows}=4\n"
                              "{Vlmr-Kit:DefNbGridColumns}=5\n{Vlmr-Kit:DefCdrVariabl}=False\n"
                              "{Vlmr-Kit:DefThumbWidth}=200\n{Vlmr-Kit:DefThumbHeight}=200\n"
                              "{Vlmr-Kit:DefThumbDpi@}=@2x\n{Vlmr-Kit:DefFormThumbName}=FileNameAsIs\n-->\n"
                              "<title>{Vlmr-Kit:TitleGal}</title>\n<nav>{Vlmr-Kit:GrpPages}</nav>\n"
                              "<!-- {Vlmr-Kit:RowBegin} -->\n<div class=\"row\">\n<!-- {Vlmr-Kit:ColumnBegin} -->\n"
                              "<a href=\"{Vlmr-Kit:PictPage}\"><img src=\"{Vlmr-Kit:ThumbnailWH}\"></a>\n"
                              "<!-- {Vlmr-Kit:ColumnEnd} -->\n</div>\n<!-- {Vlmr-Kit:RowEnd} -->\n"
                              "<footer data-columns=\"{Vlmr-Kit:NbColumns}\">{Vlmr-Kit:GalCreated}</footer>\n";

const QByteArray kPage = "<!DOCTYPE html>\n<!--\n{Vlmr-Kit:DefPictWidth}=1200\n{Vlmr-Kit:DefPictHeight}=900\n"
                         "{Vlmr-Kit:DefPictDpi@}=@2x\n{Vlmr-Kit:DefFormPictName}=FileNameAsIs\n"
                         "{Vlmr-Kit:DefFormFichName}=FileNameLowercase\n-->\n<title>{Vlmr-Kit:PictName}</title>\n"
                         "<img src=\"{Vlmr-Kit:PictureWH}\">\n";

// The scratch folder of models, the model's folder in it, and what the
// links point to (outside the model).
struct Place {
  QString models, model, outsideText, outsidePicture;
};

const Place &place() {
  static const Place p = [] {
    const QDir scratch(qvfuzz::scratchFolder());
    Place q;
    q.models = scratch.filePath(QStringLiteral("ModelGallery"));
    q.model = QDir(q.models).filePath(QStringLiteral("Voyage été"));
    q.outsideText = qvfuzz::writeScratchFile(QStringLiteral("outside.html"), kGridIndex + kPage);
    q.outsidePicture = qvfuzz::writeScratchFile(QStringLiteral("outside.png"), soundPng());
    return q;
  }();
  return p;
}

Kind kindOf(const QByteArray &piece) {
  if (piece == "@absent")
    return Kind::Absent;
  if (piece == "@folder")
    return Kind::Folder;
  if (piece == "@link")
    return Kind::Link;
  if (piece == "@pipe")
    return Kind::Pipe;
  if (piece == "@socket")
    return Kind::Socket;
  if (piece == "@device")
    return Kind::Device;
  return Kind::File;
}

void writeModel(const QList<QByteArray> &pieces, Made &made) {
  const Place &p = place();
  QDir(p.model).removeRecursively();
  if (!QDir().mkpath(p.model))
    qvfuzz::fail(__FILE__, __LINE__, "the model folder could not be made", p.model);
  const QDir dir(p.model);
  for (size_t i = 0; i < kFiles.size(); ++i) {
    const QString path = dir.filePath(QLatin1String(kFiles[i]));
    const QByteArray piece = qsizetype(i) < pieces.size() ? pieces[qsizetype(i)] : QByteArray("@absent");
    made.kinds[i] = kindOf(piece);
    made.soundPicture[i] = piece == soundPng();
    bool ok = true;
    switch (made.kinds[i]) {
    case Kind::Absent:
      break;
    case Kind::Folder:
      ok = dir.mkdir(QLatin1String(kFiles[i]));
      break;
    case Kind::Link:
      ok = QFile::link(int(i) < kFirstPicture ? p.outsideText : p.outsidePicture, path);
      break;
    case Kind::Pipe:
    case Kind::Socket:
    case Kind::Device: {
      using Entry = qvfuzz::EntryKind;
      const Entry entry = made.kinds[i] == Kind::Pipe     ? Entry::Pipe
                          : made.kinds[i] == Kind::Socket ? Entry::Socket
                                                          : Entry::LinkToDevice;
      qvfuzz::writeScratchEntry(QDir(qvfuzz::scratchFolder()).relativeFilePath(path), QByteArray(),
                                qvfuzz::selectorOf(entry));
      break;
    }
    case Kind::File: {
      QFile f(path);
      ok = f.open(QIODevice::WriteOnly) && f.write(piece) == piece.size();
      break;
    }
    }
    if (!ok)
      qvfuzz::fail(__FILE__, __LINE__, "a model file could not be written", path);
  }
}

// The piece before the line end that follows the first marker (through the
// marker's line), or "" without the marker.
QString throughLineOf(const QString &text, const QString &marker) {
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0)
    return QString();
  const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
  return end < 0 ? text : text.left(end);
}

// The piece before the line feed that begins the first marker's line, or ""
// without the marker.
QString beforeLineOf(const QString &text, const QString &marker) {
  const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
  if (at < 0)
    return QString();
  return text.left(std::max<qsizetype>(0, text.lastIndexOf(QLatin1Char('\n'), at)));
}

void checkCut(const Theme &t) {
  const QString index = t.indexTemplate();
  const QString head = throughLineOf(index, Marker(QStringLiteral("RowBegin")));
  const QString afterHead = index.mid(head.size());
  const QString rows = beforeLineOf(afterHead, Marker(QStringLiteral("RowEnd")));
  const QString rowStart = throughLineOf(rows, Marker(QStringLiteral("ColumnBegin")));
  const QString afterRowStart = rows.mid(rowStart.size());
  const QString cell = beforeLineOf(afterRowStart, Marker(QStringLiteral("ColumnEnd")));
  QV_FUZZ_CHECK_SAID(t.TxtGdeb == head, index);
  QV_FUZZ_CHECK_SAID(t.TxtLdeb == rowStart, index);
  QV_FUZZ_CHECK_SAID(t.TxtLign == cell, index);
  QV_FUZZ_CHECK_SAID(t.TxtLfin == afterRowStart.mid(cell.size()), index);
  QV_FUZZ_CHECK_SAID(t.TxtGfin == afterHead.mid(rows.size()), index);
  QV_FUZZ_CHECK(CreerTxtG(index).joined() == index);
}

QString entryOf(const char *name, const QString &text) {
  return Marker(QLatin1String(name)) + QLatin1Char('=') + KeyValue(text, QLatin1String(name)).left(10);
}

// A number default: within [lo, hi]; not named in the problems exactly when
// it is the value as written.
void checkNumber(const LoadOutcome &out, const QString &text, const char *name, int value, int lo, int hi,
                 QStringList &named) {
  QV_FUZZ_CHECK_SAID(value >= lo && value <= hi, QLatin1String(name));
  const QString written = KeyValue(text, QLatin1String(name));
  bool fits16 = true;
  const int64_t number = LeadingNumber(written, &fits16);
  QV_FUZZ_CHECK(LeadingNumber(QString::number(number)) == number);
  static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,18}$"));
  if (plain.match(written).hasMatch())
    QV_FUZZ_CHECK_SAID(number == written.toLongLong(), written);
  const QString entry = entryOf(name, text);
  const bool asWritten = fits16 && number == value;
  QV_FUZZ_CHECK_SAID(out.problems.contains(entry) != asWritten, entry);
  if (!asWritten)
    named << entry;
}

// A pop-up default: a row of the pop-up; named in the problems exactly when
// the keyword is not one of its rows.
void checkRow(const LoadOutcome &out, const QString &text, const char *name, int value, int row, int rows,
              QStringList &named) {
  QV_FUZZ_CHECK_SAID(value >= 0 && value < rows, QLatin1String(name));
  const QString entry = entryOf(name, text);
  const bool known = row >= 0;
  QV_FUZZ_CHECK_SAID(out.problems.contains(entry) != known, entry);
  if (known)
    QV_FUZZ_CHECK_SAID(value == row, QLatin1String(name));
  else
    named << entry;
}

void checkOutcome(const LoadOutcome &out, const Made &made) {
  const auto &kinds = made.kinds;
  const Theme &t = out.theme;
  const Defaults &d = out.defaults;
  QV_FUZZ_CHECK(out.status == LoadStatus::Loaded);
  QV_FUZZ_CHECK(out.internalErrors.isEmpty());
  for (const QString *text : {&t.TxtGdeb, &t.TxtLdeb, &t.TxtLign, &t.TxtLfin, &t.TxtGfin, &t.TxtPage, &t.TxtCss})
    QV_FUZZ_CHECK(!text->contains(QLatin1Char('\r')));
  if (kinds[0] != Kind::File)
    QV_FUZZ_CHECK(t.TxtGdeb == QLatin1String(kFailed));
  if (kinds[1] != Kind::File)
    QV_FUZZ_CHECK(t.TxtPage == QLatin1String(kFailed));
  if (kinds[2] != Kind::File)
    QV_FUZZ_CHECK(t.TxtCss.isEmpty());

  QStringList named; // the problem entries accounted for, in order
  const bool noIndex = t.TxtGdeb == QLatin1String(kFailed);
  const QString index = noIndex ? QString() : t.indexTemplate();
  QV_FUZZ_CHECK(d.hasIndex == !noIndex);
  QV_FUZZ_CHECK(!noIndex || (t.TxtLdeb.isEmpty() && t.TxtLign.isEmpty() && t.TxtLfin.isEmpty() && t.TxtGfin.isEmpty()));
  const QString type = t.TxtGtypGal;
  QV_FUZZ_CHECK_SAID(type == QLatin1String(kGridG) || type == QLatin1String(kListV) || type == QLatin1String(kListH) ||
                         type == QLatin1String(kFailed),
                     type);
  if (type == QLatin1String(kFailed))
    named << Marker(QStringLiteral("GalType")) + QLatin1Char('=') + KeyValue(index, QStringLiteral("GalType"));
  else
    QV_FUZZ_CHECK(KeyValue(index, QStringLiteral("GalType")).compare(type, Qt::CaseInsensitive) == 0);

  if (noIndex) {
    const Defaults untouched;
    QV_FUZZ_CHECK(d.rows == untouched.rows && d.columns == untouched.columns && d.thumbW == untouched.thumbW &&
                  d.thumbH == untouched.thumbH && d.thumbDpi == untouched.thumbDpi &&
                  d.thumbName == untouched.thumbName && d.cdrVariabl == untouched.cdrVariabl);
    named << QStringLiteral("index.html");
  } else {
    checkCut(t);
    if (type == QLatin1String(kGridG)) {
      checkNumber(out, index, "DefNbGridRows", d.rows, 1, 999, named);
      checkNumber(out, index, "DefNbGridColumns", d.columns, 1, 999, named);
    } else if (type == QLatin1String(kListV)) {
      QV_FUZZ_CHECK(d.rows == 999 && d.columns == 1);
    } else if (type == QLatin1String(kListH)) {
      QV_FUZZ_CHECK(d.rows == 1 && d.columns == 999);
    } else {
      QV_FUZZ_CHECK(d.rows == 999 && d.columns == 999);
    }
    checkNumber(out, index, "DefThumbWidth", d.thumbW, 10, 1000, named);
    checkNumber(out, index, "DefThumbHeight", d.thumbH, 10, 1000, named);
    checkRow(out, index, "DefThumbDpi@", d.thumbDpi,
             GalrList::RetDpiInd(KeyValue(index, QStringLiteral("DefThumbDpi@"))), 3, named);
    checkRow(out, index, "DefFormThumbName", d.thumbName,
             GalrList::RetFormNomInd(KeyValue(index, QStringLiteral("DefFormThumbName"))), 4, named);
  }

  const bool noPage = t.TxtPage == QLatin1String(kFailed);
  QV_FUZZ_CHECK(d.hasPage == !noPage);
  if (noPage) {
    const Defaults untouched;
    QV_FUZZ_CHECK(d.pictW == untouched.pictW && d.pictH == untouched.pictH && d.pictDpi == untouched.pictDpi &&
                  d.pictName == untouched.pictName && d.fichName == untouched.fichName);
    named << QStringLiteral("media.html");
  } else {
    const QString &page = t.TxtPage;
    checkNumber(out, page, "DefPictWidth", d.pictW, 10, 4000, named);
    checkNumber(out, page, "DefPictHeight", d.pictH, 10, 4000, named);
    checkRow(out, page, "DefPictDpi@", d.pictDpi, GalrList::RetDpiInd(KeyValue(page, QStringLiteral("DefPictDpi@"))), 3,
             named);
    checkRow(out, page, "DefFormPictName", d.pictName,
             GalrList::RetFormNomInd(KeyValue(page, QStringLiteral("DefFormPictName"))), 4, named);
    checkRow(out, page, "DefFormFichName", d.fichName,
             GalrList::RetFormNomInd(KeyValue(page, QStringLiteral("DefFormFichName"))), 4, named);
  }
  // Every problem entry is accounted for, in the order found.
  QV_FUZZ_CHECK_SAID(out.problems == named, out.problems.join(QStringLiteral(" | ")));
  QV_FUZZ_CHECK(t.usable() == (type != QLatin1String(kFailed) && !noIndex && !noPage));

  // Pictures: only from the model's own files, only those of its layout.
  const std::array<const QImage *, 10> pictures{&t.GImgPrv, &t.GImgGal, &t.GImgNxt, &t.GImgFin, &t.GImgDeb,
                                                &t.GImgFin, &t.GImgDeb, &t.GImgZum, &t.GImgHom, &t.GImgMdw};
  const bool listV = type == QLatin1String(kListV), listH = type == QLatin1String(kListH);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const bool ofLayout =
        (i != 3 && i != 4 && i != 5 && i != 6) || (listV && (i == 3 || i == 4)) || (listH && (i == 5 || i == 6));
    if (ofLayout && kinds[kFirstPicture + i] != Kind::File)
      QV_FUZZ_CHECK_SAID(pictures[i]->isNull(), QLatin1String(kFiles[kFirstPicture + i]));
    if (ofLayout && made.soundPicture[kFirstPicture + i])
      QV_FUZZ_CHECK_SAID(!pictures[i]->isNull(), QLatin1String(kFiles[kFirstPicture + i]));
  }
  if (!listV && !listH)
    QV_FUZZ_CHECK(t.GImgFin.isNull() && t.GImgDeb.isNull());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Qt's own bound on a decoded picture, in MB (the program raises it only
  // for photographs, through its picture readers).
  static const bool limited = (QImageReader::setAllocationLimit(256), true);
  (void)limited;
  const QByteArray input = qvfuzz::bytes(data, size);
  QList<QByteArray> pieces;
  for (qsizetype from = 0;;) {
    const qsizetype at = input.indexOf(kSeparator, from);
    pieces << input.mid(from, at < 0 ? -1 : at - from);
    if (at < 0)
      break;
    from = at + kSeparator.size();
  }
  Made made;
  writeModel(pieces, made);
  checkOutcome(LoadModel(place().models, QStringLiteral("VOYAGE ÉTÉ")), made);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  const QByteArray png = soundPng();
  const QByteArray css = "body { margin: 0 }\r\n.cell { width: 10px }\r\n";
  auto model = [](std::initializer_list<QByteArray> files) {
    QByteArray out;
    bool first = true;
    for (const QByteArray &f : files) {
      if (!first)
        out += kSeparator;
      out += f;
      first = false;
    }
    return out;
  };
  QByteArray listV = kGridIndex;
  listV.replace("=GridG", "=ListV").replace("{Vlmr-Kit:DefNbGridRows}=4\n", "{Vlmr-Kit:ListAadd}=40\n");
  QByteArray listH = kGridIndex;
  listH.replace("=GridG", "=listh").replace("\n", "\r\n");
  put(QStringLiteral("grid"),
      model({kGridIndex, kPage, css, png, png, png, "@absent", "@absent", "@absent", "@absent", png, png, png}));
  put(QStringLiteral("list-v"), model({listV, kPage, css, png, "@absent", png, png, png}));
  put(QStringLiteral("list-h-crlf"), model({listH, QByteArray(kPage).replace("\n", "\r"), "@absent", "@link", "@folder",
                                            png, "@absent", "@absent", png, png}));
  QByteArray odd = kGridIndex;
  odd.replace("=4\n", "=4e2px\n").replace("=200\n", "=65546\n").replace("@2x", "@4x").replace("=5\n", "=-0.5\n");
  put(QStringLiteral("odd-values"), model({odd, QByteArray(kPage).replace("1200", "99999999999999999999")}));
  put(QStringLiteral("wrong-type"), model({QByteArray(kGridIndex).replace("=GridG", "=Grid"), "@link", "@folder"}));
  put(QStringLiteral("no-index"), model({"@absent", kPage}));
  put(QStringLiteral("odd-entries"),
      model({"@pipe", "@socket", "@device", "@pipe", png, "@socket", "@device", "@absent", png}));
  put(QStringLiteral("pipe-page"), model({kGridIndex, "@pipe", css, png, "@device", png}));
  put(QStringLiteral("cut"), model({kGridIndex.left(300) + "\xC3", "\xE2\x82"}));
  put(QStringLiteral("no-markers"),
      model({"{Vlmr-Kit:GalType}=ListH\n{vlmr-kit:rowend}\n{Vlmr-Kit:ROWBEGIN}", "#", "@link"}));
}
