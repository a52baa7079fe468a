/*
 * Builds all of the gallery's HTML in memory, then writes it. indexStage lays the entries left by
 * the picture pass over the planned index pages, cell by cell, and for each cell also has
 * picturePage make that picture's own page, so the page can link back to the index page that shows
 * it. Both fill the theme's parts through FillMarkers with maps of marker values. The picture pass
 * must have run first, as it sets entries_, cdrW_ and cdrH_.
 */
#include "gallery/generator/PagePlan.h"
#include "gallery/generator/RunState.h"
#include "platform/Services.h"
#include "util/plain/FnctsPlain.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace gen {

void Run::indexStage() {
  const GalrModels::Theme &t = s_.theme;
  // At least one entry is required, which go() ensures by returning early: for zero pictures
  // PlanPages still plans one, and the cell loop would read entries_[0].
  const int nb = int(entries_.size());
  const PagePlan plan = PlanPages(nb, LayoutOf(t.TxtGtypGal), s_.params.rows, s_.params.cols);
  const bool grid = plan.layout == IndexLayout::Grid, listV = plan.layout == IndexLayout::ListV;
  const int64_t rows = plan.rows, cols = plan.cols, per = plan.per;
  const int pagesCount = int(plan.pages.size());
  const QStringList &labels = plan.labels;
  QHash<QString, QString> common;
  common.insert(QStringLiteral("htmlcharset"), QStringLiteral("UTF-8"));
  common.insert(QStringLiteral("titlegal"), HtmlEscape(s_.title));
  const QDateTime now = platform::clock().nowUtc().toLocalTime();
  common.insert(QStringLiteral("galcreated"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  QHash<QString, QString> head = common, foot, rowEnd;
  foot.insert(QStringLiteral("galcreated"), common.value(QStringLiteral("galcreated")));
  rowEnd = foot;
  if (!grid) {
    // The list's size is the frame's width (list down) or height (list across) plus an amount the
    // theme may set. With a frame width of 160 the default gives 160 + 40 = 200, and an accepted
    // "50" gives 210. A text of more than nine characters leaves the default in place, and a
    // larger number is held at 32767.
    int64_t amount = listV ? 40 : 60;
    const QString a = GalrModels::KeyValue(t.TxtGdeb, QStringLiteral("ListAadd"));
    if (Fncts::VerifNbreEnt(a, int16_t(std::min<qsizetype>(a.size() - 1, 32767))) && a.size() <= 9)
      amount = std::min<int64_t>(a.toLongLong(), 32767);
    head.insert(QStringLiteral("listasize"), QString::number((listV ? cdrW_ : cdrH_) + amount));
    foot.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(0));
  }
  const QString rowEndText = FillMarkers(t.TxtLfin, rowEnd);

  // Every page of the gallery is made before any is written, and they are
  // written only once all are made: a stop leaves no page of this run, so
  // no page of it links to one it did not write. The picture pages go
  // first, then the index pages, the first one last, and only when every
  // file of the gallery could be written: "index.html" stands only over a
  // whole gallery.
  using testing::RunStep;
  std::vector<std::pair<QString, QString>> picturePages, indexPages;
  picturePages.reserve(size_t(nb));
  for (int p = 1; p <= pagesCount; ++p) {
    if (stopAt(RunStep::IndexPage, p))
      return;
    const QString pageName = p == 1 ? QStringLiteral("index.html") : QStringLiteral("index%1.html").arg(p);
    QString nav;
    if (grid) {
      // The page being built shows its own label as plain text, the others as links. Page 1 is
      // "index.html", page 2 "index2.html".
      for (int q = 1; q <= pagesCount; ++q) {
        if (q > 1)
          nav += QStringLiteral(" | ");
        if (q == p)
          nav += labels[q - 1];
        else
          nav += QStringLiteral("<a href=\"%1\" target=\"_self\">%2</a>")
                     .arg(q == 1 ? QStringLiteral("index.html") : QStringLiteral("index%1.html").arg(q), labels[q - 1]);
      }
    }
    QString rowsText;
    int64_t w = cols;
    int cdrH = cdrH_, cdrW = cdrW_;
    bool end = false;
    for (int64_t r = 1; r <= rows && !end; ++r) {
      if (stopAt(RunStep::Row, int((p - 1) * per + (r - 1) * cols + 1)))
        return;
      // With a variable frame the height starts again on each row and grows along it, so a cell
      // gets the tallest thumbnail up to and including its own. With a fixed frame it starts from
      // cdrH_, already the maximum over the whole pass, and so stays constant.
      if (s_.variableFrame)
        cdrH = 0;
      rowsText += t.TxtLdeb;
      QString cells;
      for (int64_t c = 1; c <= cols; ++c) {
        // The 1-based position over the whole gallery. With 3 rows of 4 (per = 12), page 2, row 2,
        // column 3 gives 12 + 4 + 3 = 19, held in entries_[18].
        const int64_t n = (p - 1) * per + (r - 1) * cols + c;
        if (stopAt(RunStep::Cell, int(n)))
          return;
        const Entry &e = entries_[n - 1];
        if (s_.variableFrame)
          cdrW = e.thbW;
        cdrH = std::max(cdrH, e.thbH);
        QHash<QString, QString> v;
        v.insert(QStringLiteral("cdrthumbw"), QString::number(cdrW));
        v.insert(QStringLiteral("cdrthumbh"), QString::number(cdrH));
        v.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(int(n - 1)));
        // attrThb begins with the quote that closes the link's attribute, so the theme part
        // supplies the opening one.
        v.insert(QStringLiteral("thumbnailwh"),
                 QStringLiteral("thumbs/") + LinkName(e.base) + QStringLiteral(".jpg") + e.attrThb);
        v.insert(QStringLiteral("pictname"), HtmlEscape(e.nameThb));
        v.insert(QStringLiteral("running"), QString::number(n));
        v.insert(QStringLiteral("total"), QString::number(nb));
        cells += FillMarkers(t.TxtLign, v);
        picturePages.emplace_back(e.base + QStringLiteral(".html"), picturePage(int(n), pageName));
        if (n == nb) {
          // w keeps the column of the last picture, and end also stops the row loop.
          w = c;
          end = true;
          break;
        }
      }
      // A grid's last row is filled up with empty cells unless it is the page's first row. With 4
      // columns and 6 pictures on one page, row 2 ends at w = 2, columns 3 and 4 are filled and w
      // goes back to 4. With 3 pictures there is no filling, and w stays 3, which becomes the
      // page's "nbcolumns".
      if (grid && end && r != 1) {
        const Entry &last = entries_[nb - 1];
        for (int64_t c = w + 1; c <= cols; ++c) {
          if (stopAt(RunStep::EmptyCell, int(c)))
            return;
          QHash<QString, QString> v;
          v.insert(QStringLiteral("cdrthumbw"), QStringLiteral("10"));
          v.insert(QStringLiteral("cdrthumbh"), QStringLiteral("10"));
          v.insert(QStringLiteral("pictpage"), QStringLiteral("pages/") + pageFile(nb - 1));
          // The filler reuses the last picture's thumbnail at size 0 by 0, so it needs no file of
          // its own. The final quote is left for the theme part to close.
          v.insert(QStringLiteral("thumbnailwh"), QStringLiteral("thumbs/") + LinkName(last.base) +
                                                      QStringLiteral(".jpg\" alt=\"?\" width=\"0\" height=\"0"));
          v.insert(QStringLiteral("pictname"), QString());
          v.insert(QStringLiteral("running"), QStringLiteral("?"));
          v.insert(QStringLiteral("total"), HtmlEscape(QStringLiteral("?  (to have the good <td> </td> count)")));
          cells += FillMarkers(t.TxtLign, v);
        }
        w = cols;
      }
      rowsText += cells;
      rowsText += rowEndText;
    }
    QHash<QString, QString> h = head;
    h.insert(QStringLiteral("grppages"), nav);
    QHash<QString, QString> f = foot;
    f.insert(QStringLiteral("nbcolumns"), QString::number(w));
    r_.topNames << pageName;
    indexPages.emplace_back(pageName, FillMarkers(t.TxtGdeb, h) + rowsText + FillMarkers(t.TxtGfin, f));
  }
  // The last stop point: once the writing begins, the gallery is written whole.
  if (stopAt(RunStep::Pages, 0))
    return;
  // The loop goes on after a failure, so each page that cannot be written is reported, not just
  // the first.
  for (const auto &[name, page] : picturePages)
    if (!text(page, pages_, name))
      writeFailure(name);
  if (writeFailed_)
    return;
  for (auto page = indexPages.rbegin(); page != indexPages.rend(); ++page)
    if (!text(page->second, s_.dest, page->first)) {
      writeFailure(page->first);
      // Returning here keeps the pages still to come, "index.html" last among them, from being
      // written after a failure.
      return;
    }
}

// Makes the page of the picture at 1-based position n. Its links are relative to "pages", hence
// the "../" before the index page and the other folders.
QString Run::picturePage(int n, const QString &indexName) const {
  const int nb = int(entries_.size());
  const Entry &e = entries_[n - 1];
  QHash<QString, QString> v;
  v.insert(QStringLiteral("htmlcharset"), QStringLiteral("UTF-8"));
  v.insert(QStringLiteral("titlegal"), HtmlEscape(s_.title));
  // pageFile takes a 0-based index, and both links wrap round. With 5 pictures, the first has (1 +
  // 5 - 2) % 5 = 4, the last picture, as its previous one, and the fifth has 5 % 5 = 0 as its
  // next.
  v.insert(QStringLiteral("goprevious"), pageFile((n + nb - 2) % nb));
  v.insert(QStringLiteral("goindex"), QStringLiteral("../") + indexName);
  v.insert(QStringLiteral("gonext"), pageFile(n % nb));
  v.insert(QStringLiteral("running"), QString::number(n));
  v.insert(QStringLiteral("total"), QString::number(nb));
  v.insert(QStringLiteral("picturewh"),
           QStringLiteral("../picts/") + LinkName(e.base) + QStringLiteral(".jpg") + e.attrPct);
  v.insert(QStringLiteral("pictname"), HtmlEscape(e.namePct));
  v.insert(QStringLiteral("pictdate"), HtmlEscape(e.date));
  v.insert(QStringLiteral("pictext"), HtmlEscape(e.ext));
  v.insert(QStringLiteral("originalwidthheight"), e.sizeOrg);
  // Without copied originals the link leads to the gallery's own picture, so it still has a
  // target.
  v.insert(QStringLiteral("pictorg"), s_.copyOrgs
                                          ? QStringLiteral("../orgs/") + LinkName(e.copyName)
                                          : QStringLiteral("../picts/") + LinkName(e.base) + QStringLiteral(".jpg"));
  return FillMarkers(s_.theme.TxtPage, v);
}

} // namespace gen
