// The gallery's picture list: adding a folder tree of 50 000 files among
// which 999 are pictures (one walk, the duplicate test by a hash of the
// purged names), and re-sorting and renumbering a list of 999 rows.
#include "gallery/list/PictureList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string gTree; // the folder tree of 50 000 files
std::string gFlat; // a folder of 999 pictures

void makeFile(const QString &path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly))
    f.write("x");
}

// 50 000 files in 100 folders of 10 sub-folders; one file in 50 is a
// picture, 999 in all.
void makeTree(const QString &root) {
  int made = 0, pictures = 0;
  for (int a = 0; a < 100; ++a) {
    for (int b = 0; b < 10; ++b) {
      const QString folder = QStringLiteral("%1/d%2/s%3").arg(root).arg(a).arg(b);
      QDir().mkpath(folder);
      for (int c = 0; c < 50; ++c, ++made) {
        const bool picture = made % 50 == 7 && pictures < 999;
        pictures += picture;
        makeFile(QStringLiteral("%1/f%2%3").arg(folder).arg(made).arg(picture ? ".jpg" : ".txt"));
      }
    }
  }
}

void BM_AddTreeOf50000Files(benchmark::State &state) {
  const QString root = QString::fromStdString(gTree);
  for (auto _ : state) {
    GalrList::PictureList list;
    GalrList::ContentDoss(list, root);
    if (list.NoElt() != 999)
      state.SkipWithError("the tree did not give 999 pictures");
    benchmark::DoNotOptimize(list.rows().size());
  }
}

void BM_ResortAndRenumber999Rows(benchmark::State &state) {
  GalrList::PictureList base;
  GalrList::ContentDoss(base, QString::fromStdString(gFlat));
  if (base.NoElt() != 999) {
    state.SkipWithError("the folder did not give 999 pictures");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    GalrList::PictureList list = base;
    state.ResumeTiming();
    list.SetSort(1, false); // by name, descending
    list.Sort();
    list.SetSort(0, true); // back to the number order
    list.Sort();
    // One row near the top removed: every number above it renumbered.
    list.RemoveRows([](int row, int) { return row == 1; });
    benchmark::DoNotOptimize(list.rows().size());
  }
}

} // namespace

BENCHMARK(BM_AddTreeOf50000Files)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ResortAndRenumber999Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tree, flat;
  makeTree(tree.path());
  for (int i = 0; i < 999; ++i)
    makeFile(QStringLiteral("%1/picture %2.png").arg(flat.path()).arg(i));
  gTree = tree.path().toStdString();
  gFlat = flat.path().toStdString();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
