/*
 * Works out which pictures go on which index page. Positions are 1-based and both ends of a range
 * are included.
 */
#include "gallery/generator/PagePlan.h"

#include <algorithm>

namespace gen {

IndexLayout LayoutOf(const QString &layoutName) {
  if (layoutName.compare(QStringView(u"GridG"), Qt::CaseInsensitive) == 0)
    return IndexLayout::Grid;
  if (layoutName.compare(QStringView(u"ListV"), Qt::CaseInsensitive) == 0)
    return IndexLayout::ListV;
  return IndexLayout::ListH;
}

PagePlan PlanPages(int pictures, IndexLayout layout, int rows, int cols) {
  PagePlan plan;
  plan.layout = layout;
  // Zero pictures are planned as one, so there is always a last page for the labels to read.
  const int64_t nb = std::max(pictures, 1);
  if (layout == IndexLayout::Grid) {
    plan.rows = std::max(rows, 1);
    plan.cols = std::max(cols, 1);
    plan.per = plan.rows * plan.cols;
  } else if (layout == IndexLayout::ListV) {
    plan.rows = nb, plan.cols = 1, plan.per = nb;
  } else {
    plan.rows = 1, plan.cols = nb, plan.per = nb;
  }
  // Division rounded up: 25 pictures at 3 by 4 give (25 + 11) / 12 = 3 pages, 1 to 12, 13 to 24
  // and 25 to 25, labelled "1-12", "13-24" and "25".
  const int64_t count = (nb + plan.per - 1) / plan.per;
  for (int64_t p = 1; p <= count; ++p)
    plan.pages.push_back({int((p - 1) * plan.per + 1), int(std::min(p * plan.per, nb))});
  if (layout == IndexLayout::Grid) {
    for (int64_t p = 1; p < count; ++p)
      plan.labels << QStringLiteral("%1-%2").arg((p - 1) * plan.per + 1).arg(p * plan.per);
    const PageRange &last = plan.pages.back();
    plan.labels << (last.first == last.last ? QString::number(last.last)
                                            : QStringLiteral("%1-%2").arg(last.first).arg(last.last));
  }
  return plan;
}

} // namespace gen
