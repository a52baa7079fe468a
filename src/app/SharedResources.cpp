#include "app/SharedResources.h"

#include "app/App.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "util/Fncts.h"

#include <QFileInfo>
#include <QPixmap>

namespace {

struct SoundSlot {
  const char *file;
  bool loaded = false;
  std::shared_ptr<platform::Sound> permaSound;
};

SoundSlot gBip{"Bip.wav", false, {}}, gBop{"Bop.wav", false, {}}, gTic{"Tic.wav", false, {}},
    gMsg{"Msg.wav", false, {}}, gWhit{"Whit.wav", false, {}}, gZoum{"Zoum.wav", false, {}};

std::shared_ptr<platform::Sound> loadOnce(SoundSlot &slot) {
  if (!slot.loaded) {
    // Tried once: a sound that failed stays absent for the rest of the run.
    slot.loaded = true;
    slot.permaSound = platform::sounds().load(platform::resourcePath(QLatin1String(slot.file)));
  }
  return slot.permaSound;
}

struct PictureSlot {
  const char *base; // "IconApp_128" for IconApp_128.png, @2x, @3x
  QIcon pic;
};

PictureSlot gIcon{"IconApp_128", {}}, gLogoLm{"Brenlow_Logo_Lm", {}}, gLogoDm{"Brenlow_Logo_Dm", {}};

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
  return loadOnce(gBip);
}
std::shared_ptr<platform::Sound> Bop() {
  return loadOnce(gBop);
}
std::shared_ptr<platform::Sound> Tic() {
  return loadOnce(gTic);
}
std::shared_ptr<platform::Sound> Msg() {
  return loadOnce(gMsg);
}
std::shared_ptr<platform::Sound> Whit() {
  return loadOnce(gWhit);
}
std::shared_ptr<platform::Sound> Zoum() {
  return loadOnce(gZoum);
}

QIcon IconApp_128() {
  return loadPicture(gIcon);
}
QIcon Brenlow_Logo_Lm() {
  return loadPicture(gLogoLm);
}
QIcon Brenlow_Logo_Dm() {
  return loadPicture(gLogoDm);
}

namespace sharedresources {
void resetForTests() {
  for (SoundSlot *s : {&gBip, &gBop, &gTic, &gMsg, &gWhit, &gZoum}) {
    s->loaded = false;
    s->permaSound.reset();
  }
  for (PictureSlot *p : {&gIcon, &gLogoLm, &gLogoDm})
    p->pic = QIcon();
}
} // namespace sharedresources

qint16 App::DefVolSon(qint16 volume, bool apply) {
  if (!apply)
    return volSon_;
  volSon_ = (volume >= 0 && volume <= 100) ? volume : qint16(80);
  // Every later play of the six sounds uses this volume; each is loaded here
  // if it was not yet. An absent sound is simply skipped.
  for (auto loader : {&Bip, &Bop, &Tic, &Msg, &Whit, &Zoum})
    (void)loader();
  Fncts::SetVolSon(volSon_);
  return volSon_;
}
