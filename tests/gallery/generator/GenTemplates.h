/*
 * Builds a gallery theme in memory, so that a run can be tested without theme files on disk. The
 * index template is put together around the given type and cut into five pieces; the picture page,
 * the stylesheet and the navigation images are then filled in directly. Tests compare literal
 * fragments of this markup with the pages written from it, so a change of class, spacing or
 * placeholder here also changes what they must look for.
 */
#pragma once

#include "gallery/generator/RunSnapshot.h"
#include "gallery/models/Theme.h"

#include <QString>

// Minimal templates of the three layouts for the run's tests, written in
// the XML form of HTML so that the tests can read the pages with
// QXmlStreamReader, and cut into their sections by the theme loader's cut.
namespace genfix {

inline GalrModels::Theme theme(const QString &type) {
  GalrModels::Theme s;
  s.TxtGtypGal = type;
  // The match is exact and respects case: "gridg" would get the lists' footer, which adds a
  // picture link after the column count.
  const bool grid = type == QLatin1String("GridG");
  const QString index =
      QStringLiteral("<!DOCTYPE html>\n"
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"fr\">\n"
                     "<head>\n"
                     "<meta charset=\"{Vlmr-Kit:HTMLCharset}\" />\n"
                     "<title>{Vlmr-Kit:TitleGal}</title>\n"
                     "<link rel=\"stylesheet\" href=\"anx/styl_gal.css\" />\n"
                     "</head>\n"
                     "<body>\n"
                     "<!-- {Vlmr-Kit:GalType}=") +
      type +
      QStringLiteral(
          " -->\n"
          "<!-- {Vlmr-Kit:ListAadd}=0120 -->\n"
          "<h1>{Vlmr-Kit:TitleGal}</h1>\n"
          "<p class=\"nav\">{Vlmr-Kit:GrpPages}</p>\n"
          "<p class=\"made\">{Vlmr-Kit:GalCreated} / {Vlmr-Kit:ListAsize}</p>\n"
          "<table>\n"
          "<!-- {Vlmr-Kit:RowBegin} -->\n"
          "<tr>\n"
          "<!-- {Vlmr-Kit:ColumnBegin} -->\n"
          "<td style=\"width:{Vlmr-Kit:CdrThumbW}px;height:{Vlmr-Kit:CdrThumbH}px\"><a href=\"{Vlmr-Kit:PictPage}\">"
          "<img src=\"{Vlmr-Kit:ThumbnailWH}\" /></a><br />{Vlmr-Kit:PictName} "
          "{Vlmr-Kit:Running}/{Vlmr-Kit:Total}</td>\n"
          "<!-- {Vlmr-Kit:ColumnEnd} -->\n"
          "</tr>\n"
          "<!-- {Vlmr-Kit:RowEnd} -->\n"
          "</table>\n") +
      (grid ? QStringLiteral("<p class=\"cols\">{Vlmr-Kit:NbColumns}</p>\n")
            : QStringLiteral("<p class=\"cols\">{Vlmr-Kit:NbColumns} <a href=\"{Vlmr-Kit:PictPage}\">1</a></p>\n")) +
      QStringLiteral("</body>\n</html>\n");
  // The pieces come from one cut of the complete text, so the footer chosen above must already be
  // in it.
  const GalrModels::IndexPieces cut = GalrModels::CreerTxtG(index);
  s.TxtGdeb = cut.TxtGdeb;
  s.TxtLdeb = cut.TxtLdeb;
  s.TxtLign = cut.TxtLign;
  s.TxtLfin = cut.TxtLfin;
  s.TxtGfin = cut.TxtGfin;
  // Picture pages are written one folder below the index, hence "../anx" here against "anx" in the
  // index.
  s.TxtPage = QStringLiteral(
      "<!DOCTYPE html>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"fr\">\n"
      "<head>\n"
      "<meta charset=\"{Vlmr-Kit:HTMLCharset}\" />\n"
      "<title>{Vlmr-Kit:TitleGal}</title>\n"
      "<link rel=\"stylesheet\" href=\"../anx/styl_gal.css\" />\n"
      "</head>\n"
      "<body>\n"
      "<p><a href=\"{Vlmr-Kit:GoPrevious}\">&lt;</a> <a href=\"{Vlmr-Kit:GoIndex}\">^</a> "
      "<a href=\"{Vlmr-Kit:GoNext}\">&gt;</a> {Vlmr-Kit:Running}/{Vlmr-Kit:Total} {Vlmr-Kit:GalCreated}</p>\n"
      "<p><a href=\"{Vlmr-Kit:PictOrg}\"><img src=\"{Vlmr-Kit:PictureWH}\" /></a></p>\n"
      "<p class=\"name\">{Vlmr-Kit:PictName}</p>\n"
      "<p class=\"info\">{Vlmr-Kit:PictDate} {Vlmr-Kit:PictExt} {Vlmr-Kit:OriginalWidthHeight}</p>\n"
      "</body>\n</html>\n");
  s.TxtCss = QStringLiteral("body { background: #222; color: #eee; }\n");
  QImage nav(16, 16, QImage::Format_ARGB32);
  // A QImage made from a size has uninitialised pixels, so the fill is what makes the content the
  // same on each run.
  nav.fill(Qt::transparent);
  // Looping over pointers writes into the theme's own fields; a list of values would only change
  // copies.
  for (QImage *n : {&s.GImgPrv, &s.GImgGal, &s.GImgNxt, &s.GImgFin, &s.GImgDeb, &s.GImgZum, &s.GImgHom, &s.GImgMdw})
    *n = nav;
  return s;
}

} // namespace genfix
