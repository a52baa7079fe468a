#include "app/App.h"
#include "capture/UpDownArrows.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptFiles.h"
#include "measure/WinMain.h"
#include "util/Fncts.h"

#include "EditorFixture.h"
#include "EditorX11Fixture.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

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

class EditorX11 : public EditorX11On<EditorAlone> {};

TEST_F(EditorX11, OpenDrawAFrameCropRotateSaveAndReadBack) {
  const QImage photo = gradient(400, 300);
  ASSERT_TRUE(photo.save(dir.filePath("photo.png")));
  fake.dialogs.fileAnswers.enqueue(dir.filePath("photo.png"));
  c->ActOuvrF(QString());
  ASSERT_EQ(c->ImgC_W(), 400);
  QWidget *canvas = c->CanvImg;
  // The picture lies centred: its top-left corner at (L, T).
  ASSERT_EQ(QPoint(c->View.canvX, c->View.canvY), QPoint((canvas->width() + 1) / 2, (canvas->height() + 1) / 2));
  const int L = c->View.canvX - 200, T = c->View.canvY - 150;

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
  EXPECT_EQ(QPoint(c->View.canvX - 49, c->View.canvY - 49), QPoint(L + 51, T + 51)) << "the kept part stays in place";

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
  EXPECT_FALSE(c->DrapSauverImg());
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
  const int cx = c->View.canvX, cy = c->View.canvY;
  EXPECT_EQ(QColor(shown.pixel(cx, cy)), QColor(photo.pixel(200, 150)));
  EXPECT_EQ(QColor(shown.pixel(cx - 31, cy)), QColor(photo.pixel(198, 150)));
  EXPECT_EQ(QColor(shown.pixel(cx + 29, cy + 30)), QColor(photo.pixel(200, 151)));
  keepShot(c, "wincapt-zoom30.png");
}

// X key codes (the evdev code plus 8) of a US keyboard.
constexpr unsigned xkey(unsigned evdev) {
  return evdev + 8;
}
constexpr unsigned kTab = xkey(15), kReturn = xkey(28), kEnter = xkey(96), kCtrl = xkey(29), kShift = xkey(42),
                   kA = xkey(30);
unsigned digitKey(char d) {
  return d == '0' ? xkey(11) : xkey(2 + (d - '1'));
}

// The editor under real X input: the keys and clicks as a keyboard and a
// mouse send them, on a US layout.
class EditorXInput : public EditorX11 {
protected:
  std::optional<testsupport::ScopedKeyboardLayout> us;
  void SetUp() override {
    EditorX11::SetUp();
    if (HasFatalFailure())
      return;
    us.emplace(QStringLiteral("us"));
    ASSERT_TRUE(us->isSet());
  }
  void TearDown() override {
    us.reset();
    EditorX11::TearDown();
  }
  void clickOn(QWidget *w) { x.click(w->mapToGlobal(w->rect().center())); }
  void ctrlA() {
    x.key(kCtrl, true);
    x.tap(kA);
    x.key(kCtrl, false);
  }
};

TEST_F(EditorXInput, TheZoomFieldTakesTheTypedValueWhenTheEditEnds) {
  ASSERT_TRUE(gradient(400, 300).save(dir.filePath("zoom.png")));
  c->ActOuvrF(dir.filePath("zoom.png"));
  QLineEdit *field = c->TxtFieldEch;
  // Typed digit by digit, then ended by Return, Enter or Tab (the focus
  // leaving); each intermediate text ("1", "15") is left alone.
  const struct {
    const char *typed;
    unsigned end;
    double zoom;
    const char *shown;
  } cases[] = {{"150", kReturn, 1.5, "150%"}, {"400", kEnter, 4, "400%"},  {"20", kTab, 0.2, "20%"},
               {"75", kReturn, 0.75, "75%"},  {"3000", kTab, 30, "3000%"}, {"5", kReturn, 0.05, "5%"}};
  for (const auto &k : cases) {
    clickOn(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->hasFocus(); }, testsupport::kDesktopMs)) << k.typed;
    ctrlA();
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->selectedText() == field->text(); }, testsupport::kDesktopMs))
        << k.typed;
    const double before = c->EchAff;
    const int beeps = fake.sounds.beeps;
    for (const char *d = k.typed; *d; ++d)
      x.tap(digitKey(*d));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return field->text() == QLatin1String(k.typed); }, testsupport::kDesktopMs))
        << k.typed << " shows " << field->text().toStdString();
    EXPECT_DOUBLE_EQ(c->EchAff, before) << k.typed << ": nothing applied while typing";
    x.tap(k.end);
    EXPECT_TRUE(testsupport::waitUntil([&] { return c->EchAff == k.zoom; }, testsupport::kDesktopMs))
        << k.typed << " gave " << c->EchAff;
    EXPECT_EQ(field->text(), QLatin1String(k.shown)) << k.typed;
    EXPECT_EQ(fake.sounds.beeps, beeps) << k.typed;
  }
  // A finished value outside 5 % to 3000 %: one beep, the last text back.
  for (const char *bad : {"4", "3001"}) {
    clickOn(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->hasFocus(); }, testsupport::kDesktopMs));
    ctrlA();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return field->selectedText() == field->text(); }, testsupport::kDesktopMs));
    const int beeps = fake.sounds.beeps;
    for (const char *d = bad; *d; ++d)
      x.tap(digitKey(*d));
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->text() == QLatin1String(bad); }, testsupport::kDesktopMs))
        << bad;
    x.tap(kReturn);
    EXPECT_TRUE(testsupport::waitUntil([&] { return field->text() == QLatin1String("5%"); }, testsupport::kDesktopMs))
        << bad;
    EXPECT_DOUBLE_EQ(c->EchAff, 0.05) << bad;
    EXPECT_EQ(fake.sounds.beeps, beeps + 1) << bad;
  }
}

// A zoom still being typed when an arrow is clicked: the arrows take no
// focus, so the edit has not ended; the click judges the typed value first,
// as Return would, and steps from it.
TEST_F(EditorXInput, AnArrowClickedWhileAZoomIsTypedStepsFromTheTypedValue) {
  ASSERT_TRUE(gradient(400, 300).save(dir.filePath("arrow.png")));
  c->ActOuvrF(dir.filePath("arrow.png"));
  QLineEdit *field = c->TxtFieldEch;
  QWidget *arrows = c->UpDownArowEch;
  const QPoint up = arrows->mapToGlobal(QPoint(arrows->width() / 2, arrows->height() / 4));
  const QPoint down = arrows->mapToGlobal(QPoint(arrows->width() / 2, arrows->height() * 3 / 4));
  const struct {
    const char *typed;
    bool up;
    double zoom;
    const char *shown;
    int beeps;
  } cases[] = {{"200", true, 3, "300%", 0},
               {"200", false, 1.5, "150%", 0},
               {"12.5", true, 0.15, "15%", 0},
               {"4", true, 0.1, "10%", 1}}; // refused: put back to 5 %, then one step
  for (const auto &k : cases) {
    field->setText("5");
    ASSERT_DOUBLE_EQ(c->EchAff, 0.05);
    clickOn(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->hasFocus(); }, testsupport::kDesktopMs)) << k.typed;
    field->selectAll();
    const int beeps = fake.sounds.beeps;
    QTest::keyClicks(field, k.typed);
    ASSERT_EQ(field->text(), QLatin1String(k.typed));
    ASSERT_DOUBLE_EQ(c->EchAff, 0.05) << k.typed << ": nothing applied while typing";
    x.click(k.up ? up : down);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return field->text() == QLatin1String(k.shown); }, testsupport::kDesktopMs))
        << k.typed << (k.up ? " up" : " down") << " shows " << field->text().toStdString();
    EXPECT_DOUBLE_EQ(c->EchAff, k.zoom) << k.typed;
    EXPECT_EQ(fake.sounds.beeps, beeps + k.beeps) << k.typed;
    EXPECT_TRUE(field->hasFocus()) << "the arrows leave the focus in the field";
  }
}

TEST_F(EditorXInput, TabWalksTheControlsInTheirOrder) {
  ASSERT_TRUE(gradient(400, 300).save(dir.filePath("tab.png")));
  c->ActOuvrF(dir.filePath("tab.png"));
  // A crop frame, so that the crop group takes part.
  c->AffEnCours = true;
  c->Frame.OrgX = 30;
  c->Frame.OrgY = 30;
  c->Frame.RectX = 90;
  c->Frame.RectY = 80;
  c->AffEnCours = false;
  App::get().EnableMenuBoutons();
  ASSERT_TRUE(c->PushButtCrop->isEnabled());
  ASSERT_TRUE(c->PushButtSaveFich->isEnabled());
  const QList<QWidget *> order = {
      c->CanvImg,         c->TxtFieldNomSauv, c->PopMenuTypImg,  c->PushButtSaveFich,    c->TxtFieldEch,
      c->PushButtEchDef,  c->TxtFieldCrop,    c->PushButtCrop,   c->PushButtEffCadrCrop, c->TxtFieldDpi,
      c->PushButtDpiDef,  c->TxtFieldDim,     c->PushButtDimDef, c->PushButtCentrImg,    c->PushButtSymAxeH,
      c->PushButtSymAxeV, c->PushButtRotC,    c->PushButtRotD,   c->PushButtRotG,        c->PushButtSelColRect};
  clickOn(c->CanvImg);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return QApplication::focusWidget() == c->CanvImg; }, testsupport::kDesktopMs));
  auto name = [](QWidget *w) { return w ? w->objectName().toStdString() : std::string("none"); };
  // Forward through the whole chain and round to the canvas again.
  for (int i = 1; i <= order.size(); ++i) {
    QWidget *next = order[i % order.size()];
    x.tap(kTab);
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == next; }, testsupport::kDesktopMs))
        << "Tab " << i << ": " << name(QApplication::focusWidget()) << " instead of " << name(next);
    if (QApplication::focusWidget() != next)
      return;
  }
  // And backwards with Shift+Tab.
  x.key(kShift, true);
  for (int i = order.size() - 1; i >= 0; --i) {
    QWidget *previous = order[i];
    x.tap(kTab);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return QApplication::focusWidget() == previous; }, testsupport::kDesktopMs))
        << "Shift+Tab to " << name(previous) << ": " << name(QApplication::focusWidget());
    if (QApplication::focusWidget() != previous)
      break;
  }
  x.key(kShift, false);
  EXPECT_DOUBLE_EQ(c->EchAff, 1) << "walking through the zoom field changes nothing";
}

// The box of what a button's caption inks: its darkest pixels, inside its
// frame.
QRect inkOf(QWidget *button) {
  const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal dpr = face.devicePixelRatio();
  QRect ink;
  for (int y = 3; y < face.height() - 3; ++y)
    for (int x = 3; x < face.width() - 3; ++x)
      if (qGray(face.pixel(x, y)) < 110)
        ink |= QRect(x, y, 1, 1);
  return QRect(ink.topLeft() / dpr, ink.size() / dpr);
}

TEST_F(EditorX11, TheRotationArrowsAreDrawnLargeEnoughToTellApart) {
  const struct {
    QPushButton *button;
    const char *caption;
  } arrows[] = {{c->PushButtRotG, "⤽"}, {c->PushButtRotC, "⤸"}, {c->PushButtRotD, "⤼"}};
  for (const auto &k : arrows) {
    EXPECT_EQ(k.button->text(), QString::fromUtf8(k.caption));
    ASSERT_EQ(k.button->size(), QSize(26, 20));
    const QRect ink = inkOf(k.button);
    // The glyph fills the face in its long direction (a third of it before).
    EXPECT_GE(std::max(ink.width(), ink.height()), 14) << k.caption << " inks " << ink.width() << " x " << ink.height();
    EXPECT_GE(std::min(ink.width(), ink.height()), 5) << k.caption;
    EXPECT_TRUE(QRect(0, 0, 26, 20).adjusted(1, 1, -1, -1).contains(ink)) << k.caption << " stays inside its frame";
  }
  // The two quarter turns are mirror images but for their sign: their faces
  // differ well beyond a few pixels.
  const QImage left = c->PushButtRotG->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage right = c->PushButtRotD->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x)
      differing += std::abs(qGray(left.pixel(x, y)) - qGray(right.pixel(x, y))) > 100;
  EXPECT_GE(differing, 20);
  keepShot(c, "wincapt-arrows.png");
}

TEST_F(EditorX11, TheCropScissorsAreDrawnAsLargeAndDarkAsTheArrows) {
  ASSERT_TRUE(gradient(400, 300).save(dir.filePath("crop.png")));
  c->ActOuvrF(dir.filePath("crop.png"));
  c->Frame.OrgX = 30;
  c->Frame.OrgY = 30;
  c->Frame.RectX = 90;
  c->Frame.RectY = 80;
  App::get().EnableMenuBoutons();
  ASSERT_TRUE(c->PushButtCrop->isEnabled());
  EXPECT_EQ(c->PushButtCrop->text(), QStringLiteral("✄"));
  const QRect ink = inkOf(c->PushButtCrop);
  // Dark ink (below mid-grey) over most of the face, not a few pixels of grey.
  EXPECT_GE(std::max(ink.width(), ink.height()), 14) << "inks " << ink.width() << " x " << ink.height();
  EXPECT_GE(std::min(ink.width(), ink.height()), 9) << "inks " << ink.width() << " x " << ink.height();
  EXPECT_TRUE(QRect(QPoint(0, 0), c->PushButtCrop->size()).adjusted(1, 1, -1, -1).contains(ink));
  keepShot(c, "wincapt-crop.png");
}

} // namespace
