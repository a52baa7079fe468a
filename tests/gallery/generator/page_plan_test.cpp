/*
 * Checks how a number of pictures is divided into index pages, and how a theme's type text selects
 * the layout. The plan is a plain computation, so the cases need neither files nor a platform
 * fake. Page ranges count from 1 and include both ends.
 */
#include "gallery/generator/PagePlan.h"

#include <gtest/gtest.h>

namespace {

using gen::IndexLayout;
using gen::PageRange;

// The rows and cols are those asked for; pageRows and pageCols are those the plan must give. They
// differ for the lists: 7 pictures in ListV at 3 x 4 become 7 x 1.
struct PlanCase {
  int pictures;
  IndexLayout layout;
  int rows, cols;
  int64_t pageRows, pageCols;
  std::vector<PageRange> pages;
  QStringList labels;
};

TEST(GenPagePlan, PicturesSpreadOverPagesByLayout) {
  const PlanCase rows[] = {
      {1, IndexLayout::Grid, 3, 4, 3, 4, {{1, 1}}, {"1"}},
      {12, IndexLayout::Grid, 3, 4, 3, 4, {{1, 12}}, {"1-12"}},
      {13, IndexLayout::Grid, 3, 4, 3, 4, {{1, 12}, {13, 13}}, {"1-12", "13"}},
      {24, IndexLayout::Grid, 3, 4, 3, 4, {{1, 12}, {13, 24}}, {"1-12", "13-24"}},
      {26, IndexLayout::Grid, 3, 4, 3, 4, {{1, 12}, {13, 24}, {25, 26}}, {"1-12", "13-24", "25-26"}},
      {7, IndexLayout::Grid, 2, 3, 2, 3, {{1, 6}, {7, 7}}, {"1-6", "7"}},
      // One picture a page: the pages before the last keep the "first-last" form.
      {3, IndexLayout::Grid, 1, 1, 1, 1, {{1, 1}, {2, 2}, {3, 3}}, {"1-1", "2-2", "3"}},
      {2000, IndexLayout::Grid, 999, 999, 999, 999, {{1, 2000}}, {"1-2000"}},
      // The lists hold every picture on one page, without labels.
      {7, IndexLayout::ListV, 3, 4, 7, 1, {{1, 7}}, {}},
      {7, IndexLayout::ListH, 3, 4, 1, 7, {{1, 7}}, {}},
      {1, IndexLayout::ListH, 3, 4, 1, 1, {{1, 1}}, {}},
  };
  for (const PlanCase &c : rows) {
    const gen::PagePlan plan = gen::PlanPages(c.pictures, c.layout, c.rows, c.cols);
    // Goes with each check, as the loop would otherwise not tell which case failed.
    const std::string at = std::to_string(c.pictures) + " pictures, layout " + std::to_string(int(c.layout)) + ", " +
                           std::to_string(c.rows) + "x" + std::to_string(c.cols);
    EXPECT_EQ(plan.layout, c.layout) << at;
    EXPECT_EQ(plan.rows, c.pageRows) << at;
    EXPECT_EQ(plan.cols, c.pageCols) << at;
    // This is the capacity of a full page, not the pictures on it: 999 x 999 gives 998001 even
    // with 2000 pictures.
    EXPECT_EQ(plan.per, c.pageRows * c.pageCols) << at;
    EXPECT_EQ(plan.pages, c.pages) << at;
    EXPECT_EQ(plan.labels, c.labels) << at;
  }
}

// A text that names no known layout falls back to ListH.
TEST(GenPagePlan, LayoutNamesIgnoreLetterCase) {
  EXPECT_EQ(gen::LayoutOf(QStringLiteral("GridG")), IndexLayout::Grid);
  EXPECT_EQ(gen::LayoutOf(QStringLiteral("gridg")), IndexLayout::Grid);
  EXPECT_EQ(gen::LayoutOf(QStringLiteral("LISTV")), IndexLayout::ListV);
  EXPECT_EQ(gen::LayoutOf(QStringLiteral("ListH")), IndexLayout::ListH);
  EXPECT_EQ(gen::LayoutOf(QStringLiteral("Other")), IndexLayout::ListH);
}

} // namespace
