#include "shell/PrefsStore.h"

#include "app/App.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/WindowKeeper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>

namespace prefs {

namespace {

bool gKeepAside = false;

// The veil's smallest window size.
constexpr int kVeilMinWidth = 72;
constexpr int kVeilMinHeight = 64;

WinMain &panel() {
  return WinMain::existing() ? *WinMain::existing() : WinMain::getWithoutOpening();
}

// Path rows: the item's path text, empty for none. An item whose path
// text cannot be written (a name holding "\\") is kept as its native path,
// whole: the trailing colon the path text loses is no part of that form.
QString pathValue(const QString &item, bool dropTrailingColon) {
  if (item.isEmpty())
    return QString();
  const QString text = Fncts::AbsPath_f(item, true);
  if (text.isEmpty())
    return Fncts::PathTextOrNative(item, true);
  return pathRowText(text, dropTrailingColon);
}

// A stored path text (or native path) back to an existing item (native
// path), or none.
QString pathItem(const std::optional<QString> &text) {
  if (!text || text->trimmed().isEmpty())
    return QString();
  const QString item = Fncts::ItemOfPathTextOrNative(*text, false);
  if (item.isEmpty())
    return QString();
  const QFileInfo info(item);
  if (!info.exists() && !info.isSymLink())
    return QString(); // gone since the last run
  return QDir::toNativeSeparators(item);
}

// A window that reports a size of 0 by 0 is minimised: restore it.
void restoreWhenEmpty(QWidget &w) {
  if (w.width() == 0 && w.height() == 0)
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
}

// Left, top, width and height as the window reports them (the windowed
// rectangle of a window in full screen).
QRect windowRect(const QWidget &w) {
  if (w.isFullScreen() && w.normalGeometry().isValid())
    return w.normalGeometry();
  return w.geometry();
}

void placeAt(QWidget &w, int left, int top) {
  w.setGeometry(QRect(left, top, w.width(), w.height()));
}

QString columnWidthsText(const QTreeWidget &list) {
  QStringList parts;
  for (int i = 0; i < list.columnCount(); ++i)
    parts << QString::number(list.header()->sectionSize(i));
  return parts.join(QLatin1Char(','));
}

void setColumnWidths(QTreeWidget &list, const QString &text) {
  const QStringList parts = text.split(QLatin1Char(','));
  QList<int> widths;
  for (const QString &p : parts) {
    bool ok = false;
    const int w = p.trimmed().toInt(&ok);
    if (!ok || w < 0 || w > 32000)
      return; // one bad field: the widths stay as they are
    widths << w;
  }
  for (int i = 0; i < widths.size() && i < list.columnCount(); ++i)
    list.header()->resizeSection(i, widths[i]);
}

void setRow(QComboBox &menu, const std::optional<QString> &text) {
  if (!text)
    return;
  const int row = readInt(*text);
  if (row >= 0 && row < menu.count())
    menu.setCurrentIndex(row);
}

void setBool(QAbstractButton &box, const std::optional<QString> &text) {
  if (text)
    box.setChecked(readBool(*text));
}

bool isMainWindowName(const QString &name) {
  return name == QLatin1String("WinMain") || name == QLatin1String("WinCapt") || name == QLatin1String("WinGalr");
}

// A window rectangle that lies on the first display, below its top 50
// points, where the desktop's title bar above it is on the screen too, and
// that is at least the window's minimum size.
bool liesOnScreen(const QRect &r, const QSize &minimum, const QSize &screen) {
  return r.left() >= 0 && r.top() >= 50 && r.width() >= minimum.width() && r.height() >= minimum.height() &&
         r.left() + r.width() <= screen.width() && r.top() + r.height() <= screen.height();
}

// The veil's rectangle: the stored one cut to the first display, when it
// is still large enough; otherwise 240 x 160 beside the panel.
QRect veilRect(const std::optional<QString> &text, const QSize &screen, const QRect &panelRect) {
  if (text) {
    const QRect r = readRect(*text);
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    if (left < 0) {
      width += left;
      left = 0;
    }
    if (left + width > screen.width())
      width = screen.width() - left;
    if (top < 50) {
      height -= 50 - top;
      top = 50;
    }
    if (top + height > screen.height())
      height = screen.height() - top;
    if (const QRect cut(left, top, width, height); liesOnScreen(cut, QSize(kVeilMinWidth, kVeilMinHeight), screen))
      return cut;
  }
  int left = panelRect.left() - 270;
  if (left < 0)
    left = panelRect.left() + panelRect.width() + 30;
  return QRect(left, 50, 240, 160);
}

// A stored rectangle that lies on the first display.
std::optional<QRect> windowRectOnScreen(const std::optional<QString> &text, const QWidget &w, const QSize &screen) {
  if (!text)
    return std::nullopt;
  if (const QRect r = readRect(*text); liesOnScreen(r, w.minimumSize(), screen))
    return r;
  return std::nullopt;
}

} // namespace

QString filePath() {
  if (Fncts::DossierPref.isEmpty())
    return QString();
  return QDir(Fncts::DossierPref).filePath(fileName());
}

bool keepAsideBeforeWrite() {
  return gKeepAside;
}
void setKeepAsideBeforeWrite(bool keep) {
  gKeepAside = keep;
}

Values gather() {
  App &app = App::get();
  WinMain &main = panel();
  Values v;
  v.set(Key::DateLaunch, app.DateDuJour.isValid() ? dateText(app.DateDuJour) : QString());
  v.set(Key::DejaEnvoyeDon, boolText(app.DejaDonne));
  v.set(Key::AfficherHelpTag, boolText(Fncts::AffHelpTag));
  v.set(Key::VolumeSonore, intText(app.DefVolSon(-1, false)));
  v.set(Key::NomFenetre1erPlan, app.MngFenetr(QString(), -128, false, false));
  v.set(Key::CheminDossImgCapt, pathValue(app.DossImg, false));
  // The preferences window's settings: the update check, the start window,
  // one main window at a time, the capture options.
  app.settings().write(v);

  restoreWhenEmpty(main);
  v.set(Key::FenetreWinMain, pointText(WindowKeeper::of(main).windowedRect().topLeft()));
  v.set(Key::BevButtFront, boolText(main.SegButtFront->isChecked()));
  v.set(Key::DisclosTriangle, boolText(main.DisclosTriang->isChecked()));
  v.set(Key::SliderTransp, intText(main.SliderTransp->value()));

  WinTransp &veil = WinTransp::get();
  const bool veilFullScreen = veil.fullScreenState();
  v.set(Key::WinTranspPleinEcran, boolText(veilFullScreen));
  // The windowed place, taken before leaving full screen: the desktop gives
  // the window its old size back only later, so reading it afterwards would
  // give the screen's rectangle.
  // Out of full screen as the panel's switch leaves it, with the size
  // limits of a window.
  const QRect windowed = veil.windowedRect();
  if (veilFullScreen)
    main.ChgtPleinEcr(false);
  restoreWhenEmpty(veil);
  v.set(Key::FenetreWinTransp, rectText(veilFullScreen ? windowed : veil.windowedRect()));

  v.set(Key::LancerLoupe, boolText(main.CheckBoxLcLoupe->isChecked()));
  v.set(Key::QuitterLoupe, boolText(main.CheckBoxQtLoupe->isChecked()));
  v.set(Key::CheminLoupe, pathValue(app.LoupeElt, true));
  v.set(Key::CheminImageFond, pathValue(main.ImgFondElt, true));
  v.set(Key::CouleurWTRect, Fncts::ColConvEcrire(main.WT_RectColor));
  v.set(Key::FenetreWinKey, pointText(QPoint(app.WinKeyC[0], app.WinKeyC[1])));
  v.set(Key::FenetrKeyAff, boolText(app.WKeyAff));

  WinCapt &capt = WinCapt::get();
  restoreWhenEmpty(capt);
  v.set(Key::FenetreWinCapt, rectText(windowRect(capt)));
  v.set(Key::IndExtImgCapt, intText(capt.SavedTypeRow()));
  v.set(Key::CouleurWCRect, Fncts::ColConvEcrire(capt.WC_RectColor));

  WinGalr &galr = WinGalr::get();
  restoreWhenEmpty(galr);
  v.set(Key::FenetreWinGalr, rectText(windowRect(galr)));
  v.set(Key::LargeurColListFimg, columnWidthsText(*galr.ListBoxFimg));
  v.set(Key::DerThemeSelect, galr.DerTheme);
  v.set(Key::AjouterImagesOriginales, boolText(galr.CheckBoxImgOrg->isChecked()));
  v.set(Key::DateModifOuCreat, intText(galr.PopMenuDate->currentIndex()));
  v.set(Key::OuvreNavigateurApCreat, boolText(galr.CheckBoxOuvNav->isChecked()));
  v.set(Key::UpdateGallery, boolText(galr.CheckBoxUpdtGal->isChecked()));
  v.set(Key::CheminDossDestGal, pathValue(galr.DossDestGal, false));
  v.set(Key::CheminDerFimgSelect, pathValue(galr.DerFimgSel, false));
  v.set(Key::CheminDerFalbSelect, pathValue(galr.DerFalbSel, false));
  return v;
}

namespace {

// The steps of apply, one per window, in their order.

void applyToApp(const Values &v, App &app) {
  app.DateDerLaunch = app.DateDuJour;
  if (auto t = v.get(Key::DateLaunch))
    if (auto d = readDate(*t))
      app.DateDerLaunch = *d;
  if (auto t = v.get(Key::DejaEnvoyeDon))
    app.DejaDonne = readBool(*t);
  if (auto t = v.get(Key::FenetrKeyAff))
    app.WKeyAff = readBool(*t);
  app.WinKeyC = {-1, -1};
  if (auto t = v.get(Key::FenetreWinKey)) {
    const QPoint p = readPoint(*t);
    app.WinKeyC = {static_cast<qint16>(p.x()), static_cast<qint16>(p.y())};
  }
  app.DossImg = pathItem(v.get(Key::CheminDossImgCapt));
  app.LoupeElt = pathItem(v.get(Key::CheminLoupe));

  // Help tags first: the editor and the gallery window record theirs when
  // they are made below.
  if (auto t = v.get(Key::AfficherHelpTag))
    Fncts::AffHelpTag = readBool(*t);
}

// The settings, read once the preferences window is made (which shows
// them from then on), so that they take effect when it does.
void applyToSettings(const Values &v, App &app, WinPref &pref) {
  app.settings().read(v);
  pref.ShowReadPreferences();
}

void applyToPanel(const Values &v, WinMain &main, const QSize &screen) {
  setBool(*main.SegButtFront, v.get(Key::BevButtFront));
  {
    // The triangle's handler must run in every case, so that the panel's
    // height matches the stored state.
    bool unfolded = main.DisclosTriang->isChecked();
    if (auto t = v.get(Key::DisclosTriangle))
      unfolded = readBool(*t);
    if (main.DisclosTriang->isChecked() == unfolded)
      main.DisclosTriang->setChecked(!unfolded);
    main.DisclosTriang->setChecked(unfolded);
  }
  {
    // Placed at its stored size, against the screen as the other windows
    // are; a place that does not lie on it (a field missing reads as 0)
    // gives the default, at the top right.
    QPoint at(screen.width() - main.width() - 40, 50);
    if (auto t = v.get(Key::FenetreWinMain))
      if (const QPoint p = readPoint(*t); liesOnScreen(QRect(p, main.size()), main.minimumSize(), screen))
        at = p;
    placeAt(main, qMax(0, at.x()), at.y());
  }
  setBool(*main.CheckBoxLcLoupe, v.get(Key::LancerLoupe));
  setBool(*main.CheckBoxQtLoupe, v.get(Key::QuitterLoupe));
  {
    QString colour = v.text(Key::CouleurWTRect).trimmed();
    main.StTextCoordMouse->setText(isColorText(colour) ? colour : QString());
  }
}

// The veil's rectangle, full screen and opacity (the panel's slider), and
// the panel's background picture.
void applyToVeil(const Values &v, WinMain &main, const QSize &screen) {
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(veilRect(v.get(Key::FenetreWinTransp), screen, main.geometry()));
  {
    bool full = false;
    if (auto t = v.get(Key::WinTranspPleinEcran))
      full = readBool(*t);
    veil.setFullScreenState(full);
  }
  {
    int opacity = 60;
    if (auto t = v.get(Key::SliderTransp))
      opacity = readInt(*t);
    opacity = qBound(main.SliderTransp->minimum(), opacity, main.SliderTransp->maximum());
    main.SliderTransp->setValue(opacity);
    veil.TranspWin(static_cast<qint16>(opacity));
  }
  // No usable background picture: the picture dialog starts in the user's
  // pictures folder, when there is one; otherwise there is no item, and the
  // writer keeps the row empty.
  main.ImgFondElt = pathItem(v.get(Key::CheminImageFond));
  if (!Fncts::PasNil_Existe_Alias(main.ImgFondElt, true)) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    main.ImgFondElt = !pictures.isEmpty() && Fncts::PasNil_Existe_Alias(pictures, true) && Fncts::IsDoss_f(pictures)
                          ? QDir::toNativeSeparators(pictures)
                          : QString();
  }
}

void applyToEditor(const Values &v, const QSize &screen) {
  WinCapt &capt = WinCapt::get();
  if (auto r = windowRectOnScreen(v.get(Key::FenetreWinCapt), capt, screen)) {
    capt.resize(r->size());
    placeAt(capt, r->left(), r->top());
  } else {
    placeAt(capt, 30, 50);
  }
  const std::optional<QString> typeRow = v.get(Key::IndExtImgCapt);
  capt.TakeSavedSettings(v.text(Key::CouleurWCRect).trimmed(), typeRow ? readInt(*typeRow) : -1);
}

void applyToGallery(const Values &v, const QSize &screen) {
  WinGalr &galr = WinGalr::get();
  if (auto r = windowRectOnScreen(v.get(Key::FenetreWinGalr), galr, screen))
    galr.setGeometry(*r);
  if (auto t = v.get(Key::DerThemeSelect))
    galr.DerTheme = *t;
  galr.DossDestGal = pathItem(v.get(Key::CheminDossDestGal));
  galr.DerFimgSel = pathItem(v.get(Key::CheminDerFimgSelect));
  galr.DerFalbSel = pathItem(v.get(Key::CheminDerFalbSelect));
  setBool(*galr.CheckBoxOuvNav, v.get(Key::OuvreNavigateurApCreat));
  setBool(*galr.CheckBoxImgOrg, v.get(Key::AjouterImagesOriginales));
  setBool(*galr.CheckBoxUpdtGal, v.get(Key::UpdateGallery));
  setRow(*galr.PopMenuDate, v.get(Key::DateModifOuCreat));
  if (auto t = v.get(Key::LargeurColListFimg))
    if (auto widths = readWidths(*t, galr.ListBoxFimg->columnCount()))
      setColumnWidths(*galr.ListBoxFimg, *widths);
}

void applySoundVolume(const Values &v, App &app) {
  qint16 volume = -1;
  if (auto t = v.get(Key::VolumeSonore))
    volume = static_cast<qint16>(qBound(-1, readInt(*t), 101)); // out of 0..100: DefVolSon's default
  app.DefVolSon(volume, true);
}

// The start window's row as the settings will take it from the file, ahead
// of them.
int startWindowRow(const Values &v) {
  Settings read = App::get().settings();
  read.read(v);
  return read.startWindowRow();
}

void applyStartWindow(const Values &v, App &app) {
  const int row = startWindowRow(v);
  if (row >= 1 && row <= 3) {
    app.MngFenetr(QString(), static_cast<qint8>(row - 1), false, false);
  } else {
    QString name = v.text(Key::NomFenetre1erPlan).trimmed();
    app.MngFenetr(isMainWindowName(name) ? name : QStringLiteral("WinMain"), 0, false, false);
  }
}

} // namespace

bool applyBeforeStart(const Values &v) {
  App &app = App::get();
  const QSize screen = platform::screens().primarySize();
  applyToApp(v, app);
  WinMain &main = panel();
  applyToPanel(v, main, screen);
  applyToVeil(v, main, screen);
  applySoundVolume(v, app);
  applyStartWindow(v, app);
  if (app.MngFenetr(QString(), -128, false, false) == QLatin1String("WinMain"))
    return true;
  applyAfterStart(v);
  return false;
}

void applyAfterStart(const Values &v) {
  const QSize screen = platform::screens().primarySize();
  applyToSettings(v, App::get(), WinPref::get());
  applyToEditor(v, screen);
  applyToGallery(v, screen);
}

void apply(const Values &v) {
  if (applyBeforeStart(v))
    applyAfterStart(v);
}

} // namespace prefs

// ---------------------------------------------------------------------------
// The reader and the writer
// ---------------------------------------------------------------------------

bool Shell::PrefsCharger(std::function<void()> *later) {
  bool first = true;
  prefs::Values values;
  const QString path = prefs::filePath();
  if (!path.isEmpty()) {
    prefs::removeLeftovers(Fncts::DossierPref); // a write of an earlier run cut short
    const prefs::ReadResult read = prefs::readFile(path);
    switch (read.status) {
    case prefs::ReadStatus::Ok:
      values = read.parsed.values;
      first = false;
      // A file that is not all text, or from which not one key could be
      // read (one huge line, another program's file), stays beside the
      // new one: what it held is not the program's to overwrite.
      prefs::setKeepAsideBeforeWrite(read.parsed.damaged || read.parsed.values.count() == 0);
      break;
    case prefs::ReadStatus::Failed:
      prefs::setKeepAsideBeforeWrite(true);
      Fncts::BeepNbT(3);
      Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("PrefsCharger, problem while reading file!")));
      break;
    case prefs::ReadStatus::Missing:
      prefs::setKeepAsideBeforeWrite(false);
      break;
    }
  }
  if (!later)
    prefs::apply(values);
  else if (prefs::applyBeforeStart(values))
    *later = [values] { prefs::applyAfterStart(values); };
  return first;
}

void Shell::PrefsSauver() {
  if (!Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
    return; // no preferences folder: nothing written, nothing shown
  const QString path = prefs::filePath();
  const QByteArray bytes = prefs::compose(prefs::gather());
  bool ok = true;
  if (prefs::keepAsideBeforeWrite() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())) {
    // The file that could not be read stays beside the new one.
    ok = prefs::keepAside(path).has_value();
    if (ok)
      prefs::setKeepAsideBeforeWrite(false);
  }
  if (ok)
    ok = prefs::writeFile(path, bytes);
  if (!ok) {
    Fncts::BeepNbT(3);
    Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("PrefsSauver, problem while writing file!")));
  }
}
