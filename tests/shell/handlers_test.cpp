/*
 * Sends menu items by name through DispatchMenuItem and checks what each one leads to. The
 * fixture's fake dialogs take answers queued before the dispatch, and the fakes record what was
 * shown, opened or sounded for the checks that follow. A disabled item is reported as handled but
 * does nothing, so some tests call Event_MenuBarSelected again after changing the state an item
 * depends on.
 */
#include "ShellFixture.h"
#include "shell/Shell.h"

#include "about/WinInfos.h"
#include "keyviewer/WinKey.h"
#include "measure/update/URLConnection.h"
#include "text/Localisation.h"
#include "util/ScopedValue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using Kind = platform::fakes::FakeDialogs::Kind;

class Handlers : public ShellFixture {
protected:
  App &app = App::get();
  int aboutShown = 0;
  void SetUp() override {
    ShellFixture::SetUp();
    // The runner counts the call and closes the window at once, so a dispatch that opens it
    // returns without a user. It captures this, so it must not outlive the fixture.
    WinInfos::setModalRunnerForTests([this](WinInfos &w) {
      ++aboutShown;
      w.close();
    });
    // Gives the items their enabled state before the test body, which can then dispatch straight
    // away.
    app.Event_MenuBarSelected();
  }
  void TearDown() override {
    // Removes the lambda while the fixture it points to still exists; a later test would otherwise
    // call into a destroyed object.
    WinInfos::setModalRunnerForTests({});
    ShellFixture::TearDown();
  }
  // The flag goes back to true without a second refresh, so the items keep the state they got
  // while it was false. What holds a handler back is then the item's own state, not the flag.
  void disableAll() {
    Fncts::DrapMenu = false;
    app.Event_MenuBarSelected();
    Fncts::DrapMenu = true;
  }
};

TEST_F(Handlers, DisabledItemsDoNothingButReportHandled) {
  disableAll();
  const int before = fake.dialogs.shown.size();
  // Goes through the registered names, so a newly added handler is covered with no change here.
  for (const QString &name : Shell::get().RegisteredHandlerNames()) {
    // Counted again for each item, so that a failure names the item that opened a dialog; the
    // count taken before the loop covers the whole run.
    const int n = fake.dialogs.shown.size();
    const bool on = MenuBar1::get().item(name)->isEnabled();
    EXPECT_TRUE(Shell::get().DispatchMenuItem(name)) << name.toStdString();
    EXPECT_EQ(fake.dialogs.shown.size(), n) << name.toStdString() << " enabled=" << on;
  }
  EXPECT_EQ(fake.dialogs.shown.size(), before);
  EXPECT_TRUE(fake.opener.urls.isEmpty());
  EXPECT_EQ(aboutShown, 0);
  EXPECT_FALSE(WinCapt::get().isVisible());
  EXPECT_FALSE(WinGalr::get().isVisible());
  EXPECT_FALSE(app.DejaDonne);
}

TEST_F(Handlers, BringForwardAndCloseWindowItems) {
  const std::pair<const char *, const char *> cases[] = {
      {"WinCapt1erPlan", "WinCapt"}, {"WinGalr1erPlan", "WinGalr"}, {"WinCoord1erPlan", "WinMain"}};
  for (const auto &[item, window] : cases) {
    // Another window is made current first, because the item of the current window is disabled.
    // The WinCapt case starts from WinMain, the other two from WinCapt.
    app.MngFenetr(QString(window) == "WinCapt" ? "WinMain" : "WinCapt", 0, false, false);
    app.Event_MenuBarSelected();
    EXPECT_TRUE(Shell::get().DispatchMenuItem(item));
    EXPECT_EQ(app.MngFenetr(QString(), -128, false, false), QString(window));
  }
  // The last case left WinMain current, so that is the window the close item must hide.
  app.Event_MenuBarSelected();
  EXPECT_TRUE(WinMain::get().isVisible());
  Shell::get().DispatchMenuItem("WinFermerFenetr");
  EXPECT_FALSE(WinMain::get().isVisible());
}

TEST_F(Handlers, CaptureItemsRouteToTheEditor) {
  QTemporaryDir dir;
  // The quick save asks for no path: it writes to this folder under the name in TxtFieldNomSauv,
  // here as copie.png.
  app.DossImg = dir.path();
  Shell::get().DispatchMenuItem("CaptChoiFich");
  EXPECT_TRUE(WinCapt::get().isVisible());
  ASSERT_EQ(fake.dialogs.count(Kind::Open), 1);
  EXPECT_EQ(fake.dialogs.shown.last().file.title, Localisation::Txt_SelectFichImg());

  // With a picture, the quick save writes into the capture folder.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString source = dir.filePath("source.png");
  ASSERT_TRUE(picture.save(source));
  WinCapt::get().ActOuvrF(source);
  WinCapt::get().TxtFieldNomSauv->setText("copie");
  // The items still hold the state from SetUp, when this picture was not yet open, so they are
  // refreshed before saving.
  app.Event_MenuBarSelected();
  ASSERT_TRUE(CaptEnreg()->isEnabled());
  Shell::get().DispatchMenuItem("CaptEnreg");
  EXPECT_TRUE(QFile::exists(dir.filePath("copie.png")));
  EXPECT_EQ(QImage(dir.filePath("copie.png")).size(), QSize(40, 20));
  EXPECT_FALSE(WinCapt::get().DrapSauverImg());

  // The answer has no extension, yet autre.png is expected, so the handler's side must add it. A
  // Save count of 1 also shows that the quick save above opened no save dialog.
  fake.dialogs.fileAnswers.enqueue(dir.filePath("autre"));
  Shell::get().DispatchMenuItem("CaptEnregSs");
  EXPECT_EQ(fake.dialogs.count(Kind::Save), 1);
  EXPECT_TRUE(QFile::exists(dir.filePath("autre.png")));
  WinCapt::get().DebutCapt(QString(), false, false);
}

TEST_F(Handlers, GalleryItemsPassTheirModes) {
  QTemporaryDir dir;
  app.DossImg = dir.path();
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(dir.filePath("a.png")));
  ASSERT_TRUE(picture.save(dir.filePath("b.jpg")));

  // The folder holds just a.png and b.jpg, hence two rows. They stay in the list and are what the
  // save cases below write out.
  fake.dialogs.fileAnswers.enqueue(dir.path());
  Shell::get().DispatchMenuItem("GalrChoiDoss");
  EXPECT_TRUE(WinGalr::get().isVisible());
  EXPECT_EQ(WinGalr::get().ListBoxFimg->topLevelItemCount(), 2);

  // An empty answer is a cancelled dialog, so the two rows must survive; these steps check which
  // kind of dialog opens.
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  Shell::get().DispatchMenuItem("GalrChoiFich");
  EXPECT_EQ(fake.dialogs.shown.last().kind, Kind::Open);
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  Shell::get().DispatchMenuItem("GalrChoiAlb");
  EXPECT_EQ(fake.dialogs.shown.last().kind, Kind::Open);

  // The number is both the mode given to ListText and part of the file name, so the cases do not
  // overwrite each other. The queued answer has no extension: mode 0 ends up in liste0.txt, mode 4
  // in liste4.filelist.
  const std::pair<const char *, int> saves[] = {{"GalrSauvAlb", 4},
                                                {"GalrSauvLtxtAbs", 0},
                                                {"GalrSauvLtxtNat", 1},
                                                {"GalrSauvLtxtShl", 2},
                                                {"GalrSauvLtxtUrl", 3}};
  for (const auto &[item, mode] : saves) {
    const QString target = dir.filePath(QString("liste%1").arg(mode));
    fake.dialogs.fileAnswers.enqueue(target);
    Shell::get().DispatchMenuItem(item);
    const QString written = target + (mode == 4 ? ".filelist" : ".txt");
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << item;
    EXPECT_EQ(QString::fromUtf8(f.readAll()), WinGalr::get().ListText(mode)) << item;
  }
  // A path list: its header line, then the URL paths.
  EXPECT_TRUE(WinGalr::get().ListText(3).section(QLatin1Char('\n'), 1).startsWith("file://"));
  // The window is shared through get(), so the rows are removed here, not left for a later test.
  WinGalr::get().ListBoxFimg->clear();
}

TEST_F(Handlers, AboutDonationAndUpdateItems) {
  Shell::get().DispatchMenuItem("AppleApropos");
  EXPECT_EQ(aboutShown, 1);
  // Set to false first, so that the true checked below can only come from the dispatch.
  app.DejaDonne = false;
  Shell::get().DispatchMenuItem("AppleDon");
  EXPECT_TRUE(app.DejaDonne);
  ASSERT_EQ(fake.opener.urls.size(), 1);
  EXPECT_EQ(fake.opener.urls.first().toString(), App::DonationPageUrl());
  EXPECT_TRUE(App::DonationPageUrl().startsWith("https://"));
  EXPECT_TRUE(App::DonationPageUrl().endsWith("/site/PayPage.html?Quorvane"));

  URLConnection *c = WinMain::get().URLCnctVerMaJ;
  // The request goes to the local machine, so no outside server is involved.
  c->setServerOverride(QUrl("https://127.0.0.1:9"));
  const bool alert = Fncts::AlertVerAjour;
  Shell::get().DispatchMenuItem("AppleVMaJ");
  EXPECT_GE(c->inFlight(), 1) << "sent, not waited for";
  EXPECT_EQ(Fncts::AlertVerAjour, alert);
  EXPECT_TRUE(App::UpdateCheckUrl().endsWith("/Brenlow/NtVers/Quorvane_V.txt"));
}

TEST_F(Handlers, HelpMessageAndItsThreeAnswers) {
  const QString msg = App::HelpMessage();
  const QStringList lines = msg.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "L'aide n'est pas disponible pour Quorvane.");
  EXPECT_EQ(lines[1], "Veuillez lire “À propos de Quorvane”.");
  EXPECT_EQ(lines[2], " ");
  EXPECT_TRUE(lines[3].startsWith("Cette version a été compilée pour "));
  EXPECT_TRUE(lines[3].endsWith(" le " + App::BuildStamp() + "."));
  // Counts no-break spaces (U+00A0) only; replacing them with ordinary spaces would fail here.
  EXPECT_EQ(App::BuildStamp().count(QChar(0x00A0)), 2);

  using A = platform::MessageAnswer;
  // One answer is used per dispatch, in this order. Cancel does nothing, Alternate opens the help
  // page, Action shows the about window, and Other does nothing either.
  for (A a : {A::Cancel, A::Alternate, A::Action, A::Other})
    fake.dialogs.messageAnswers.enqueue(a);
  Shell::get().DispatchMenuItem("AideAide");
  // Refers into the recorded list, so it is read before the next dispatch, which adds an entry and
  // may move the others.
  const auto &shown = fake.dialogs.shown.last().message;
  // Only the start of the body is compared, so more text may follow the message.
  EXPECT_EQ(shown.body.left(msg.size()), msg);
  EXPECT_EQ(shown.action, "Lire À propos");
  EXPECT_EQ(shown.cancel, "Fermer");
  EXPECT_EQ(shown.alternate, "FAQ");
  EXPECT_EQ(aboutShown, 0);
  EXPECT_TRUE(fake.opener.urls.isEmpty());
  Shell::get().DispatchMenuItem("AideAide");
  ASSERT_EQ(fake.opener.urls.size(), 1);
  EXPECT_EQ(fake.opener.urls.first().toString(), App::HelpPageUrl());
  EXPECT_EQ(aboutShown, 0);
  Shell::get().DispatchMenuItem("AideAide");
  EXPECT_EQ(aboutShown, 1);
  EXPECT_EQ(fake.opener.urls.size(), 1);
  Shell::get().DispatchMenuItem("AideAide");
  EXPECT_EQ(aboutShown, 1);
}

TEST_F(Handlers, PreferencesWindowOrFolder) {
  WinMain &m = WinMain::get();
  WinPref &p = WinPref::get();
  m.DisclosTriang->setChecked(false);
  p.DpRabaissDisclosTriang = false;
  fake.keys.shiftDown = true; // Shift alone: the window
  Shell::get().DispatchMenuItem("ApplePrefs");
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(m.DisclosTriang->isChecked());
  EXPECT_TRUE(p.DpRabaissDisclosTriang);
  // Unfolded already: the flag is left alone; a visible window is not moved.
  p.DpRabaissDisclosTriang = false;
  // Moved by 13 pixels so that a handler placing the window again would be noticed. The position
  // is read back because the window system may adjust a move.
  p.move(p.x() + 13, p.y());
  const QPoint at = p.pos();
  Shell::get().DispatchMenuItem("ApplePrefs");
  EXPECT_FALSE(p.DpRabaissDisclosTriang);
  EXPECT_EQ(p.pos(), at);
  // Hidden here so that the later check can tell whether the folder case opens it.
  p.hide();

  // Shift and Alt: the folder, or one beep without one.
  fake.keys.altDown = true;
  QTemporaryDir dir;
  ScopedValue folder(Fncts::DossierPref, dir.path());
  Shell::get().DispatchMenuItem("ApplePrefs");
  EXPECT_EQ(fake.opener.opened, QStringList{dir.path()});
  EXPECT_FALSE(p.isVisible());
  Fncts::DossierPref.clear();
  // Compared as a difference, since earlier steps may have beeped. The opened list staying at one
  // entry shows that an empty folder path is not passed on.
  const int beeps = fake.sounds.beeps;
  Shell::get().DispatchMenuItem("ApplePrefs");
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
  EXPECT_EQ(fake.opener.opened.size(), 1);
}

TEST_F(Handlers, KeyViewerItemOpensThenCloses) {
  // The item toggles, so the start is set by hand: the first dispatch shows the window and sets
  // the flag, the second undoes both.
  app.WKeyAff = false;
  Shell::get().DispatchMenuItem("FichWinKey");
  EXPECT_TRUE(WinKey::get().isVisible());
  EXPECT_TRUE(app.WKeyAff);
  Shell::get().DispatchMenuItem("FichWinKey");
  EXPECT_FALSE(WinKey::get().isVisible());
  EXPECT_FALSE(app.WKeyAff);
}

TEST_F(Handlers, MagnifierChoiceCancelledLeavesTheBox) {
  WinMain &m = WinMain::get();
  m.CheckBoxLcLoupe->setChecked(false);
  // Emptied so that no earlier choice of file is there when the dialog is cancelled.
  app.LoupeElt.clear();
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  Shell::get().DispatchMenuItem("CoordChoixLoupe");
  EXPECT_EQ(fake.dialogs.count(Kind::Open), 1);
  EXPECT_FALSE(m.CheckBoxLcLoupe->isChecked());
  EXPECT_TRUE(Fncts::AinitProg);
}

} // namespace
