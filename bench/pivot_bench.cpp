// Flips and turns of a 24-megapixel picture (6000 x 4000), each timed side
// by side with Qt's own single-threaded transform in the same iterations, so
// a busy machine weighs on both alike.
//
// BM_Turn and BM_Flip time Fncts::PivotImg / Fncts::FlipImg alone.
// BM_WholePath times what the user waits for after a click on the editor's
// rotate-right button: the worker, the hand-over to the user-interface
// thread, the poller's end step (the shown picture rebuilt) and the repaint
// of the window; the argument is the editor's zoom in percent (100, the zoom
// a picture opens at, and 20, a whole reduced picture).
//
// Every benchmark reports its own time, qt_ms (Qt's transform of the same
// picture in the same iterations) and x_qt, the ratio of the two.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/AppLifetime.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kW = 6000, kH = 4000;

QImage makePicture(QImage::Format format) {
  QImage p(kW, kH, format);
  for (int y = 0; y < p.height(); ++y) {
    auto *row = reinterpret_cast<quint32 *>(p.scanLine(y));
    for (int x = 0; x < p.width(); ++x)
      row[x] = 0xFF000000u | static_cast<quint32>((x * 31) ^ (y * 17));
  }
  return p;
}

const QImage &picture() {
  static const QImage img = makePicture(QImage::Format_ARGB32);
  return img;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Our time and Qt's over the run, reported as counters.
struct SideBySide {
  double ours = 0, qt = 0;
  void report(benchmark::State &state) const {
    state.counters["qt_ms"] = benchmark::Counter(qt * 1000, benchmark::Counter::kAvgIterations);
    state.counters["x_qt"] = qt > 0 ? ours / qt : 0;
  }
};

// Times one of ours, then Qt's, on the same picture; both results are
// released outside the clock.
template <typename Ours, typename Qt> void pair(benchmark::State &state, SideBySide &s, Ours &&ours, Qt &&qt) {
  auto t0 = std::chrono::steady_clock::now();
  QImage a = ours();
  const double dOurs = secondsSince(t0);
  t0 = std::chrono::steady_clock::now();
  QImage b = qt();
  const double dQt = secondsSince(t0);
  benchmark::DoNotOptimize(a.constBits());
  benchmark::DoNotOptimize(b.constBits());
  if (a.isNull() || a.size() != b.size())
    state.SkipWithError("no picture");
  s.ours += dOurs;
  s.qt += dQt;
  state.SetIterationTime(dOurs);
}

// Arg: the mode of PivotImg (1 clockwise, 2 half turn, 3 counter-clockwise).
void BM_Turn(benchmark::State &state) {
  const auto mode = int8_t(state.range(0));
  const QTransform t = QTransform().rotate(mode == 1 ? 90 : mode == 2 ? 180 : -90);
  SideBySide s;
  for (auto _ : state)
    pair(
        state, s, [&] { return Fncts::PivotImg(picture(), mode, true); }, [&] { return picture().transformed(t); });
  s.report(state);
}
BENCHMARK(BM_Turn)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Arg: 1 upside down (about the horizontal axis), 0 left to right.
void BM_Flip(benchmark::State &state) {
  const bool horizontalAxis = state.range(0) != 0;
  SideBySide s;
  for (auto _ : state)
    pair(
        state, s, [&] { return Fncts::FlipImg(picture(), horizontalAxis); },
        [&] { return picture().mirrored(!horizontalAxis, horizontalAxis); });
  s.report(state);
}
BENCHMARK(BM_Flip)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The editor holding a decoded photo (32-bit RGB, as a JPEG gives), its
// canvas full-HD, shown as a new user has it.
WinCapt &editorWithPhoto() {
  static bool ready = false;
  WinCapt &c = WinCapt::get();
  if (!ready) {
    QTemporaryDir dir;
    const QString file = dir.filePath("photo.bmp");
    makePicture(QImage::Format_RGB32).save(file);
    c.ActOuvrF(file);
    c.resize(1920 + 40, 1080 + 106);
    c.show();
    QCoreApplication::processEvents();
    ready = true;
  }
  return c;
}

bool rotationEnded() {
  return Fncts::DrapMenu && App::get().ThrPt1().isEmpty();
}

void BM_WholePath(benchmark::State &state) {
  WinCapt &c = editorWithPhoto();
  c.EchAff = state.range(0) / 100.0;
  c.AffEnCours = true;
  c.FaireImgDest(true, true);
  c.CanvImg->repaint();
  SideBySide s;
  for (auto _ : state) {
    const QSize before = c.ImgCapt().size();
    const auto t0 = std::chrono::steady_clock::now();
    c.PushButtRotD_Pressed();
    QElapsedTimer bound;
    bound.start();
    while (!rotationEnded() && bound.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    c.CanvImg->repaint(); // the repaint the rebuild asked for, done now
    const double dOurs = secondsSince(t0);
    QCoreApplication::processEvents(); // nothing left for the next turn
    const auto t1 = std::chrono::steady_clock::now();
    QImage b = c.ImgCapt().transformed(QTransform().rotate(90));
    const double dQt = secondsSince(t1);
    benchmark::DoNotOptimize(b.constBits());
    if (c.ImgCapt().size() != before.transposed() || c.ImgDest.cacheKey() != c.ImgCapt().cacheKey())
      state.SkipWithError("the turn did not end with a picture");
    s.ours += dOurs;
    s.qt += dQt;
    state.SetIterationTime(dOurs);
  }
  s.report(state);
}
BENCHMARK(BM_WholePath)->Arg(100)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::AppLifetime lifetime;
  platform::fakes::FakePlatform fake;
  Fncts::InstallErrorAndBeepHandlers(); // as the program's main
  Shell::Install();
  FileTypes::Initialize();
  (void)MenuBar1::get();
  WinMain &panel = WinMain::getWithoutOpening();
  // The poller, as the panel's opening binds it.
  QObject::connect(panel.TimerAct, &QTimer::timeout, &panel, &WinMain::TimerAct_Action, Qt::UniqueConnection);
  Fncts::DrapMenu = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  lifetime.releaseAll();
  return 0;
}
