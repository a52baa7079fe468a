// The capture folder check: keeps App::DossImg a usable folder, falling
// back to the desktop, and shows the folder in the preferences window.
#include "app/Alert.h"
#include "app/App.h"
#include "platform/Os.h"
#include "platform/Services.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Present, existing, an alias that resolves, and a folder.
bool usableFolder(const QString &item) {
  return Fncts::PasNil_Existe_Alias(item, true) && Fncts::IsDoss_f(item);
}

// The desktop folder. On Linux it is the XDG desktop folder (the user-dirs
// file, else ~/Desktop); where that folder does not exist (a minimal or
// tiling desktop, an account before the desktop's first login) the home
// folder stands in, as for a desktop folder the user disabled.
QString desktopFolder() {
  QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (platform::isLinux() && !QFileInfo(desktop).isDir())
    desktop = QDir::homePath();
  return QDir::toNativeSeparators(desktop);
}

} // namespace

void Shell::VrifDossImg(bool warn) {
  QString &DossImg = App::get().DossImg;
  WinPref &prefsWindow = WinPref::get();
  if (usableFolder(DossImg)) {
    prefsWindow.ShowCaptureFolder(Fncts::PathTextOrNative(DossImg, true));
    return;
  }
  if (usableFolder(desktopFolder())) {
    if (warn) {
      BeepAlert(Localisation::Txt_DossImgPb());
    }
    DossImg = desktopFolder(); // asked again: the dialog may have taken a while
    prefsWindow.ShowCaptureFolder(Fncts::PathTextOrNative(DossImg, true));
    return;
  }
  Fncts::BeepNbT(3);
  Fncts::InternalError(Fncts::InternalErrorText(
      QStringLiteral("VrifDossImg, unable to set the default folder for Capture to folder “Desktop” !")));
  DossImg.clear();
  prefsWindow.ShowCaptureFolder(Localisation::Txt_Attente());
}
