// The preferences between the file and the live settings: every setting
// survives a quit and a new start, a damaged file keeps the defaults, and
// a failed or refused write loses nothing.
#include "shell/PrefsStore.h"

#include "app/App.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Services.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/widgets/WidgetServices.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ProgramWindows.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace prefs;
using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so tests that compare
// two reads first assert that the earlier one is not empty. Otherwise two failed reads would count
// as equal.
QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion leaves only this helper. A failed open is recorded as a test failure, but the
// calling test goes on with whatever the file held before.
void writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Points the program's preferences folder at a temporary one, so that PrefsSauver and PrefsCharger
// work on a file the test can write, damage and read back. The windows and App are reached through
// get() and outlive a test, so a value set in one test is still there in the next unless
// resetEverything or the test itself puts it back.
class PrefsStore : public ::testing::Test {
protected:
  void SetUp() override {
    // TearDown takes these back by position, so the order here, the order of the tuple's types and
    // the three std::get indices have to stay in step. Swapping the two bools would compile and
    // restore each into the other.
    saved_ = {Fncts::AinitProg, Fncts::AffHelpTag, Fncts::DossierPref};
    Fncts::AinitProg = false;
    Fncts::DossierPref = prefsDir_.path();
    // This flag lives outside the fixture and a test may end with it set, as the one with the
    // unreadable values does. Left on, it would make the next test's first save move the old file
    // aside instead of replacing it.
    setKeepAsideBeforeWrite(false);
    // A fixed moment makes the written launch row predictable: 2026-12-21 09:30:00. It is also the
    // date the reader falls back to when the file has none that reads.
    App::get().DateDuJour = QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0));
  }
  void TearDown() override {
    Fncts::AinitProg = std::get<0>(saved_);
    Fncts::AffHelpTag = std::get<1>(saved_);
    Fncts::DossierPref = std::get<2>(saved_);
    setKeepAsideBeforeWrite(false);
  }
  QString file() const { return QDir(prefsDir_.path()).filePath("Quorvane Prefs.txt"); }
  // Makes the folder with its missing parents, so a name such as "x/plain" gives two levels. It
  // has to exist before the preferences are read, since the reader drops a stored path that leads
  // nowhere.
  QString folder(const QString &name) {
    const QString p = QDir(data_.path()).filePath(name);
    QDir().mkpath(p);
    return QDir::toNativeSeparators(p);
  }
  // Only the file is made, not the folders above it: a name with a slash needs its folder made
  // first.
  QString touch(const QString &name) {
    const QString p = QDir(data_.path()).filePath(name);
    writeAll(p, "x");
    return QDir::toNativeSeparators(p);
  }

  // Built anew with the fixture for each test, so the beeps and the dialogs shown count from zero.
  // Within one test they add up over all its steps.
  FakePlatform fake_;
  // The preferences folder and the files that the settings name are kept apart, so what a save
  // leaves beside the preferences file is not mixed with the test's own items.
  QTemporaryDir prefsDir_, data_;
  std::tuple<bool, bool, QString> saved_;
};

// Every setting given a value other than its default.
void setEverything(PrefsStore &t, const QString &dossImg, const QString &loupe, const QString &fond,
                   const QString &dest, const QString &fimg, const QString &falb) {
  (void)t;
  // App, the windows and Fncts are changed directly, as a user's choices would leave them, and
  // nothing is written here. The caller has to run PrefsSauver afterwards.
  App &app = App::get();
  app.DejaDonne = true;
  app.WKeyAff = true;
  app.WinKeyC = {910, 681};
  app.DossImg = dossImg;
  app.LoupeElt = loupe;
  // Called with true this sets the volume; the tests read it back with DefVolSon(-1, false). The
  // preferences window's slider is a separate control and is set to the same 35 below.
  app.DefVolSon(35, true);
  Fncts::AffHelpTag = true;

  WinPref &p = WinPref::get();
  p.CheckBoxAutoUpdt->setChecked(true);
  p.CheckBoxUneFenetr->setChecked(true);
  p.CheckBoxAffApEnreg->setChecked(false);
  p.CheckBoxCaptSon->setChecked(false);
  p.CheckBoxCaptPasOmbre->setChecked(true);
  p.CheckBoxCaptCurseur->setChecked(true);
  p.PopMenuFenetr->setCurrentIndex(0);
  p.PopMenuDelaiAvCapt->setCurrentIndex(7);
  p.SliderVol->setValue(35);

  WinMain &m = WinMain::getWithoutOpening();
  // Only the top left corner of the panel is stored, as "1500,120", so its present width and
  // height are kept.
  m.setGeometry(QRect(1500, 120, m.width(), m.height()));
  m.SegButtFront->setChecked(true);
  m.DisclosTriang->setChecked(false);
  m.SliderTransp->setValue(45);
  m.CheckBoxLcLoupe->setChecked(true);
  m.CheckBoxQtLoupe->setChecked(true);
  m.ImgFondElt = fond;
  m.WT_RectColor = QColor(0x12, 0x34, 0x56);

  WinTransp &v = WinTransp::get();
  v.setGeometry(QRect(300, 200, 640, 480));

  WinCapt &c = WinCapt::get();
  // The stored size must be one the window can really take. Asking for less than the minimum would
  // leave a larger window than the numbers here say.
  c.setGeometry(QRect(40, 80, qMax(c.minimumWidth(), 900), qMax(c.minimumHeight(), 700)));
  c.PopMenuTypImg->setCurrentIndex(2);
  c.WC_RectColor = QColor(0xFF, 0x00, 0xA0);

  WinGalr &g = WinGalr::get();
  g.setGeometry(QRect(60, 90, qMax(g.minimumWidth(), 1000), qMax(g.minimumHeight(), 760)));
  // Each column gets a width of its own (50, 60, 70 and so on), so a row read back shifted by one
  // column shows up.
  for (int i = 0; i < g.ListBoxFimg->columnCount(); ++i)
    g.ListBoxFimg->header()->resizeSection(i, 50 + 10 * i);
  // The value holds the same " :@: " that parts a key from its value. It comes back whole only if
  // a row is cut at the first separator and the rest is left alone.
  g.DerTheme = "Mon thème :@: à moi";
  // Turned over rather than set, so the box differs from what it held whichever state that was.
  // The two boxes below are treated the same way.
  g.CheckBoxImgOrg->setChecked(!g.CheckBoxImgOrg->isChecked());
  g.PopMenuDate->setCurrentIndex(g.PopMenuDate->count() - 1);
  g.CheckBoxOuvNav->setChecked(!g.CheckBoxOuvNav->isChecked());
  g.CheckBoxUpdtGal->setChecked(!g.CheckBoxUpdtGal->isChecked());
  g.DossDestGal = dest;
  g.DerFimgSel = fimg;
  g.DerFalbSel = falb;
}

// Everything back to what a new start has before the file is read.
void resetEverything() {
  // The values differ from those of setEverything wherever a test relies on the file to bring them
  // back: volume 80 against 35, delay row 5 against 7, column width 100 against 60. A setting the
  // reader skipped would then keep the value given here and fail the comparison.
  App &app = App::get();
  app.DejaDonne = false;
  app.WKeyAff = false;
  app.WinKeyC = {0, 0};
  app.DossImg.clear();
  app.LoupeElt.clear();
  app.DefVolSon(80, true);
  Fncts::AffHelpTag = false;
  WinPref &p = WinPref::get();
  p.CheckBoxAutoUpdt->setChecked(false);
  p.CheckBoxUneFenetr->setChecked(false);
  p.CheckBoxAffApEnreg->setChecked(true);
  p.CheckBoxCaptSon->setChecked(true);
  p.CheckBoxCaptPasOmbre->setChecked(false);
  p.CheckBoxCaptCurseur->setChecked(false);
  p.PopMenuFenetr->setCurrentIndex(0);
  p.PopMenuDelaiAvCapt->setCurrentIndex(5);
  WinMain &m = WinMain::getWithoutOpening();
  m.setGeometry(QRect(0, 0, m.width(), m.height()));
  m.SegButtFront->setChecked(false);
  m.DisclosTriang->setChecked(true);
  m.CheckBoxLcLoupe->setChecked(false);
  m.CheckBoxQtLoupe->setChecked(false);
  m.ImgFondElt.clear();
  // The colour that stays when the stored text does not read, as the test with the unreadable
  // values expects.
  m.WT_RectColor = QColor(0x7F, 0x00, 0x7F);
  // Full screen ends before the small rectangle is set: a full-screen veil can have the screen's
  // size as its minimum, and Qt would widen 100 by 100 to that.
  WinTransp::get().setFullScreenState(false);
  WinTransp::get().setGeometry(QRect(0, 0, 100, 100));
  WinCapt &c = WinCapt::get();
  c.setGeometry(QRect(0, 0, c.width(), c.height()));
  c.PopMenuTypImg->setCurrentIndex(0);
  WinGalr &g = WinGalr::get();
  g.setGeometry(QRect(0, 0, g.width(), g.height()));
  for (int i = 0; i < g.ListBoxFimg->columnCount(); ++i)
    g.ListBoxFimg->header()->resizeSection(i, 100);
  g.DerTheme.clear();
  g.DossDestGal.clear();
  g.DerFimgSel.clear();
  g.DerFalbSel.clear();
}

// A file as the program wrote it at a quit, each setting other than its
// default; "{data}" stands for the path text of the folder of the files
// and folders it names.
const char kWrittenFile[] = "Date Launch :@: 2026-12-21 09:30:00\n"
                            "Deja Envoye Don 01 :@: True\n"
                            "Auto Check Update :@: True\n"
                            "Afficher HelpTag :@: True\n"
                            "Volume Sonore :@: 35\n"
                            "Nom Fenetre 1er plan :@: WinCapt\n"
                            "Lancement Fenetre :@: 2\n"
                            "Aff Une Fenetre :@: True\n"
                            "Chemin DossImgCapt :@: {data}Captures été\\\n"
                            "Aff FichImg ap Enreg :@: False\n"
                            "Delai avant capture :@: 7\n"
                            "Jouer Son Capt :@: False\n"
                            "Pas Capt Ombre :@: True\n"
                            "Capt Curseur :@: True\n"
                            "Fenetre WinMain :@: 1500,120\n"
                            "BevButt Front :@: True\n"
                            "Disclos Triangle :@: False\n"
                            "Slider Transp :@: 45\n"
                            "WinTransp PleinEcran :@: True\n"
                            "Fenetre WinTransp :@: 300,200,640,480\n"
                            "Lancer Loupe :@: True\n"
                            "Quitter Loupe :@: True\n"
                            "Chemin Loupe :@: {data}Loupe.app\n"
                            "Chemin Image Fond :@: {data}fond.png\n"
                            "Couleur WT_Rect :@: &c12345600\n"
                            "Fenetre WinKey :@: 910,681\n"
                            "Fenetr Key Aff :@: True\n"
                            "Fenetre WinCapt :@: 40,80,900,700\n"
                            "Ind Ext ImgCapt :@: 2\n"
                            "Couleur WC_Rect :@: &cFF00A000\n"
                            "Fenetre WinGalr :@: 60,90,1000,760\n"
                            "Largeur Col ListFimg :@: 50,60,70,80,90,100,0\n"
                            "Der Theme select :@: Mon thème\n"
                            "Ajouter Images Originales :@: True\n"
                            "Date Modif ou Creat :@: 1\n"
                            "Ouvre Navigateur Ap Creat :@: False\n"
                            "Update Gallery :@: False\n"
                            "Chemin DossDestGal :@: {data}galerie\\\n"
                            "Chemin DerFimgSelect :@: {data}a.jpg\n"
                            "Chemin DerFalbSelect :@: {data}album.filelist\n";

// What WinMain::Event_Opening does with the colour text the reader parks.
void takeParkedShapeColour() {
  // PrefsCharger leaves the colour as text in the panel's StTextCoordMouse label, so this has to
  // run after the read and before anything else writes to that label. The default is set first
  // because text that is no colour leaves the variable as it is: "&c12345600" gives 12, 34, 56,
  // while "12345678" without "&c" keeps 7F, 00, 7F.
  WinMain &m = WinMain::getWithoutOpening();
  m.WT_RectColor = QColor(0x7F, 0x00, 0x7F);
  Fncts::ColConvLire(m.WT_RectColor, m.StTextCoordMouse->text());
}

} // namespace

// Goes round twice: set, write, reset, read, then write again. The checks in the middle say which
// setting was lost; the comparison of the two files at the end also covers rows that have no check
// of their own.
TEST_F(PrefsStore, EverySettingSurvivesAQuitAndANewStart) {
  const QString dossImg = folder("Captures été"), loupe = touch("Loupe.app"), fond = touch("fond.png"),
                dest = folder("galerie"), fimg = touch("a.jpg"), falb = touch("album.filelist");
  setEverything(*this, dossImg, loupe, fond, dest, fimg, falb);
  // Switched on only after setEverything gave the veil its windowed rectangle. The save has to
  // record both the full-screen state and that rectangle, not the screen's size.
  WinTransp::get().setFullScreenState(true);
  // Called with an empty name, this returns the name of the front window. It is kept so that the
  // same call after the read can be compared with it.
  const QString frontName = App::get().MngFenetr(QString(), -128, false, false);

  Shell::get().PrefsSauver();
  const QByteArray first = readAll(file());
  ASSERT_FALSE(first.isEmpty());
  EXPECT_FALSE(WinTransp::get().fullScreenState()); // the writer left full screen
  const Parsed written = parse(first);
  // Every key must be in the file, also those at their default, so a row the writer leaves out
  // stops the test before the values are looked at.
  ASSERT_EQ(written.values.count(), KeyCount);
  EXPECT_EQ(written.values.text(Key::WinTranspPleinEcran), "True");
  EXPECT_EQ(written.values.text(Key::FenetreWinTransp), "300,200,640,480"); // the windowed rectangle
  EXPECT_EQ(written.values.text(Key::FenetreWinKey), "910,681");
  EXPECT_EQ(written.values.text(Key::DateLaunch), "2026-12-21 09:30:00");
  EXPECT_TRUE(written.values.text(Key::CheminDossImgCapt).endsWith("\\"));

  resetEverything();
  EXPECT_FALSE(Shell::get().PrefsCharger()); // read: not a first run
  takeParkedShapeColour();

  App &app = App::get();
  EXPECT_EQ(app.DateDerLaunch, QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0)));
  EXPECT_TRUE(app.DejaDonne);
  EXPECT_TRUE(app.WKeyAff);
  EXPECT_EQ(app.WinKeyC[0], 910);
  EXPECT_EQ(app.WinKeyC[1], 681);
  // QDir and QFileInfo are compared instead of the strings, so a trailing separator or another
  // spelling of the same place does not count as a difference.
  EXPECT_EQ(QDir(app.DossImg), QDir(dossImg));
  EXPECT_EQ(QFileInfo(app.LoupeElt), QFileInfo(loupe));
  EXPECT_EQ(app.DefVolSon(-1, false), 35);
  EXPECT_TRUE(Fncts::AffHelpTag);
  WinPref &p = WinPref::get();
  EXPECT_EQ(p.SliderVol->value(), 35);
  EXPECT_TRUE(p.CheckBoxAffHlpTg->isChecked());
  EXPECT_TRUE(p.CheckBoxAutoUpdt->isChecked());
  EXPECT_TRUE(p.CheckBoxUneFenetr->isChecked());
  EXPECT_FALSE(p.CheckBoxAffApEnreg->isChecked());
  EXPECT_FALSE(p.CheckBoxCaptSon->isChecked());
  EXPECT_TRUE(p.CheckBoxCaptPasOmbre->isChecked());
  EXPECT_TRUE(p.CheckBoxCaptCurseur->isChecked());
  EXPECT_EQ(p.PopMenuDelaiAvCapt->currentIndex(), 7);
  EXPECT_EQ(app.MngFenetr(QString(), -128, false, false), frontName);
  WinMain &m = WinMain::getWithoutOpening();
  EXPECT_EQ(m.geometry().topLeft(), QPoint(1500, 120));
  EXPECT_TRUE(m.SegButtFront->isChecked());
  EXPECT_FALSE(m.DisclosTriang->isChecked());
  EXPECT_EQ(m.SliderTransp->value(), 45);
  EXPECT_TRUE(m.CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(m.CheckBoxQtLoupe->isChecked());
  EXPECT_EQ(QFileInfo(m.ImgFondElt), QFileInfo(fond));
  EXPECT_EQ(m.WT_RectColor, QColor(0x12, 0x34, 0x56));
  EXPECT_TRUE(WinTransp::get().fullScreenState());
  EXPECT_EQ(WinCapt::get().PopMenuTypImg->currentIndex(), 2);
  EXPECT_EQ(WinCapt::get().WC_RectColor, QColor(0xFF, 0x00, 0xA0));
  WinGalr &g = WinGalr::get();
  EXPECT_EQ(g.DerTheme, "Mon thème :@: à moi");
  EXPECT_EQ(QDir(g.DossDestGal), QDir(dest));
  EXPECT_EQ(QFileInfo(g.DerFimgSel), QFileInfo(fimg));
  EXPECT_EQ(QFileInfo(g.DerFalbSel), QFileInfo(falb));
  // The second column was set to 60 and reset to 100, so 60 can only have come from the file. With
  // a single column there is nothing to look at.
  if (g.ListBoxFimg->columnCount() > 1) {
    EXPECT_EQ(g.ListBoxFimg->header()->sectionSize(1), 60);
  }

  // Written again, the file is the same, byte for byte: all 40 came back.
  Shell::get().PrefsSauver();
  const QByteArray second = readAll(file());
  // Compared row by row, so a failure names the setting that changed. The sizes are asserted first
  // because the loop uses the index of one list in the other.
  const QStringList a = QString::fromUtf8(first).split('\n'), b = QString::fromUtf8(second).split('\n');
  ASSERT_EQ(a.size(), b.size());
  for (int i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i].toStdString(), b[i].toStdString());
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
}

// Without a file the reader returns true, for a first run, and puts the windows at default places
// of its own. It does so silently: a missing file is ordinary, unlike one that cannot be read,
// which gives beeps and a message.
TEST_F(PrefsStore, FirstRunWithoutAFile) {
  resetEverything();
  EXPECT_TRUE(Shell::get().PrefsCharger());
  App &app = App::get();
  EXPECT_EQ(app.DateDerLaunch, app.DateDuJour); // no automatic check on a first run
  // The reset left 0,0 here, so the reader itself sets -1,-1 when there is no place stored.
  EXPECT_EQ(app.WinKeyC[0], -1);
  EXPECT_EQ(app.WinKeyC[1], -1);
  EXPECT_EQ(WinMain::getWithoutOpening().SliderTransp->value(), 60);
  EXPECT_EQ(WinPref::get().SliderVol->value(), app.DefVolSon(-1, false));
  EXPECT_EQ(WinCapt::get().geometry().topLeft(), QPoint(30, 50));
  const QRect veil = WinTransp::get().geometry();
  // The reset made the veil 100 by 100 at 0,0, so both the size and the top below show that the
  // reader placed it.
  EXPECT_EQ(veil.size(), QSize(240, 160));
  EXPECT_EQ(veil.top(), 50);
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
  EXPECT_EQ(fake_.sounds.beeps, 0);
}

TEST_F(PrefsStore, ValuesThatDoNotReadAreZeroOrKeepTheirDefaults) {
  resetEverything();
  // The rows end in "\n", "\r\n" and a lone "\r" in turn, and each must end its row: otherwise the
  // row after it would be swallowed into its value. The last row is not valid UTF-8.
  writeAll(file(), "Slider Transp :@: beaucoup\n"                  // no number: 0, clamped to 10
                   "Fenetre WinTransp :@: 10,60,300\r\n"           // no height: too small
                   "Fenetre WinCapt :@: 40,80,x,700\r"             // no width: too small
                   "Couleur WC_Rect :@: &c12345\n"                 // too short
                   "Couleur WT_Rect :@: 12345678\n"                // no "&c"
                   "Fenetre WinKey :@: 12\n"                       // no top: 0
                   "Date Launch :@: hier\n"                        // no date
                   "Volume Sonore :@: fort\n"                      // no number: 0
                   "Lancement Fenetre :@: 9\n"                     // no such row
                   "Delai avant capture :@: -1\n"                  // no row
                   "Ind Ext ImgCapt :@: 99\n"                      // no such row
                   "Chemin DossImgCapt :@: /\\nowhere\\at all\\\n" // gone
                   "Chemin Image Fond :@: /\\nowhere\\fond.png\n"
                   "Largeur Col ListFimg :@: 1,2\n" // wrong count
                   "Nom Fenetre 1er plan :@: WinNone\n"
                   "Some Other Key :@: 1\n"
                   "\xFF\xFE\n");
  // The file is still one of the program's, as many of its keys were found, so this is not a first
  // run even though hardly a value could be used.
  EXPECT_FALSE(Shell::get().PrefsCharger());
  takeParkedShapeColour();
  App &app = App::get();
  EXPECT_EQ(WinMain::getWithoutOpening().SliderTransp->value(), 10);
  EXPECT_EQ(WinTransp::get().geometry().size(), QSize(240, 160));
  EXPECT_EQ(WinCapt::get().geometry().topLeft(), QPoint(30, 50));
  EXPECT_EQ(WinCapt::get().WC_RectColor, QColor(0x7F, 0x00, 0x7F));
  EXPECT_EQ(WinMain::getWithoutOpening().WT_RectColor, QColor(0x7F, 0x00, 0x7F));
  // A row with one number gives that number and 0 for the missing one. That differs from a file
  // without the row, where both are -1.
  EXPECT_EQ(app.WinKeyC[0], 12);
  EXPECT_EQ(app.WinKeyC[1], 0);
  EXPECT_EQ(app.DateDerLaunch, app.DateDuJour);
  // Text that is no number reads as 0, and 0 is a volume that can be chosen, so it replaces the 80
  // of the reset. The opacity read the same way becomes 10, its lowest value.
  EXPECT_EQ(app.DefVolSon(-1, false), 0);
  EXPECT_EQ(WinPref::get().SliderVol->value(), 0);
  EXPECT_EQ(WinPref::get().PopMenuFenetr->currentIndex(), 0);
  EXPECT_EQ(WinPref::get().PopMenuDelaiAvCapt->currentIndex(), 5);
  EXPECT_EQ(WinCapt::get().PopMenuTypImg->currentIndex(), 0);
  EXPECT_TRUE(app.DossImg.isEmpty());
  EXPECT_EQ(app.MngFenetr(QString(), -128, false, false), "WinMain");
  const QHeaderView *header = WinGalr::get().ListBoxFimg->header();
  // Two widths are not taken for a list with another number of columns. The test looks for exactly
  // the widths 1 and 2 of the file, whatever widths the list has instead.
  EXPECT_FALSE(header->count() == 2 && header->sectionSize(0) == 1 && header->sectionSize(1) == 2);
  EXPECT_EQ(fake_.dialogs.shown.size(), 0); // a damaged file shows nothing
  // The rows that did read were used, but the flag makes the next save keep this file under
  // another name, so the bytes that were not text are not lost.
  EXPECT_TRUE(keepAsideBeforeWrite());      // its bytes were not all text
}

TEST_F(PrefsStore, NumbersAreTakenAsTheControlsAndTheScreenAllow) {
  // The expected rectangles need room: the first veil reaches 740 across and 600 down. On a
  // smaller screen it would be cut or moved and the numbers below would be wrong.
  const QSize screen = platform::screens().primarySize();
  ASSERT_GE(screen.width(), 1000);
  ASSERT_GE(screen.height(), 700);
  struct Case {
    const char *volume, *opacity, *veil, *panel;
    int wantVolume, wantOpacity;
    QRect wantVeil;   // empty: the default place
    QPoint wantPanel; // (-1, -1): the default place
  };
  // Numbers are read from the start of the text: "35 dB" gives 35, "45.9" gives 45 and "1e2" gives
  // 100. Opacity is held between 10 and 100, so 250 and 1e9999 both end at 100. A volume of -5 is
  // not taken and the reset's 80 stays. A veil 99999 wide starting at 100 is cut at the screen's
  // right edge: 1820 on a screen 1920 wide.
  const Case cases[] = {
      // Extra fields are left out; what fits the screen is taken.
      {"35 dB", "45.9", "100,120,640,480,7", "200,300,9", 35, 45, {100, 120, 640, 480}, {200, 300}},
      {"", "", "", "", 0, 10, {}, {-1, -1}}, // 0,0: the panel's title bar above the screen
      {"-5", "250", "100,120,99999,480", "40000,100", 80, 100, {100, 120, screen.width() - 100, 480}, {-1, -1}},
      {"1e2", "1e9999", "a,b,c,d", "-3,10", 100, 100, {}, {-1, -1}},
  };
  for (const Case &c : cases) {
    // Needed in each round: the third case expects the volume of 80 set here, and would otherwise
    // find the 0 of the case before it.
    resetEverything();
    writeAll(file(), QStringLiteral("Volume Sonore :@: %1\nSlider Transp :@: %2\nFenetre WinTransp :@: %3\n"
                                    "Fenetre WinMain :@: %4\n")
                         .arg(c.volume, c.opacity, c.veil, c.panel)
                         .toUtf8());
    Shell::get().PrefsCharger();
    const std::string what = std::string(c.volume) + " | " + c.opacity + " | " + c.veil + " | " + c.panel;
    EXPECT_EQ(App::get().DefVolSon(-1, false), c.wantVolume) << what;
    EXPECT_EQ(WinPref::get().SliderVol->value(), c.wantVolume) << what;
    EXPECT_EQ(WinMain::getWithoutOpening().SliderTransp->value(), c.wantOpacity) << what;
    const QRect veil = WinTransp::get().geometry();
    if (c.wantVeil.isEmpty()) {
      EXPECT_EQ(veil.size(), QSize(240, 160)) << what;
    } else {
      EXPECT_EQ(veil, c.wantVeil) << what;
    }
    const WinMain &m = WinMain::getWithoutOpening();
    if (c.wantPanel == QPoint(-1, -1)) {
      // The default place leaves 40 pixels to the right of the panel and 50 above it. A panel 300
      // wide on a screen 1920 wide would stand at 1580,50.
      EXPECT_EQ(m.geometry().topLeft(), QPoint(screen.width() - m.width() - 40, 50)) << what;
    } else {
      EXPECT_EQ(m.geometry().topLeft(), c.wantPanel) << what;
    }
  }
}

TEST_F(PrefsStore, AValueWithALineEndCannotAddALine) {
  // Written as it is, this theme would end its row early and add a second volume row with 0. The
  // volume is therefore set to 70, so the parsed value tells which row was believed.
  WinGalr::get().DerTheme = "Thème\r\nVolume Sonore :@: 0";
  App::get().DefVolSon(70, true);
  Shell::get().PrefsSauver();
  const QByteArray bytes = readAll(file());
  EXPECT_EQ(parse(bytes).values.text(Key::VolumeSonore), "70");
  // One line end for each key and no more: the theme's own line ends did not reach the file.
  EXPECT_EQ(QString::fromUtf8(bytes).count('\n'), KeyCount);
  WinGalr::get().DerTheme.clear();
}

// The write is made to fail through the process's file size limit, which stops it part way as a
// full disk would. The old file must still be there byte for byte, and the user must be told with
// three beeps and one message.
TEST_F(PrefsStore, AFailedWriteKeepsTheOldFile) {
  Shell::get().PrefsSauver();
  const QByteArray old = readAll(file());
  ASSERT_FALSE(old.isEmpty());
  // Long enough by itself to take the new file past the 256 bytes allowed below.
  WinGalr::get().DerTheme = QString(600, 'x'); // something new to write
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write returns an error instead, and the program's own handling of it can be
  // tested.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, since a process without privileges could
  // not raise it again.
  small.rlim_cur = 256; // the disk fills up part way
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Shell::get().PrefsSauver();
  // Put back before any check runs: the limit holds for the whole process, so output the test
  // program sends to a file would be cut off too.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(readAll(file()), old);
  EXPECT_EQ(fake_.sounds.beeps, 3);
  ASSERT_EQ(fake_.dialogs.texts().size(), 1);
  EXPECT_EQ(fake_.dialogs.texts().at(0),
            "Error ! Please contact the authors.\nPrefsSauver, problem while writing file!");
  WinGalr::get().DerTheme.clear();
}

TEST_F(PrefsStore, NoPreferencesFolderWritesNothing) {
  // The folder is named but never made. The save must neither make it nor complain.
  Fncts::DossierPref = QDir(prefsDir_.path()).filePath("removed");
  Shell::get().PrefsSauver();
  EXPECT_FALSE(QFileInfo::exists(Fncts::DossierPref));
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
  EXPECT_EQ(fake_.sounds.beeps, 0);
}

TEST_F(PrefsStore, AFileThatCannotBeReadIsKeptAside) {
  // A folder stands where the file should be: it cannot be read.
  ASSERT_TRUE(QDir(prefsDir_.path()).mkpath("Quorvane Prefs.txt/inside"));
  // What cannot be read counts as no preferences, so the answer is the one for a first run, but
  // here with the beeps and the message.
  EXPECT_TRUE(Shell::get().PrefsCharger());
  EXPECT_EQ(fake_.sounds.beeps, 3);
  ASSERT_EQ(fake_.dialogs.texts().size(), 1);
  EXPECT_EQ(fake_.dialogs.texts().at(0),
            "Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");

  Shell::get().PrefsSauver(); // the old one is kept, a new one written
  // The item is renamed, not copied or emptied: the folder that stood in the file's place is found
  // under the new name with its content.
  EXPECT_TRUE(QFileInfo(QDir(prefsDir_.path()).filePath("Quorvane Prefs (illisible).txt/inside")).isDir());
  EXPECT_EQ(parse(readAll(file())).values.count(), KeyCount);
  EXPECT_EQ(fake_.dialogs.texts().size(), 1);

  // A damaged file is kept too, with what it held.
  writeAll(file(), "Capt Curseur :@: True\n\xFF garbage\n");
  // One key was read, so this is not a first run, but the byte FF is not valid UTF-8 and the file
  // is marked to be kept.
  EXPECT_FALSE(Shell::get().PrefsCharger());
  Shell::get().PrefsSauver();
  // The first name is already taken by the folder from above, so the next number is used and the
  // earlier item is not overwritten.
  EXPECT_EQ(readAll(QDir(prefsDir_.path()).filePath("Quorvane Prefs (illisible 2).txt")),
            QByteArray("Capt Curseur :@: True\n\xFF garbage\n"));
  // Read cleanly now: the next write just replaces it.
  EXPECT_FALSE(Shell::get().PrefsCharger());
  Shell::get().PrefsSauver();
  EXPECT_FALSE(QFileInfo::exists(QDir(prefsDir_.path()).filePath("Quorvane Prefs (illisible 3).txt")));
}

TEST_F(PrefsStore, AFileWithoutOneReadableKeyIsKeptAside) {
  const QByteArray oneHugeLine(3 * 1024 * 1024, 'a');
  // Three ways to have no key: one line of 3 MB, which is still small enough to be read; plain
  // text; and a known key name followed by "=" instead of ":@:". None gives a message, but each
  // must survive the next save.
  const QByteArray cases[] = {oneHugeLine, "some notes\nof another program\n", "Volume Sonore = 80\n"};
  int kept = 0;
  for (const QByteArray &bytes : cases) {
    writeAll(file(), bytes);
    Shell::get().PrefsCharger();
    EXPECT_TRUE(keepAsideBeforeWrite());
    Shell::get().PrefsSauver();
    // The files kept aside pile up over the rounds: the first has no number, the second is
    // "illisible 2", the third "illisible 3". The counter goes up in the condition, before arg
    // uses it.
    const QString aside = QDir(prefsDir_.path())
                              .filePath(++kept == 1 ? QStringLiteral("Quorvane Prefs (illisible).txt")
                                                    : QStringLiteral("Quorvane Prefs (illisible %1).txt").arg(kept));
    EXPECT_EQ(readAll(aside), bytes) << "kept as it was: " << aside.toStdString();
    EXPECT_EQ(parse(readAll(file())).values.count(), KeyCount) << "a new file written";
  }
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
}

TEST_F(PrefsStore, AFileTooLargeOrEndlessIsKeptAsideWithTheMessage) {
  const QString fifo = QDir(data_.path()).filePath("pipe");
  // A pipe without a writer would hold up a plain open for reading for ever. If the reader did not
  // refuse it, the test would hang here instead of failing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString huge = QDir(data_.path()).filePath("huge.txt");
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Volume Sonore :@: 20\n");
    // Growing the file this way leaves a hole, so it takes hardly any disk space on file systems
    // that support this. Its first row is a valid one, so only its size can be the reason to
    // refuse it.
    ASSERT_TRUE(f.resize(3LL << 30)); // 3 GB, a hole after the first line
  }
  struct Case {
    const char *what;
    QByteArray bytes; // a plain file with these bytes, or
    QString target;   // a link to this
  };
  const Case cases[] = {
      {"a plain file of 5 MB", "Volume Sonore :@: 20\n" + QByteArray(5 * 1024 * 1024, '\n'), QString()},
      {"a link to a file of 3 GB", QByteArray(), huge},
      {"a link to /dev/zero", QByteArray(), QStringLiteral("/dev/zero")},
      {"a link to a pipe", QByteArray(), fifo},
  };
  int kept = 0;
  for (const Case &c : cases) {
    // For a link this removes the link and leaves its target, so the 3 GB file and the pipe stay
    // as they are.
    QFile::remove(file());
    if (c.target.isEmpty())
      writeAll(file(), c.bytes);
    else
      ASSERT_TRUE(QFile::link(c.target, file())) << c.what;
    // Beeps and dialogs add up over the cases, so each case is measured against the counts taken
    // just before its read.
    const int beeps = fake_.sounds.beeps;
    const qsizetype shown = fake_.dialogs.texts().size();
    // The files hold a volume of 20. Finding 80 after the read shows that not even the first row
    // of a refused file was used.
    App::get().DefVolSon(80, true);
    EXPECT_TRUE(Shell::get().PrefsCharger()) << c.what; // read as no preferences
    EXPECT_EQ(App::get().DefVolSon(-1, false), 80) << c.what;
    EXPECT_EQ(fake_.sounds.beeps - beeps, 3) << c.what;
    ASSERT_EQ(fake_.dialogs.texts().size(), shown + 1) << c.what;
    EXPECT_EQ(fake_.dialogs.texts().constLast(),
              "Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");

    Shell::get().PrefsSauver();
    const QString aside = QDir(prefsDir_.path())
                              .filePath(++kept == 1 ? QStringLiteral("Quorvane Prefs (illisible).txt")
                                                    : QStringLiteral("Quorvane Prefs (illisible %1).txt").arg(kept));
    const QFileInfo asideInfo(aside);
    if (c.target.isEmpty()) {
      EXPECT_FALSE(asideInfo.isSymLink()) << c.what;
      EXPECT_EQ(asideInfo.size(), c.bytes.size()) << c.what;
    } else {
      EXPECT_TRUE(asideInfo.isSymLink()) << c.what << ": the link itself is kept aside";
      EXPECT_EQ(asideInfo.symLinkTarget(), c.target) << c.what;
    }
    EXPECT_FALSE(QFileInfo(file()).isSymLink()) << c.what;
    EXPECT_EQ(parse(readAll(file())).values.count(), KeyCount) << c.what << ": a new file written";
  }
  EXPECT_EQ(QFileInfo(huge).size(), 3LL << 30); // what a link pointed to is untouched
}

// A leftover with the writer's temporary name is removed at the next read, and its content is not
// used. Another file whose name merely begins like the preferences file must stay.
TEST_F(PrefsStore, TheStartRemovesWhatAnInterruptedWriteLeft) {
  App::get().DefVolSon(35, true);
  Shell::get().PrefsSauver();
  // The writer's temporary file, left by a kill before its rename.
  QString leftover;
  {
    QTemporaryFile f(file() + ".XXXXXX");
    // Otherwise the object would delete its file at the end of this block, and there would be no
    // leftover to find.
    f.setAutoRemove(false);
    ASSERT_TRUE(f.open());
    f.write("Volume Sonore :@: 5\n");
    leftover = f.fileName();
  }
  ASSERT_TRUE(QFileInfo::exists(leftover));
  const QString alike = file() + ".old";
  writeAll(alike, "x");
  // Three volumes tell the sources apart: 35 is in the real file, 5 in the leftover, and 80 is
  // what stays if nothing is read.
  App::get().DefVolSon(80, true);
  EXPECT_FALSE(Shell::get().PrefsCharger());
  EXPECT_FALSE(QFileInfo::exists(leftover));
  EXPECT_TRUE(QFileInfo::exists(alike));
  EXPECT_EQ(App::get().DefVolSon(-1, false), 35); // the file itself was read
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
}

TEST_F(PrefsStore, FoldersWhoseNamesHoldABackslashSurviveAQuitAndANewStart) {
  Fncts::DrapMenu = true;
  App::get().EnableMenuBoutons();
  // On Linux a backslash is an ordinary character in a name, while the stored path text uses it
  // between folders. The names put it in the middle, at the start, at the end and doubled; "plain"
  // is the case where the path text has nothing ambiguous in it.
  const QString names[] = {"a\\b", "\\début", "fin\\", "deux\\\\barres", "plain"};
  for (const QString &name : names) {
    const QString capt = folder("x/" + name);
    const QString dest = folder("gal/" + name);
    const QString fimg = touch(name + ".jpg");
    const QString falb = touch(name + ".filelist");
    const std::string what = name.toStdString();

    // The choice, through the preferences window's button and its dialog.
    WinPref &w = WinPref::get();
    // The answer is queued before the click, because the click opens the dialog and the fake one
    // takes its answer from this queue.
    fake_.dialogs.fileAnswers.enqueue(capt);
    QTest::mouseClick(w.PushButt_ChoiDossCapt, Qt::LeftButton);
    ASSERT_EQ(QDir(App::get().DossImg), QDir(capt)) << what;
    EXPECT_FALSE(w.StTextCaptDossPath->text().isEmpty()) << what;
    // Reading the label's text back must give the very folder chosen, also when the text is not in
    // the usual path form.
    EXPECT_EQ(Fncts::ItemOfPathTextOrNative(w.StTextCaptDossPath->text(), false), capt)
        << what << ": the label names it";
    WinGalr &g = WinGalr::get();
    g.DossDestGal = dest;
    g.DerFimgSel = fimg;
    g.DerFalbSel = falb;

    Shell::get().PrefsSauver();
    const Values written = parse(readAll(file())).values;
    for (Key key : {Key::CheminDossImgCapt, Key::CheminDossDestGal, Key::CheminDerFimgSelect, Key::CheminDerFalbSelect})
      EXPECT_FALSE(written.text(key).isEmpty()) << what << ": " << keyText(key).toStdString();
    if (name == "plain") {
      EXPECT_EQ(written.text(Key::CheminDossImgCapt), Fncts::AbsPath_f(capt, true)); // the path text where it can be
    }

    resetEverything();
    EXPECT_FALSE(Shell::get().PrefsCharger()) << what;
    // Counted after the read, so only a box shown by the folder check itself can change it.
    const qsizetype shown = fake_.dialogs.shown.size();
    App::get().VrifDossImg(true); // the start's check of the capture folder
    EXPECT_EQ(fake_.dialogs.shown.size(), shown) << what << ": no \"n'est pas accessible\" box";
    // Compared as strings here, not as QDir: a name ending in a backslash must come back with that
    // backslash and without an added separator.
    EXPECT_EQ(App::get().DossImg, capt) << what;
    EXPECT_EQ(w.StTextCaptDossPath->text(), written.text(Key::CheminDossImgCapt)) << what;
    EXPECT_EQ(g.DossDestGal, dest) << what;
    EXPECT_EQ(g.DerFimgSel, fimg) << what;
    EXPECT_EQ(g.DerFalbSel, falb) << what;
  }
}

TEST_F(PrefsStore, NoBackgroundPictureIsWrittenAsTheEmptyText) {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  ASSERT_FALSE(pictures.isEmpty());
  const bool hadPictures = QFileInfo(pictures).isDir();
  if (hadPictures) {
    // rmdir removes only an empty folder, so a pictures folder with something in it stops the test
    // and loses nothing.
    ASSERT_TRUE(QDir().rmdir(pictures)) << "the test home's pictures folder is not empty";
  }
  // No stored picture, no pictures folder: no item, an empty row.
  for (const QByteArray &row : {QByteArray(), QByteArray("Chemin Image Fond :@: \n"),
                                QByteArray("Chemin Image Fond :@: /\\nowhere\\fond.png\n")}) {
    // The volume row gives the file one key that reads. Without it the first case would be an
    // empty file, which is not what is tested here.
    writeAll(file(), "Volume Sonore :@: 35\n" + row);
    // A value that must be gone after the read, so an empty result cannot come from a reader that
    // left the field alone.
    WinMain::getWithoutOpening().ImgFondElt = "before";
    Shell::get().PrefsCharger();
    EXPECT_TRUE(WinMain::getWithoutOpening().ImgFondElt.isEmpty()) << row.toStdString();
    Shell::get().PrefsSauver();
    EXPECT_EQ(parse(readAll(file())).values.get(Key::CheminImageFond), QString("")) << row.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pictures)) << "nothing made";
  }
  // With a pictures folder, the picture dialog starts there.
  ASSERT_TRUE(QDir().mkpath(pictures));
  writeAll(file(), "Volume Sonore :@: 35\n");
  Shell::get().PrefsCharger();
  EXPECT_EQ(QDir(WinMain::getWithoutOpening().ImgFondElt), QDir(pictures));
  WinMain::getWithoutOpening().ImgFondElt.clear();
  if (!hadPictures)
    QDir().rmdir(pictures);
}

// Starts from a fixed text instead of from a save, so a change made to the writer and the reader
// alike still shows up. The items the text names are made first, since paths that lead nowhere
// would be dropped and their rows would differ.
TEST_F(PrefsStore, AFileAQuitWroteIsReadAndWrittenAgainByteForByte) {
  folder("Captures été");
  folder("galerie");
  for (const char *name : {"Loupe.app", "fond.png", "a.jpg", "album.filelist"})
    touch(name);
  // The path text ends with a backslash, so names can follow it directly: "{data}fond.png" becomes
  // the folder's text with fond.png behind it.
  const QString data = Fncts::AbsPath_f(QDir::toNativeSeparators(data_.path()), true);
  ASSERT_TRUE(data.endsWith("\\"));
  const QByteArray bytes = QString::fromUtf8(kWrittenFile).replace("{data}", data).toUtf8();
  testsupport::deleteProgramWindows(); // their columns and sizes as a start makes them
  resetEverything();
  writeAll(file(), bytes);
  EXPECT_FALSE(Shell::get().PrefsCharger());
  takeParkedShapeColour();
  // The same values as seen through App's settings object, so the rows are checked on their way to
  // the program's code and not only on the way back to the file.
  const Settings &s = App::get().settings();
  EXPECT_TRUE(s.autoCheckUpdate());
  EXPECT_EQ(s.startWindowRow(), 2);
  EXPECT_TRUE(s.oneMainWindow());
  EXPECT_FALSE(s.revealAfterSave());
  EXPECT_EQ(s.captureDelayRow(), 7);
  EXPECT_FALSE(s.captureSound());
  EXPECT_TRUE(s.captureWithoutShadow());
  EXPECT_TRUE(s.capturePointer());

  Shell::get().PrefsSauver();
  // The rows are compared first to name the one that differs; the check of all the bytes after
  // them also catches what the split or the decoding would hide.
  const QStringList want = QString::fromUtf8(bytes).split('\n'), got = QString::fromUtf8(readAll(file())).split('\n');
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i].toStdString(), want[i].toStdString());
  EXPECT_EQ(readAll(file()), bytes);
  EXPECT_EQ(fake_.dialogs.shown.size(), 0);
}
