/*
 * Loads WAV files as playable sounds and rings the application's beep. Loading reads the file for
 * its length alone; each sound then gives the path to its own QSoundEffect and uses that length to
 * limit how long it reports playing.
 */
#include "platform/widgets/QtSounds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

namespace {

class QtSound final : public Sound {
public:
  QtSound(const QString &path, int durationMs) : path_(path), durationMs_(durationMs) {
    effect_.setSource(QUrl::fromLocalFile(path));
  }
  // The copy has its own effect and timer, so both can play at once.
  std::shared_ptr<Sound> clone() const override { return std::make_shared<QtSound>(path_, durationMs_); }
  void play(int volumePercent) override {
    effect_.setVolume(qBound(0, volumePercent, 100) / 100.0);
    effect_.play();
    started_.start();
  }
  // The timer is invalid until the first play; a 500 ms sound is over once more than 600 ms have
  // passed.
  bool isPlaying() const override {
    // Without an audio device the effect may report playing forever: the
    // sound's own length bounds it.
    if (!started_.isValid() || started_.elapsed() > durationMs_ + 100)
      return false;
    return effect_.isPlaying() || effect_.status() == QSoundEffect::Loading;
  }
  int durationMs() const override { return durationMs_; }

private:
  QString path_;
  QSoundEffect effect_;
  QElapsedTimer started_;
  int durationMs_;
};

} // namespace

std::shared_ptr<Sound> QtSounds::load(const QString &filePath) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly))
    return nullptr;
  const int ms = wavDurationMs(f.readAll());
  if (ms < 0)
    return nullptr;
  return std::make_shared<QtSound>(filePath, ms);
}

void QtSounds::beep() {
  QApplication::beep();
}

} // namespace platform
