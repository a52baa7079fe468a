#pragma once

// The loaded theme of the gallery: what the theme pop-up loads and what the
// generator and the model writer read. Plain data and pure functions only:
// no widget, safe to read from the generation thread while the user
// interface leaves the theme alone (it does during a run).

#include <QImage>
#include <QString>

#include <cstdint>

namespace GalrModels {

// "{Vlmr-Kit:" + name + "}": how every marker of a template is written.
QString Marker(const QString &name);

// The text between a start marker and an end marker (letter case ignored
// in every search; positions in characters). An empty start begins at 0; a
// start that is absent gives "". An empty end gives the rest of the text.
//   mode 0: up to the end marker (excluded); "" when it is absent;
//   mode 1: up to the line feed before the end marker's line; "" when absent;
//   mode 2: through the end of the end marker's line (its line feed
//           excluded); "" when absent;
//   mode 3: the rest of the line, cut at the first end marker.
// Another mode gives "" and, when `badMode` is given, sets it (the caller
// shows the internal message). Touches no shared state: any thread.
QString RetTxtEntre(const QString &text, const QString &start, const QString &end, int8_t mode,
                    bool *badMode = nullptr);

// The value of a key line "{Vlmr-Kit:" + key + "}=" value: up to the first
// space or line feed; "" when the line is absent. Any thread.
QString KeyValue(const QString &text, const QString &key);

// The layout types of the three built-in layouts, and the mark of a theme
// that failed to load.
inline const char *const kGridG = "GridG";
inline const char *const kListV = "ListV";
inline const char *const kListH = "ListH";
inline const char *const kFailed = "#";

// The index template cut at its four section markers. Joined in the order
// of the fields, the five pieces give back exactly the text that was cut.
struct IndexPieces {
  QString TxtGdeb; // head: through the end of the RowBegin line (its line feed excluded)
  QString TxtLdeb; // row start: from that line feed through the end of the ColumnBegin line
  QString TxtLign; // cell: from that line feed up to the line feed before the ColumnEnd line
  QString TxtLfin; // row end: from that line feed up to the line feed before the RowEnd line
  QString TxtGfin; // foot: from that line feed to the end
  QString joined() const { return TxtGdeb + TxtLdeb + TxtLign + TxtLfin + TxtGfin; }
};

// Cuts an index template (line feeds as line ends). A missing marker is no
// error: the piece it would end is empty and the next piece takes the rest.
IndexPieces CreerTxtG(const QString &indexTemplate);

// One loaded theme. Texts have line feeds as line ends. A null QImage is a
// navigation picture the theme does not have (nothing is written for it).
struct Theme {
  // "GridG", "ListV" or "ListH"; "#" when the theme cannot be used.
  QString TxtGtypGal;
  // The index template's pieces; TxtGdeb is "#" (the others empty) when the
  // theme has no index template.
  QString TxtGdeb, TxtLdeb, TxtLign, TxtLfin, TxtGfin;
  // The picture-page template; "#" when the theme has none.
  QString TxtPage;
  // The style sheet; may be empty (then no style sheet is written).
  QString TxtCss;
  // Navigation pictures, written as ImgPrv.png, ImgGal.png ("GridG"),
  // ImgNxt.png, ImgDwn.png/ImgRht.png (GImgFin, "ListV"/"ListH"),
  // ImgUpw.png/ImgLft.png (GImgDeb, "ListV"/"ListH"), ImgZum.png,
  // ImgHom.png, ImgMdw.png.
  QImage GImgPrv, GImgGal, GImgNxt, GImgFin, GImgDeb, GImgZum, GImgHom, GImgMdw;

  // The index template as it was loaded (the five pieces joined).
  QString indexTemplate() const { return TxtGdeb + TxtLdeb + TxtLign + TxtLfin + TxtGfin; }
  // The generator refuses to run when this is false: the type, the head
  // or the page template is "#".
  bool usable() const;
  // A theme that failed to load: type, head and page "#", the rest empty.
  static Theme failed();
};

} // namespace GalrModels
