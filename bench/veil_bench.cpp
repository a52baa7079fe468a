// A shape dragged over a full-screen 3840 x 2160 veil with a background
// picture, painted offscreen. Each iteration is one drag event: the shape is
// computed, the read-outs written and the changed part of the veil
// repainted at once, as the veil does while the user drags.
//
// Reports median_ms and p90_ms, the median and the 90th percentile of one
// drag event (goal: a p90 under 2 ms, the rectangle's and the oval's).
// A second benchmark repaints the whole veil at each step, for comparison.
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

// A picture with detail everywhere, so that nothing can be skipped.
QString makeBackdrop(const QTemporaryDir &dir) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  QRandomGenerator rng(7);
  for (int y = 0; y < kHeight; ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    for (int x = 0; x < kWidth; ++x)
      line[x] = qRgb((x * 255) / kWidth, (y * 255) / kHeight, int(rng.bounded(256)));
  }
  const QString path = dir.filePath("backdrop.png");
  img.save(path);
  return path;
}

WinTransp &prepareVeil() {
  static QTemporaryDir dir;
  static bool ready = false;
  WinMain::getWithoutOpening().SegButtFront->setChecked(true);
  WinTransp &veil = WinTransp::get();
  if (!ready) {
    veil.AjouImgDeFond(makeBackdrop(dir), false);
    veil.setMinimumSize(kWidth, kHeight);
    veil.resize(kWidth, kHeight);
    veil.show();
    (void)QTest::qWaitForWindowExposed(&veil);
    ready = true;
  }
  veil.TranspWin(60);
  return veil;
}

// The pointer's path: a sweep from the anchor out to the far corner and
// back, in steps of a few pixels, as a hand drags.
QPoint pathPoint(qint64 i) {
  const int steps = 600;
  const qint64 k = i % (2 * steps);
  const double t = double(k < steps ? k : 2 * steps - k) / steps;
  return {int(300 + t * (kWidth - 400)) + int(7 * std::sin(i * 0.3)), int(200 + t * (kHeight - 300))};
}

void report(benchmark::State &state, std::vector<double> &ms) {
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["p90_ms"] = ms.empty() ? 0.0 : ms[ms.size() * 9 / 10];
}

// One drag event an iteration along the path from the anchor, timed (with a
// repaint of the whole veil after it when wholeRepaint), then the report.
void timedDrag(benchmark::State &state, bool wholeRepaint) {
  WinTransp &veil = prepareVeil();
  veil::ShapeEditor &shape = veil.shape();
  shape.Event_MouseDown(300, 200);
  std::vector<double> ms;
  qint64 i = 0;
  for (auto _ : state) {
    const QPoint p = pathPoint(i++);
    const auto start = std::chrono::steady_clock::now();
    shape.Event_MouseDrag(qint16(p.x()), qint16(p.y()));
    if (wholeRepaint)
      veil.repaint();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  shape.Event_MouseUp(300, 200);
  report(state, ms);
}

void BM_VeilDragChangedPartOnly(benchmark::State &state) {
  platform::fakes::FakePlatform fake;          // modifiers: none held
  fake.keys.controlDown = state.range(0) == 1; // 1: an oval
  timedDrag(state, false);
}
BENCHMARK(BM_VeilDragChangedPartOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_VeilDragWholeRepaint(benchmark::State &state) {
  platform::fakes::FakePlatform fake;
  timedDrag(state, true);
}
BENCHMARK(BM_VeilDragWholeRepaint)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
