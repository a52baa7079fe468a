#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The plan of a gallery's index pages: how many pages, the pictures each
// shows and the grid's page labels. Plain code; any thread.
namespace gen {

// The index forms of the layouts: a grid of rows and columns over several
// pages, or one page listing every picture down (ListV) or across (ListH).
enum class IndexLayout { Grid, ListV, ListH };

// The form of a theme's layout name ("GridG", "ListV", letter case
// ignored); any other name lists across.
IndexLayout LayoutOf(const QString &layoutName);

struct PageRange {
  int first = 0, last = 0; // 1-based positions of the page's first and last picture
  bool operator==(const PageRange &) const = default;
};

struct PagePlan {
  IndexLayout layout = IndexLayout::Grid;
  int64_t rows = 0, cols = 0, per = 0; // a page's rows, columns and pictures
  std::vector<PageRange> pages;        // one per index page, in order
  // The grid's navigation labels, one per page: "first-last" ("11-20"),
  // the last page's a single number when it holds one picture; empty for
  // the lists.
  QStringList labels;
};

// The pages for `pictures` pictures (at least one). The grid takes `rows`
// by `cols` pictures a page (each at least 1); a list puts them all on one.
PagePlan PlanPages(int pictures, IndexLayout layout, int rows, int cols);

} // namespace gen
