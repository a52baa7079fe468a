// Flips and turns of a 24-megapixel picture (6000 x 4000), against Qt's
// own transforms in the same run.
#include "util/Fncts.h"

#include <QImage>
#include <QTransform>
#include <benchmark/benchmark.h>

namespace {

const QImage &picture() {
  static const QImage img = [] {
    QImage p(6000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < p.height(); ++y) {
      auto *row = reinterpret_cast<quint32 *>(p.scanLine(y));
      for (int x = 0; x < p.width(); ++x)
        row[x] = 0xFF000000u | static_cast<quint32>((x * 31) ^ (y * 17));
    }
    return p;
  }();
  return img;
}

void BM_PivotQuarter(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Fncts::PivotImg(picture(), 1, true));
}
void BM_QtRotate90(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(picture().transformed(QTransform().rotate(90)));
}
void BM_PivotHalf(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Fncts::PivotImg(picture(), 2, true));
}
void BM_QtRotate180(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(picture().transformed(QTransform().rotate(180)));
}
void BM_FlipUpsideDown(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Fncts::FlipImg(picture(), true));
}
void BM_QtMirrorVertical(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(picture().mirrored(false, true));
}
void BM_FlipLeftRight(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Fncts::FlipImg(picture(), false));
}
void BM_QtMirrorHorizontal(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(picture().mirrored(true, false));
}

} // namespace

BENCHMARK(BM_PivotQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtRotate90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PivotHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtRotate180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipUpsideDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMirrorVertical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipLeftRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMirrorHorizontal)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
