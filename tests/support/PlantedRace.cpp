// A race planted for the thread checker's own test (ThreadChecker in
// tests/util): a worker changes data through Qt (a byte array filled, a
// byte array grown, so that Qt moves it to a larger block of its own
// allocation, a picture scaled and drawn into another) while a timer slot on
// the user-interface thread reads it, the way a worker would hand its result
// over without a lock. "--locked" hands it over under a mutex, as the
// program's workers do: then nothing may be reported.
//   planted_race bytes|bytes-grown|picture-scale [--locked]
// Exit code 0 once the slot has read the data, 2 for bad arguments, 3 when
// the worker's mark never came (bounded wait).
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2)
    return 2;
  const char *kind = argv[1];
  const bool locked = argc > 2 && std::strcmp(argv[2], "--locked") == 0;
  // Made before the worker starts (so ordered before all it does); only
  // their contents change.
  QByteArray bytes(1 << 16, '\0');
  // Its block just large enough: the worker's append moves it.
  QByteArray grown(16, 'g');
  // Small enough that Qt scales them on the worker itself, never in pieces
  // on its own pool's threads.
  QImage picture(64, 64, QImage::Format_Grayscale8);
  picture.fill(0);
  QImage source(128, 128, QImage::Format_Grayscale8);
  source.fill(200);
  std::mutex mutex;
  // The worker's mark, relaxed: it orders nothing, so the read that follows
  // it is unordered with the worker's writes unless the mutex orders them.
  std::atomic<bool> done{false};
  std::function<void()> change;
  if (std::strcmp(kind, "bytes") == 0)
    change = [&] { bytes.fill('x'); };
  else if (std::strcmp(kind, "bytes-grown") == 0)
    change = [&] { grown.append(QByteArray(1 << 16, 'x')); };
  else if (std::strcmp(kind, "picture-scale") == 0)
    change = [&] {
      QPainter painter(&picture);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), source.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };
  else
    return 2;
  std::thread worker([&] {
    std::unique_lock<std::mutex> guard(mutex, std::defer_lock);
    if (locked)
      guard.lock();
    change();
    done.store(true, std::memory_order_relaxed);
  });
  int sum = 0;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    if (!done.load(std::memory_order_relaxed))
      return;
    poll.stop();
    std::unique_lock<std::mutex> guard(mutex, std::defer_lock);
    if (locked)
      guard.lock();
    for (qsizetype i = 0; i < bytes.size(); i += 64)
      sum += bytes.constData()[i];
    // The bytes the growth moved: last written by Qt's reallocation.
    for (qsizetype i = 0; i < 16; ++i)
      sum += grown.constData()[i];
    for (int y = 0; y < picture.height(); y += 8)
      sum += picture.constScanLine(y)[y];
    app.exit(0);
  });
  poll.start();
  QTimer::singleShot(20000, &app, [&] { app.exit(3); });
  const int code = app.exec();
  worker.join();
  std::printf("%d\n", sum);
  return code;
}
