// The capture editor's zoom and scroll on a 24-megapixel picture (6000 x
// 4000), painted offscreen on a full-HD canvas. A zoom step is one step of
// the zoom arrows (the shown picture rebuilt and the canvas painted); a
// scroll step moves the picture 10 points with the hand and paints again.
// Levels: 1x, 4x and 30x, and for comparison 5 % and 50 % (the argument is
// the zoom in percent).
//
// Reports, per step, the time (goal: at most 16 ms) and rss_growth_MB, how
// much the resident memory grew over the run beyond the picture and the
// screen it paints into (goal: no more than one screen's worth, 1920 x 1080
// x 4 bytes = 8 MB).
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int kW = 6000, kH = 4000;

double residentMB() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

WinCapt &editorWithPicture() {
  static bool ready = false;
  WinCapt &c = WinCapt::get();
  if (!ready) {
    QImage p(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
      auto *line = reinterpret_cast<QRgb *>(p.scanLine(y));
      for (int x = 0; x < kW; ++x)
        line[x] = qRgb(x * 255 / kW, y * 255 / kH, (x ^ y) & 0xFF);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("photo.bmp");
    p.save(file);
    p = QImage();
    c.ActOuvrF(file);
    c.resize(1920 + 40, 1080 + 106);
    c.show();
    ready = true;
  }
  return c;
}

// The zoom step below a level, to step up from.
double stepBelow(double zoom) {
  const QList<double> &t = WinCapt::TabEch();
  double below = t.first();
  for (double s : t)
    if (s < zoom)
      below = s;
  return below;
}

void BM_ZoomStep(benchmark::State &state) {
  platform::fakes::FakePlatform fake;
  WinCapt &c = editorWithPicture();
  const double zoom = state.range(0) / 100.0, from = stepBelow(zoom);
  QImage screen(c.CanvImg->size(), QImage::Format_RGB32);
  screen.fill(Qt::gray); // the target's own pages count before the run
  const double before = residentMB();
  double peak = before;
  bool up = true;
  for (auto _ : state) {
    c.EchAff = up ? from : zoom;
    c.ChgtEchDpiDim(up ? 1 : 0, 0, 0, false);
    {
      QPainter g(&screen);
      c.CanvImg->paintCanvas(g, screen.rect());
    }
    benchmark::DoNotOptimize(screen.constBits());
    up = !up;
    peak = std::max(peak, residentMB());
  }
  state.counters["rss_growth_MB"] = peak - before;
}
BENCHMARK(BM_ZoomStep)->Arg(5)->Arg(50)->Arg(100)->Arg(400)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ScrollStep(benchmark::State &state) {
  platform::fakes::FakePlatform fake;
  WinCapt &c = editorWithPicture();
  c.EchAff = state.range(0) / 100.0;
  c.AffEnCours = true;
  c.FaireImgDest(true, true);
  QImage screen(c.CanvImg->size(), QImage::Format_RGB32);
  screen.fill(Qt::gray); // the target's own pages count before the run
  const double before = residentMB();
  double peak = before;
  int i = 0;
  for (auto _ : state) {
    c.View.canvX = qint16(c.View.canvX + ((i++ / 20) % 2 ? -10 : 10));
    {
      QPainter g(&screen);
      c.CanvImg->paintCanvas(g, screen.rect());
    }
    benchmark::DoNotOptimize(screen.constBits());
    peak = std::max(peak, residentMB());
  }
  state.counters["rss_growth_MB"] = peak - before;
}
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(400)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::fakes::FakePlatform fake;
  FileTypes::Initialize();
  (void)MenuBar1::get();
  (void)WinMain::getWithoutOpening();
  Fncts::DrapMenu = true;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
