// The editor with the shell behind it: the rotation, whose steps the job
// poller runs on the panel's timer; the save through the menu; the capture
// folder's check before a quick save.
#include "app/App.h"
#include "capture/CaptureTesting.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "platform/KeyState.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/Shell.h"
#include "util/Fncts.h"

#include "../../capture/EditorFixture.h"
#include "ShellWindowFixture.h"
#include "StopHold.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// The editor's window with the panel and the menu's handlers in place.
class EditorWithShell : public ShellWindowFixture {
protected:
  void SetUp() override {
    ShellWindowFixture::SetUp();
    Shell::get().AddMenuHandlers();
  }
};

class Editor : public EditorOn<EditorWithShell> {};

// What the canvas shows, read from its pixels, after each act that changes
// the picture: the editor shows every change the picture tells, whoever
// made it.
TEST_F(Editor, TheCanvasShowsThePictureAfterATurnAFlipAndACrop) {
  const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), yellow(255, 255, 0), grey(0x80, 0x80, 0x80);
  // 80 x 40 in four quarters: red, blue above green, yellow.
  QImage p(80, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x)
      p.setPixelColor(x, y, y < 20 ? (x < 40 ? red : blue) : (x < 40 ? green : yellow));
  p.setDotsPerMeterX(2835); // 72 dpi: one pixel a point
  p.setDotsPerMeterY(2835);
  ASSERT_TRUE(p.save(dir.filePath("quarters.png")));
  c->ActOuvrF(dir.filePath("quarters.png"));
  // The colour shown (dx, dy) points from where the picture is centred.
  const auto shown = [&](int dx, int dy) {
    QImage canvas(c->CanvImg->size(), QImage::Format_RGB32);
    c->CanvImg->render(&canvas);
    return QColor(canvas.pixel(c->View.canvX + dx, c->View.canvY + dy));
  };
  const struct {
    QPoint at;
    QColor colour;
  } opened[] = {{{-20, -10}, red}, {{20, -10}, blue}, {{-20, 10}, green}, {{20, 10}, yellow}, {{0, -30}, grey}};
  for (const auto &k : opened)
    ASSERT_EQ(shown(k.at.x(), k.at.y()).name(), k.colour.name()) << "opened, at " << k.at.x() << "," << k.at.y();

  // The job poller bound to its timer, as the panel's opening binds it.
  const QMetaObject::Connection poller =
      QObject::connect(WinMain::get().TimerAct, &QTimer::timeout, &WinMain::get(), &WinMain::TimerAct_Action);
  const auto unbind = qScopeGuard([&] { QObject::disconnect(poller); });
  c->PushButtRotD->click(); // a quarter turn clockwise: 40 x 80
  ASSERT_TRUE(testsupport::waitUntil([] { return Fncts::DrapMenu && App::get().ThrPt1().isEmpty(); }, 20000));
  // The flip turns it upside down, the crop keeps its upper half (inside the
  // frame's lines), shown around the frame's centre.
  const auto cropUpperHalf = [&] {
    c->Frame.OrgX = qint16(c->View.canvX - 20);
    c->Frame.OrgY = qint16(c->View.canvY - 40);
    c->Frame.RectX = qint16(c->View.canvX + 20);
    c->Frame.RectY = c->View.canvY;
    App::get().EnableMenuBoutons();
    c->PushButtCrop->click();
  };
  const struct {
    const char *act;
    std::function<void()> run;
    QList<std::pair<QPoint, QColor>> seen;
  } acts[] = {
      {"turned",
       [] {},
       {{{-10, -20}, green}, {{10, -20}, red}, {{-10, 20}, yellow}, {{10, 20}, blue}, {{30, 0}, grey}}},
      {"flipped",
       [&] { c->PushButtSymAxeH->click(); },
       {{{-10, -20}, yellow}, {{10, -20}, blue}, {{-10, 20}, green}, {{10, 20}, red}, {{30, 0}, grey}}},
      {"cropped", cropUpperHalf, {{{-10, 0}, yellow}, {{10, 0}, blue}, {{0, -30}, grey}, {{0, 30}, grey}}},
  };
  for (const auto &a : acts) {
    a.run();
    for (const auto &[at, colour] : a.seen)
      EXPECT_EQ(shown(at.x(), at.y()).name(), colour.name()) << a.act << ", at " << at.x() << "," << at.y();
  }
  EXPECT_EQ(c->TxtFieldDim->text(), "x1 - 38 x 38") << "the fields follow too: inside the frame's lines";
}

// A folder the system refuses to write, a read-only or a full disk, is the
// user's to mend, not a fault of the program: the quick save (the button)
// and the save dialog (the menu) alike say in French which folder and why,
// and the picture stays unsaved.
TEST_F(Editor, ASaveIntoAFolderThatCannotBeWrittenSaysWhichFolderAndWhy) {
  c->show();
  // Noise: no encoding makes it smaller than the full disk.
  QImage noise(160, 160, QImage::Format_RGB32);
  quint32 seed = 7;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
  ASSERT_TRUE(noise.save(dir.filePath("bruit.png")));
  c->ActOuvrF(dir.filePath("bruit.png"));
  ASSERT_EQ(c->ImgC_W(), 160);
  const struct {
    const char *options, *reason;
  } disks[] = {{"ro", "disque en lecture seule"}, {"size=16k", "disque plein"}};
  for (const auto &d : disks)
    for (const bool withDialog : {false, true}) {
      const QString folder = dir.filePath(QStringLiteral("disque %1 %2").arg(d.options).arg(withDialog));
      const testsupport::ScopedTmpfs disk(folder, QString::fromLatin1(d.options));
      if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";
      App::get().DossImg = folder;
      c->Img.markChanged();
      fake.dialogs.shown.clear();
      const int beeps = fake.sounds.beeps;
      if (withDialog) {
        fake.dialogs.fileAnswers.enqueue(QDir(folder).filePath("vue.png"));
        App::get().Event_MenuBarSelected();
        EXPECT_TRUE(Shell::get().DispatchMenuItem("CaptEnregSs"));
      } else {
        c->TxtFieldNomSauv->setText("vue");
        QTest::mouseClick(c->PushButtSaveFich, Qt::LeftButton);
      }
      const std::string what = std::string(d.options) + (withDialog ? " through the dialog" : " quick");
      EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Plain), 0)
          << what << ": no internal-error box: " << fake.dialogs.texts().join("|").toStdString();
      ASSERT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), 1) << what;
      EXPECT_EQ(fake.dialogs.texts().constLast(),
                Fncts::FoldDialogText(QStringLiteral("L’image n’a pas été enregistrée : le dossier “") +
                                          QDir::toNativeSeparators(folder) +
                                          QStringLiteral("” n’est pas accessible en écriture (") +
                                          QString::fromUtf8(d.reason) + QStringLiteral(")."),
                                      QString()))
          << what;
      EXPECT_EQ(fake.sounds.beeps, beeps + 1) << what;
      EXPECT_TRUE(c->DrapSauverImg()) << what;
      EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << what << ": nothing left behind";
    }
  App::get().DossImg = dir.path();
}

TEST_F(Editor, QuickSaveWithoutAUsableFolderWritesNothing) {
  c->ActOuvrF(picture("n.png", 8, 8, 72));
  App::get().DossImg = dir.filePath("gone");
  // The folder check falls back to the desktop, or leaves none; with a
  // plain file standing in for the folder nothing may be written.
  QFile blocker(dir.filePath("gone"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  c->TxtFieldNomSauv->setText("x");
  c->ActSauvF(false);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone/x.png")));
  App::get().DossImg = dir.path();
}

} // namespace

namespace {

// The rotation job on its worker, driven by its progress counter.
class Rotation : public Editor {
protected:
  void TearDown() override {
    Fncts::ArretUrg = false;
    App::get().MailboxIdle();
    Fncts::DrapMenu = true;
    Editor::TearDown();
  }
  void SetUp() override {
    Editor::SetUp();
    timerOff();
  }
  // What the poller's single shot leaves: its timer off.
  static void timerOff() {
    WinMain::get().TimerAct->stop();
    App::get().NoteTimerActState();
  }
  bool ended() {
    const bool fin = testsupport::waitUntil([] { return App::get().ThrPt1() == QLatin1String("PivotImg-Fin"); }, 60000);
    timerOff();
    return fin;
  }
};

TEST_F(Rotation, AStopInTheMiddleKeepsThePictureAsItWas) {
  ASSERT_TRUE(gradient(4000, 2500).save(dir.filePath("turn.png")));
  c->ActOuvrF(dir.filePath("turn.png"));
  const QImage before = c->ImgCapt();
  {
    const auto hold = testsupport::holdTurn(20);
    c->PivotImgA(1);
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_TRUE(c->ProgBarCalcul->isVisibleTo(c));
    EXPECT_EQ(c->ProgBarCalcul->maximum(), 4000);
    // The interface keeps running while the worker turns.
    ASSERT_TRUE(testsupport::waitUntil([&] { return hold.reached(); }, 60000));
    EXPECT_LT(Fncts::FnctsPivImgNbre.load(), 4000) << "the stop comes in the middle";
    // Escape held, a key press on the editor: the stop request.
    fake.keys.keysDown = {platform::keynum::Escape};
    QTest::keyClick(c, Qt::Key_Escape);
    fake.keys.keysDown.clear();
    EXPECT_TRUE(Fncts::ArretUrg.load());
    ASSERT_TRUE(ended());
  }
  c->PivotImgB();
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_FALSE(Fncts::ArretUrg);
  EXPECT_FALSE(c->ProgBarCalcul->isVisibleTo(c));
  EXPECT_EQ(c->ImgC_W(), 4000);
  EXPECT_EQ(c->ImgCapt(), before);
  EXPECT_FALSE(c->DrapSauverImg()) << "a stopped turn leaves the mark as it was";
  EXPECT_TRUE(App::get().ThrPt1().isEmpty());
  // The next turn runs to its end.
  c->PivotImgA(2);
  ASSERT_TRUE(ended());
  c->PivotImgB();
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_EQ(QColor(c->ImgCapt().pixel(3999, 2499)), QColor(before.pixel(0, 0)));
}

TEST_F(Rotation, TheWorkerTurnsAsAskedWhateverTheMailboxHoldsMeanwhile) {
  ASSERT_TRUE(gradient(30, 10).save(dir.filePath("asked.png")));
  c->ActOuvrF(dir.filePath("asked.png"));
  const QImage before = c->ImgCapt();
  // Another step still holds the job timer; while the worker waits for it,
  // the mailbox's number is that step's.
  QTimer *t = WinMain::get().TimerAct;
  t->setSingleShot(true);
  t->setInterval(60000);
  t->start();
  App::get().NoteTimerActState();
  std::atomic<int> waits{0};
  captinternal::testing::SetTimerWaitHook([&] {
    if (waits.fetch_add(1) == 0)
      App::get().setThrPn1(2);
  });
  const auto unhook = qScopeGuard([] { captinternal::testing::SetTimerWaitHook(nullptr); });
  c->PivotImgA(1);
  ASSERT_TRUE(testsupport::waitUntil([&] { return waits.load() >= 1; }, 10000));
  timerOff();
  ASSERT_TRUE(ended());
  c->PivotImgB();
  EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), QSize(10, 30)) << "a quarter turn, not a half turn";
  EXPECT_EQ(c->ImgCapt().pixel(9, 0), before.pixel(0, 0)) << "clockwise";
  EXPECT_TRUE(c->DrapSauverImg());
}

TEST_F(Rotation, TheHandOverDiesWithTheWindow) {
  ASSERT_TRUE(gradient(40, 30).save(dir.filePath("small.png")));
  c->ActOuvrF(dir.filePath("small.png"));
  c->PivotImgA(3);
  delete c; // joins the worker; its queued hand-over must not outlive the window
  QCoreApplication::processEvents();
  QTest::qWait(50);
  EXPECT_EQ(App::get().ThrPt1(), "PivotImg-Encours") << "the hand-over was dropped";
  App::get().MailboxIdle();
  c = &WinCapt::get();
  Fncts::DrapMenu = true;
  c->DebutCapt(QString(), false, false);
}

} // namespace
