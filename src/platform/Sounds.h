#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Sounds by file and the system beep. A machine without an audio device
// plays nothing, fails nothing and never makes a caller wait longer than
// the sound would have lasted.
namespace platform {

class Sound {
public:
  virtual ~Sound() = default;
  virtual void play(int volumePercent) = 0;
  virtual bool isPlaying() const = 0;
  virtual int durationMs() const = 0;
  // An independent copy that can play at the same time as this one; none
  // when no copy can be made.
  virtual std::shared_ptr<Sound> clone() const { return nullptr; }
};

class Sounds {
public:
  virtual ~Sounds() = default;
  // None when the file is missing or not a WAV file.
  virtual std::shared_ptr<Sound> load(const QString &filePath) = 0;
  virtual void beep() = 0;
};

// Length in milliseconds of a PCM WAV file's data, or -1 when the bytes are
// not a WAV file.
int wavDurationMs(const QByteArray &bytes);

} // namespace platform
