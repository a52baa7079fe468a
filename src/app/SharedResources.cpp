#include "app/SharedResources.h"

#include "app/App.h"
#include "platform/AppLifetime.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "util/Fncts.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

struct SoundSlot {
  const char *file;
  bool loaded = false;
  std::shared_ptr<platform::Sound> permaSound;
};

struct PictureSlot {
  const char *base; // "IconApp_128" for IconApp_128.png, @2x, @3x
  QIcon pic;
};

// The kept sounds and pictures: made at the first use of one of them and
// released with the application's lifetime, never by the exit handlers
// (a sound effect outliving the application crashes in Qt Multimedia).
struct Kept {
  SoundSlot bip{"Bip.wav", false, {}}, bop{"Bop.wav", false, {}}, tic{"Tic.wav", false, {}}, msg{"Msg.wav", false, {}},
      whit{"Whit.wav", false, {}}, zoum{"Zoum.wav", false, {}};
  PictureSlot icon{"IconApp_128", {}}, logoLm{"Brenlow_Logo_Lm", {}}, logoDm{"Brenlow_Logo_Dm", {}};
};
Kept *gKept = nullptr;

Kept &kept() {
  if (!gKept) {
    gKept = new Kept;
    platform::AppLifetime::atEnd([] {
      delete gKept;
      gKept = nullptr;
    });
  }
  return *gKept;
}

std::shared_ptr<platform::Sound> loadOnce(SoundSlot &slot) {
  if (!slot.loaded) {
    // Tried once: a sound that failed stays absent for the rest of the run.
    slot.loaded = true;
    slot.permaSound = platform::sounds().load(platform::resourcePath(QLatin1String(slot.file)));
  }
  return slot.permaSound;
}

QIcon loadPicture(PictureSlot &slot) {
  if (!slot.pic.isNull())
    return slot.pic;
  const QString base = QLatin1String(slot.base);
  const QStringList names = {base + ".png", base + "@2x.png", base + "@3x.png"};
  QIcon icon;
  for (int i = 0; i < names.size(); ++i) {
    QPixmap p;
    if (!p.load(platform::resourcePath(names[i])))
      return QIcon(); // tried again at the next call
    p.setDevicePixelRatio(i + 1);
    icon.addPixmap(p);
  }
  slot.pic = icon;
  return slot.pic;
}

} // namespace

std::shared_ptr<platform::Sound> Bip() {
  return loadOnce(kept().bip);
}
std::shared_ptr<platform::Sound> Bop() {
  return loadOnce(kept().bop);
}
std::shared_ptr<platform::Sound> Tic() {
  return loadOnce(kept().tic);
}
std::shared_ptr<platform::Sound> Msg() {
  return loadOnce(kept().msg);
}
std::shared_ptr<platform::Sound> Whit() {
  return loadOnce(kept().whit);
}
std::shared_ptr<platform::Sound> Zoum() {
  return loadOnce(kept().zoum);
}

QIcon IconApp_128() {
  return loadPicture(kept().icon);
}
QIcon Brenlow_Logo_Lm() {
  return loadPicture(kept().logoLm);
}
QIcon Brenlow_Logo_Dm() {
  return loadPicture(kept().logoDm);
}

namespace sharedresources {
void resetForTests() {
  if (gKept)
    *gKept = Kept();
}
} // namespace sharedresources

qint16 App::DefVolSon(qint16 volume, bool apply) {
  if (!apply)
    return volSon_;
  volSon_ = (volume >= 0 && volume <= 100) ? volume : qint16(80);
  // Every later play of the six sounds uses this volume. The sounds
  // themselves load at their first use, not here: start-up (which applies
  // the stored volume) neither waits for six audio loads nor wakes the audio
  // device before a sound is asked for.
  Fncts::SetVolSon(volSon_);
  return volSon_;
}
