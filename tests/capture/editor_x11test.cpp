#include "app/App.h"
#include "capture/CaptFiles.h"
#include "capture/CaptureTool.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/Opener.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QImage gradient(int w, int h) {
  QImage p(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  return p;
}

// Where a test may leave pictures of the editor to look at.
void keepShot(QWidget *w, const char *name) {
  const QByteArray folder = qgetenv("QV_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    w->grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

class EditorX11 : public ShellWindowFixture {
protected:
  App &app = App::get();
  WinCapt *c = nullptr;
  void SetUp() override {
    ShellWindowFixture::SetUp();
    app.DossImg = dir.path();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
  }
  void TearDown() override {
    app.MailboxIdle();
    Fncts::DrapMenu = true;
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    c->hide();
    ShellWindowFixture::TearDown();
  }
};

TEST_F(EditorX11, OpenDrawAFrameCropRotateSaveAndReadBack) {
  const QImage photo = gradient(400, 300);
  ASSERT_TRUE(photo.save(dir.filePath("photo.png")));
  fake.dialogs.fileAnswers.enqueue(dir.filePath("photo.png"));
  c->ActOuvrF(QString());
  ASSERT_EQ(c->ImgC_W, 400);
  QWidget *canvas = c->CanvImg;
  // The picture lies centred: its top-left corner at (L, T).
  ASSERT_EQ(QPoint(c->CanvX, c->CanvY), QPoint((canvas->width() + 1) / 2, (canvas->height() + 1) / 2));
  const int L = c->CanvX - 200, T = c->CanvY - 150;

  // C, then a drag: a new frame from the press point.
  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_C);
  EXPECT_EQ(c->MouseCursorCode(), 9);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(L + 50, T + 50));
  QTest::mouseMove(canvas, QPoint(L + 90, T + 100));
  QTest::mouseMove(canvas, QPoint(L + 150, T + 150));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(L + 150, T + 150));
  EXPECT_EQ(c->TxtFieldCrop->text(), "100 x 100");
  ASSERT_TRUE(c->PushButtCrop->isEnabled());
  QTest::qWait(50);
  keepShot(c, "wincapt-frame.png");

  // The cursor over the frame's moving corner.
  QTest::mouseMove(canvas, QPoint(L + 150, T + 150));
  EXPECT_EQ(c->MouseCursorCode(), 3);

  QTest::mouseClick(c->PushButtCrop, Qt::LeftButton);
  const QImage kept = photo.copy(51, 51, 98, 98);
  ASSERT_EQ(c->ImgCapt().size(), kept.size());
  EXPECT_EQ(c->ImgCapt().convertToFormat(QImage::Format_RGB32), kept);
  EXPECT_EQ(QPoint(c->CanvX - 49, c->CanvY - 49), QPoint(L + 51, T + 51)) << "the kept part stays in place";

  // A quarter turn clockwise on the worker; the poller's end step by hand.
  QTest::mouseClick(c->PushButtRotD, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return app.ThrPt1() == QLatin1String("PivotImg-Fin"); }, 30000));
  WinMain::get().TimerAct->stop();
  app.NoteTimerActState();
  c->PivotImgB();
  const QImage turned = kept.transformed(QTransform().rotate(90));

  // Save under a typed name and read the file back.
  c->TxtFieldNomSauv->selectAll();
  QTest::keyClicks(c->TxtFieldNomSauv, "recadre");
  QTest::mouseClick(c->PushButtSaveFich, Qt::LeftButton);
  const QImage back(dir.filePath("recadre.png"));
  ASSERT_FALSE(back.isNull()) << fake.dialogs.texts().join("|").toStdString();
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), turned.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(captfiles::dpiFromDpm(back.dotsPerMeterX()), captfiles::dpiFromDpm(photo.dotsPerMeterX()));
  EXPECT_FALSE(c->DrapSauverImg);
  keepShot(c, "wincapt-after.png");
}

TEST_F(EditorX11, TabLeavesTheCanvasForTheNameField) {
  c->activateWindow();
  c->CanvImg->setFocus();
  ASSERT_TRUE(testsupport::waitUntil([&] { return c->CanvImg->hasFocus(); }, 2000));
  QTest::keyClick(c->CanvImg, Qt::Key_Tab);
  EXPECT_TRUE(c->TxtFieldNomSauv->hasFocus());
}

TEST_F(EditorX11, ZoomedPaintingShowsThePixelsUnderTheCanvas) {
  const QImage photo = gradient(400, 300);
  ASSERT_TRUE(photo.save(dir.filePath("z.png")));
  c->ActOuvrF(dir.filePath("z.png"));
  c->TxtFieldEch->setText("3000");
  ASSERT_DOUBLE_EQ(c->EchAff, 30);
  QImage shown(c->CanvImg->size(), QImage::Format_RGB32);
  c->CanvImg->render(&shown);
  // At 30x the picture's centre lies on the canvas centre, 30 points a pixel.
  const int cx = c->CanvX, cy = c->CanvY;
  EXPECT_EQ(QColor(shown.pixel(cx, cy)), QColor(photo.pixel(200, 150)));
  EXPECT_EQ(QColor(shown.pixel(cx - 31, cy)), QColor(photo.pixel(198, 150)));
  EXPECT_EQ(QColor(shown.pixel(cx + 29, cy + 30)), QColor(photo.pixel(200, 151)));
  keepShot(c, "wincapt-zoom30.png");
}

// Real captures with Debian's scrot under this display.
class RealCapture : public EditorX11 {
protected:
  platform::QtOpener realOpener;
  std::optional<platform::ScopedOverrides> realRuns;
  void SetUp() override {
    EditorX11::SetUp();
    platform::Overrides o;
    o.opener = &realOpener;
    realRuns.emplace(o);
  }
  void TearDown() override {
    realRuns.reset();
    EditorX11::TearDown();
  }
  void capture(bool veil) {
    app.CmdShellCaptEcrA(QString(), veil);
    ASSERT_EQ(app.ThrPt1(), "MilieuCdeShellSCapt");
    app.CmdShellCaptEcrB();
    app.CmdShellCaptEcrC();
  }
};

TEST_F(RealCapture, FullScreenAndVeilCapturesHaveTheirSizes) {
  const QString tool = capturetool::find();
  if (QFileInfo(tool).fileName() != QLatin1String("scrot"))
    GTEST_SKIP() << "scrot is not the tool found here: " << tool.toStdString();
  capture(false);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(QSize(c->ImgC_W, c->ImgC_H), screen) << fake.dialogs.texts().join("|").toStdString();
  EXPECT_TRUE(c->DrapSauverImg);
  EXPECT_TRUE(Fncts::DrapMenu);

  c->DrapSauverImg = false;
  WinTransp &veil = WinTransp::get();
  veil.setGeometry(100, 120, 320, 200);
  veil.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&veil));
  const QRect r = veil.geometry();
  capture(true);
  EXPECT_FALSE(veil.isVisible()) << "hidden before the tool ran";
  EXPECT_EQ(QSize(c->ImgC_W, c->ImgC_H), r.size());
}

} // namespace
