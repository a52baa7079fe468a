/*
 * Turns a set of template files and pictures into a LoadOutcome, either from the built-in layouts
 * through a cache or from a saved model's folder. Both loaders fill the type, page, style sheet
 * and pictures first, then hand the index text to prepare, which cuts it and reads the default
 * parameters from the key lines. Values that had to be corrected and templates that are absent do
 * not stop a load: they are listed in problems, and an absent template is marked "#".
 */
#include "gallery/models/ThemeLoad.h"

#include "util/plain/PictureLimits.h"

#include "gallery/list/ListFiles.h"
#include "gallery/list/WebNames.h"
#include "gallery/models/ModelFolder.h"
#include "platform/Resources.h"
#include "util/plain/FnctsPlain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace GalrModels {

namespace {
// Templates are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxTemplateBytes = 8 * 1024 * 1024;
constexpr int kDpi144 = 5669; // 144 dots per inch, in dots per metre

QString key(const char *name) {
  return Marker(QLatin1String(name)) + QLatin1Char('=');
}

// A number key: the problem entry is the key and the first ten characters
// of its value when the value had to be corrected.
int numberDefault(const QString &text, const char *name, int kind, QStringList &problems) {
  const QString k = key(name);
  // Mode 3 stops at the first space or at the line end, so text after the value on the same line
  // is not read as part of it.
  const QString s = RetTxtEntre(text, k, QStringLiteral(" "), 3);
  bool fits = true;
  const int64_t v = LeadingNumber(s, &fits);
  const int32_t c = ClampParam(v, kind);
  // A value is reported when it lies outside 16 bits or when clamping changed it. For a thumbnail
  // width, "5" becomes 10 and "40000" becomes 1000, both reported. An absent key reads as 0, is
  // raised to the lower limit and is reported as the bare key.
  if (!fits || c != v)
    problems.append(k + s.left(10));
  return c;
}

// Keeps an index from 0 to rows - 1. Otherwise it reports the key with the first ten characters of
// its value and falls back to row 1, the same row Defaults starts with.
int popupDefault(const QString &text, const char *name, int index, int rows, QStringList &problems) {
  if (index >= 0 && index < rows)
    return index;
  problems.append(key(name) + RetTxtEntre(text, key(name), QStringLiteral(" "), 3).left(10));
  return 1;
}

// Sections 5 and 6 of a load: line ends, the cut, the defaults.
void prepare(LoadOutcome &out, QString index) {
  Theme &t = out.theme;
  // Must come before the cut: CreerTxtG looks for line feeds to find where a marker's line starts
  // and ends.
  index = Fncts::WithLf(index);
  t.TxtPage = Fncts::WithLf(t.TxtPage);
  t.TxtCss = Fncts::WithLf(t.TxtCss);
  Defaults &d = out.defaults;
  if (!index.isEmpty()) {
    const IndexPieces p = CreerTxtG(index);
    t.TxtGdeb = p.TxtGdeb;
    t.TxtLdeb = p.TxtLdeb;
    t.TxtLign = p.TxtLign;
    t.TxtLfin = p.TxtLfin;
    t.TxtGfin = p.TxtGfin;
    d.hasIndex = true;
    // The type is taken from the theme, not from the index text, so the caller has to set it
    // before calling prepare.
    const QString &type = t.TxtGtypGal;
    if (type.compare(QLatin1String(kGridG), Qt::CaseInsensitive) == 0) {
      d.rows = numberDefault(index, "DefNbGridRows", 0, out.problems);
      d.columns = numberDefault(index, "DefNbGridColumns", 1, out.problems);
    } else if (type.compare(QLatin1String(kListV), Qt::CaseInsensitive) == 0) {
      d.rows = 999;
      d.columns = 1;
    } else if (type.compare(QLatin1String(kListH), Qt::CaseInsensitive) == 0) {
      d.rows = 1;
      d.columns = 999;
    } else {
      // Reached by a type that is none of the three layouts, such as the "#" LoadModel sets for an
      // unknown type. The remaining defaults are still read, although usable() will be false.
      d.rows = 999;
      d.columns = 999;
    }
    d.cdrVariabl = Fncts::BoolFromText(RetTxtEntre(index, key("DefCdrVariabl"), QStringLiteral(" "), 3));
    d.thumbW = numberDefault(index, "DefThumbWidth", 2, out.problems);
    d.thumbH = numberDefault(index, "DefThumbHeight", 3, out.problems);
    d.thumbDpi = popupDefault(index, "DefThumbDpi@",
                              GalrList::RetDpiInd(KeyValue(index, QStringLiteral("DefThumbDpi@"))), 3, out.problems);
    d.thumbName =
        popupDefault(index, "DefFormThumbName",
                     GalrList::RetFormNomInd(KeyValue(index, QStringLiteral("DefFormThumbName"))), 4, out.problems);
  } else {
    out.problems.append(QStringLiteral("index.html"));
    // The mark in the head is what usable() tests; the other pieces are emptied so that joining
    // them gives just "#".
    t.TxtGdeb = QLatin1String(kFailed);
    t.TxtLdeb.clear();
    t.TxtLign.clear();
    t.TxtLfin.clear();
    t.TxtGfin.clear();
  }
  const QString page = t.TxtPage;
  // A page of only the missing mark would read as no page template while
  // its defaults were set and nothing reported: it is none.
  if (!page.isEmpty() && page != QLatin1String(kFailed)) {
    d.hasPage = true;
    d.pictW = numberDefault(page, "DefPictWidth", 4, out.problems);
    d.pictH = numberDefault(page, "DefPictHeight", 5, out.problems);
    d.pictDpi = popupDefault(page, "DefPictDpi@", GalrList::RetDpiInd(KeyValue(page, QStringLiteral("DefPictDpi@"))), 3,
                             out.problems);
    d.pictName =
        popupDefault(page, "DefFormPictName",
                     GalrList::RetFormNomInd(KeyValue(page, QStringLiteral("DefFormPictName"))), 4, out.problems);
    d.fichName =
        popupDefault(page, "DefFormFichName",
                     GalrList::RetFormNomInd(KeyValue(page, QStringLiteral("DefFormFichName"))), 4, out.problems);
  } else {
    out.problems.append(QStringLiteral("media.html"));
    t.TxtPage = QLatin1String(kFailed);
  }
}
} // namespace

QString BuiltInType(int row) {
  switch (row) {
  case 0:
    return QLatin1String(kGridG);
  case 1:
    return QLatin1String(kListV);
  case 2:
    return QLatin1String(kListH);
  default:
    return QString();
  }
}

QString BuiltInRow(int row) {
  const QString type = BuiltInType(row);
  return type.isEmpty() ? QString() : QStringLiteral(":Gallery Template ") + type + QLatin1Char(':');
}

// Kinds come in pairs sharing one range. The limits are 64-bit so that the value is clamped before
// it is narrowed: 4294967297 as a grid row count gives 999, not the 1 a plain cast would leave.
int32_t ClampParam(int64_t value, int kind) {
  int64_t lo, hi;
  switch (kind) {
  case 0:
  case 1:
    lo = 1, hi = 999;
    break;
  case 2:
  case 3:
    lo = 10, hi = 1000;
    break;
  case 4:
  case 5:
    lo = 10, hi = 4000;
    break;
  default:
    lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    break;
  }
  return static_cast<int32_t>(std::clamp(value, lo, hi));
}

int64_t LeadingNumber(const QString &text, bool *fits16) {
  // Sign, digits, an optional fraction and exponent, as a number field reads.
  // The value is worked out on the decimal digits themselves, never in
  // floating point, so that no text (a huge exponent on zero, thousands of
  // digits) can give an infinity or a NaN.
  auto digit = [&text](qsizetype at) {
    // Accepts ASCII digits only and answers false past the end, so the loops below need no bounds
    // check of their own.
    return at < text.size() && text[at].unicode() >= '0' && text[at].unicode() <= '9';
  };
  qsizetype i = 0;
  const qsizetype n = text.size();
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
    negative = text[i++] == QLatin1Char('-');
  // Together these two stand for 0.digits times ten to the power whole: "12.7" is kept as "127"
  // with whole 2. The decimal point and the exponent then only move whole.
  QString digits;    // the significant digits, leading zeros dropped
  int64_t whole = 0; // how many of them stand before the decimal point
  bool any = false;
  for (; digit(i); ++i) {
    any = true;
    if (digits.isEmpty() && text[i] == QLatin1Char('0'))
      continue;
    if (digits.size() < 40) // more digits never change a 64-bit whole part
      digits += text[i];
    ++whole;
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    for (; digit(i); ++i) {
      any = true;
      if (digits.isEmpty() && text[i] == QLatin1Char('0')) {
        // A zero right after the point, before any significant digit, lowers the scale instead of
        // being stored. "0.05" ends as "5" with whole -1, which is below 1 and gives 0.
        --whole;
        continue;
      }
      if (digits.size() < 40)
        digits += text[i];
    }
  }
  if (any && i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    // Works on a separate index because the "e" may not start an exponent: in "12em" no digit
    // follows, whole stays as it was and the result is 12.
    qsizetype j = i + 1;
    bool expNeg = false;
    if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
      expNeg = text[j++] == QLatin1Char('-');
    // The exponent is capped at every digit, so a long run of digits cannot overflow e; one
    // million is already far beyond what 64 bits hold.
    int64_t e = 0;
    const qsizetype expFrom = j;
    for (; digit(j); ++j)
      e = std::min<int64_t>(e * 10 + (text[j].unicode() - '0'), 1000000);
    if (j > expFrom)
      whole += expNeg ? -e : e;
  }
  int64_t out = 0;
  if (!digits.isEmpty() && whole > 0) {
    // The first stored digit is not zero, so 20 or more places mean at least 10 to the 19th, above
    // the 64-bit limit of about 9.22 times 10 to the 18th.
    if (whole > 19) {
      out = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    } else {
      // At most 19 digits: the magnitude fits in an unsigned 64-bit number.
      uint64_t m = 0;
      // Places beyond the stored digits count as zeros: "5e3" has one digit and whole 4, giving
      // 5000. Digits past whole are the fraction and are dropped, which rounds toward zero.
      for (int64_t d = 0; d < whole; ++d)
        m = m * 10 + (d < digits.size() ? static_cast<uint64_t>(digits[d].unicode() - '0') : 0);
      constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
      // The lowest 64-bit number has a magnitude of kMax + 1, which cannot be negated from a
      // positive signed value. It takes the saturating branch, which gives exactly that number.
      if (negative)
        out = m > kMax ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(m);
      else
        out = m > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(m);
    }
  }
  // Tested on the whole part after the fraction is dropped, so "32767.9" still fits.
  if (fits16)
    *fits16 = out >= std::numeric_limits<int16_t>::min() && out <= std::numeric_limits<int16_t>::max();
  return out;
}

// ---------------------------------------------------------------- built-in --

BuiltInLayouts::BuiltInLayouts(QString folder) : folder_(std::move(folder)) {
  if (folder_.isEmpty())
    folder_ = platform::resourcesDir();
}

QString BuiltInLayouts::text(const QString &fileName) {
  auto it = texts_.constFind(fileName);
  if (it != texts_.constEnd())
    return *it;
  // Recorded before the read: a failed read is not tried again.
  texts_.insert(fileName, QString());
  // Counts attempts, so a read that fails is counted too.
  ++reads_;
  QString t;
  if (const std::optional<QByteArray> bytes = Fncts::ReadAtMost(QDir(folder_).filePath(fileName), kMaxTemplateBytes))
    t = Fncts::NettoiBadEncod(*bytes);
  texts_.insert(fileName, t);
  return t;
}

QImage BuiltInLayouts::picture(const QString &fileName) {
  auto it = pictures_.constFind(fileName);
  // A null picture in the cache does not count as a hit: a file that failed to load is tried again
  // on the next request, unlike a text.
  if (it != pictures_.constEnd() && !it->isNull())
    return *it;
  ++reads_;
  QImage img(QDir(folder_).filePath(fileName));
  if (!img.isNull()) {
    // Replaces whatever density the file carried; the pixels stay as they are.
    img.setDotsPerMeterX(kDpi144);
    img.setDotsPerMeterY(kDpi144);
  }
  pictures_.insert(fileName, img);
  return img;
}

// A row outside 0 to 2 returns the failed theme with status Loaded and no problem entry, so a
// caller has to look at usable() as well as at the status.
LoadOutcome LoadBuiltIn(BuiltInLayouts &res, int row) {
  static const char *const kIndex[] = {"IndexG.html", "IndexV.html", "IndexH.html"};
  static const char *const kMedia[] = {"MediaG.html", "MediaV.html", "MediaH.html"};
  LoadOutcome out;
  if (row < 0 || row > 2) {
    out.theme = Theme::failed();
    return out;
  }
  Theme &t = out.theme;
  t.TxtGtypGal = BuiltInType(row);
  const QString index = res.text(QLatin1String(kIndex[row]));
  // The type is read before the line ends change, as the file holds it.
  if (KeyValue(index, QStringLiteral("GalType")).compare(t.TxtGtypGal, Qt::CaseInsensitive) != 0)
    out.internalErrors.append(QStringLiteral("PopMenuTheme.SelectionChanged, The default gallery '") + t.TxtGtypGal +
                              QStringLiteral("' type is wrong."));
  t.TxtPage = res.text(QLatin1String(kMedia[row]));
  if (row == 0) {
    t.GImgGal = res.picture(QStringLiteral("ImgGal.png"));
  } else if (row == 1) {
    t.GImgFin = res.picture(QStringLiteral("ImgDwn.png"));
    t.GImgDeb = res.picture(QStringLiteral("ImgUpw.png"));
  } else {
    t.GImgFin = res.picture(QStringLiteral("ImgRht.png"));
    t.GImgDeb = res.picture(QStringLiteral("ImgLft.png"));
  }
  t.TxtCss = res.text(QStringLiteral("styl_gal.css"));
  t.GImgPrv = res.picture(QStringLiteral("ImgPrv.png"));
  t.GImgNxt = res.picture(QStringLiteral("ImgNxt.png"));
  t.GImgZum = res.picture(QStringLiteral("ImgZum.png"));
  t.GImgHom = res.picture(QStringLiteral("ImgHom.png"));
  t.GImgMdw = res.picture(QStringLiteral("ImgMdw.png"));
  // Comes last because it reads the type and the page text set above, and converts the line ends
  // of the page and the style sheet in place.
  prepare(out, index);
  return out;
}

// ---------------------------------------------------------------- models --

QString LireTxt(const QString &file) {
  // The list files' reader, with the template limits: no folder, no link,
  // nothing larger than a template may be.
  const QFileInfo fi(file);
  // The size is checked before anything is read, so an oversized file costs no memory. A refused
  // file gives the same empty text as an absent one, and prepare then reports the template.
  if (!fi.isFile() || Fncts::IsAlias_f(file) || fi.size() > kMaxTemplateBytes)
    return QString();
  return GalrList::LireTxt(file);
}

QImage LireImg(const QString &file) {
  const QFileInfo fi(file);
  if (!fi.exists() || !fi.isFile() || Fncts::IsAlias_f(file))
    return QImage();
  return Fncts::ReadPictureWithin(file, Fncts::PictureByteLimit());
}

LoadOutcome LoadModel(const QString &modelsFolder, const QString &name) {
  LoadOutcome out;
  const QFileInfo models(modelsFolder);
  // The two folder checks are the early exits of a model load: they set a status and leave
  // problems empty. Later failures keep the status Loaded and are told through problems.
  if (modelsFolder.isEmpty() || !models.isDir()) {
    out.status = LoadStatus::ModelsFolderMissing;
    out.theme = Theme::failed();
    return out;
  }
  const QString folder = ModelFolderOf(modelsFolder, name);
  if (folder.isEmpty() || !ItemExists(folder) || !QFileInfo(folder).isDir()) {
    out.status = LoadStatus::ModelFolderMissing;
    out.theme = Theme::failed();
    return out;
  }
  const QDir dir(folder);
  Theme &t = out.theme;
  const QString index = LireTxt(dir.filePath(QStringLiteral("index.html")));
  t.TxtPage = LireTxt(dir.filePath(QStringLiteral("media.html")));
  t.TxtCss = LireTxt(dir.filePath(QStringLiteral("styl_gal.css")));
  const QString type = KeyValue(index, QStringLiteral("GalType"));
  t.TxtGtypGal = type;
  bool known = false;
  for (const char *k : {kGridG, kListV, kListH})
    if (type.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) {
      // Stores the exact spelling of the constant, so "gridg" in a template becomes "GridG". The
      // picture choice below compares with letter case and relies on this.
      t.TxtGtypGal = QLatin1String(k);
      known = true;
    }
  if (!known) {
    // An empty or absent index.html has no type either, so it yields two entries: this one with no
    // value, then "index.html" from prepare.
    out.problems.append(key("GalType") + type);
    t.TxtGtypGal = QLatin1String(kFailed);
  }
  auto img = [&dir](const char *file) { return LireImg(dir.filePath(QLatin1String(file))); };
  t.GImgPrv = img("ImgPrv.png");
  // Read for every type here, whereas LoadBuiltIn takes it for the grid layout alone.
  t.GImgGal = img("ImgGal.png");
  t.GImgNxt = img("ImgNxt.png");
  if (t.TxtGtypGal == QLatin1String(kListV)) {
    t.GImgFin = img("ImgDwn.png");
    t.GImgDeb = img("ImgUpw.png");
  } else if (t.TxtGtypGal == QLatin1String(kListH)) {
    t.GImgFin = img("ImgRht.png");
    t.GImgDeb = img("ImgLft.png");
  }
  t.GImgZum = img("ImgZum.png");
  t.GImgHom = img("ImgHom.png");
  t.GImgMdw = img("ImgMdw.png");
  prepare(out, index);
  return out;
}

} // namespace GalrModels
