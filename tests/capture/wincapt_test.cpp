#include "app/App.h"
#include "capture/WinCapt.h"
#include "platform/fakes/FakePlatform.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include "ShellWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class Editor : public ShellWindowFixture {
protected:
  WinCapt *c = nullptr;
  void SetUp() override {
    ShellWindowFixture::SetUp();
    App::get().AddMenuHandlers();
    c = &WinCapt::get();
    c->DrapSauverImg = false;
    c->DebutCapt(QString(), false, false);
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    App::get().DossImg = dir.path();
  }
  void TearDown() override {
    ShellWindowFixture::TearDown();
    c->DrapSauverImg = false;
    c->PopMenuTypImg->setCurrentIndex(0);
    c->DebutCapt(QString(), false, false);
  }
  QString picture(const char *name, int w, int h, int dpi, bool alpha = false) {
    QImage p(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    p.fill(alpha ? QColor(0, 0, 255, 0) : QColor(Qt::blue));
    p.setDotsPerMeterX(qRound(dpi / 0.0254));
    p.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QString file = dir.filePath(name);
    EXPECT_TRUE(p.save(file));
    return file;
  }
};

TEST_F(Editor, EmptyStateFields) {
  EXPECT_TRUE(c->ImgDest.isNull());
  EXPECT_EQ(c->ImgC_W, 0);
  EXPECT_EQ(c->TxtFieldDim->text(), "x1 - 0 x 0");
  EXPECT_EQ(c->TxtFieldDpi->text(), "@1x - 72 x 72");
  EXPECT_EQ(c->TxtFieldEch->text(), "100%");
  EXPECT_EQ(c->TxtFieldCrop->text(), "… x …");
  EXPECT_EQ(c->OrgX, -1);
  EXPECT_FALSE(c->PushButtSaveFich->isEnabled());
}

TEST_F(Editor, ResolutionGivesTheDpiCoefficient) {
  const struct { int dpi, coeff, baseH; } cases[] = {{72, 1, 72}, {300, 4, 75}, {150, 2, 75}, {60, 1, 60}};
  for (const auto &k : cases) {
    c->DebutCapt(picture("r.png", 20, 10, k.dpi), false, false);
    EXPECT_EQ(c->CoeffDpi, k.coeff) << k.dpi;
    EXPECT_EQ(c->BaseDpiH, k.baseH) << k.dpi;
    EXPECT_EQ(c->ImgC_W, 20);
    EXPECT_FALSE(c->ImgDest.isNull());
    EXPECT_TRUE(c->PushButtSaveFich->isEnabled());
  }
}

TEST_F(Editor, OpeningOverAnUnsavedPictureAsksFirst) {
  c->ActOuvrF(picture("a.png", 10, 10, 72));
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "a");
  c->DrapSauverImg = true;
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel); // "Annuler"
  c->ActOuvrF(picture("b.png", 12, 12, 72));
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "a") << "nothing changes";
  EXPECT_EQ(c->ImgC_W, 10);
  EXPECT_EQ(fake.dialogs.shown.last().message.action, "Remplacer");
}

TEST_F(Editor, JpegIsLaidOnWhiteAndSavedAtomically) {
  c->ActOuvrF(picture("t.png", 16, 8, 72, true));
  c->PopMenuTypImg->setCurrentIndex(1);
  c->TxtFieldNomSauv->setText("sortie");
  c->ActSauvF(false);
  const QImage out(dir.filePath("sortie.jpg"));
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out.size(), QSize(16, 8));
  EXPECT_GT(QColor(out.pixel(4, 4)).lightness(), 240) << "transparent pixels become white";
  EXPECT_FALSE(c->DrapSauverImg);
  EXPECT_EQ(fake.sounds.played.value(0), "Msg.wav");
  // An existing file is replaced only when the user says so.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
  c->DrapSauverImg = true;
  c->ActSauvF(false);
  EXPECT_TRUE(c->DrapSauverImg) << "not written";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("sortie").size(), 1);
}

TEST_F(Editor, FlipsMarkThePictureUnsaved) {
  QImage p(4, 2, QImage::Format_RGB32);
  p.fill(Qt::black);
  p.setPixelColor(0, 0, Qt::white);
  ASSERT_TRUE(p.save(dir.filePath("f.png")));
  c->ActOuvrF(dir.filePath("f.png"));
  c->PushButtSymAxeV_Pressed();
  EXPECT_TRUE(c->DrapSauverImg);
  EXPECT_EQ(c->ImgCapt().pixelColor(3, 0), QColor(Qt::white));
  c->PushButtSymAxeH_Pressed();
  EXPECT_EQ(c->ImgCapt().pixelColor(3, 1), QColor(Qt::white));
}

TEST_F(Editor, TheQuitQuestionWhileBusyOnlyBeeps) {
  c->DrapSauverImg = true;
  Fncts::DrapMenu = false;
  EXPECT_TRUE(c->DdeSauvImgAvQuit());
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  EXPECT_EQ(fake.sounds.beeps, 1);
  Fncts::DrapMenu = true;
}

} // namespace

namespace {

TEST_F(Editor, ZoomStepsFollowTheTableAndFineStepsTheHundredths) {
  c->ActOuvrF(picture("z.png", 40, 30, 72));
  struct Step {
    double from;
    int step;
    bool fine;
    double to;
  } steps[] = {{1, 1, false, 1.5},      {1.5, 1, false, 2},      {1, -1, false, 0.75},    {0.75, -1, false, 0.5},
               {0.03, 1, false, 0.1},   {0.03, -1, false, 0.05}, {0.05, -1, false, 0.05}, {30, 1, false, 30},
               {0.125, 1, false, 0.15}, {0.125, -1, false, 0.1}, {0.05, -1, true, 0.04},  {0.01, -1, true, 0.01},
               {29.99, 1, true, 30},    {30, 1, true, 30}};
  for (const Step &s : steps) {
    c->EchAff = s.from;
    c->ChgtEchDpiDim(s.step, 0, 0, s.fine);
    EXPECT_DOUBLE_EQ(c->EchAff, s.to) << s.from << " step " << s.step << " fine " << s.fine;
  }
  EXPECT_FALSE(c->DrapSauverImg) << "the zoom never marks the picture";
}

TEST_F(Editor, SizeAndDpiStepsWithTheirLimits) {
  c->ActOuvrF(picture("s.png", 800, 600, 72));
  struct Step {
    double from;
    int step;
    bool fine;
    double to;
  } steps[] = {{1, -1, false, -2}, {-2, 1, false, 1},    {-10, -1, false, -10}, {10, 1, false, 10},
               {3.4, 1, false, 4}, {3.4, -1, false, 3},  {0.5, -1, false, -2},  {1, 1, true, 1.1},
               {-3, -1, true, -3}, {0.1, -1, true, 0.1}, {9.9, 1, true, 10}};
  for (const Step &s : steps) {
    c->CoeffDim = s.from;
    c->ChgtEchDpiDim(0, 0, s.step, s.fine);
    EXPECT_DOUBLE_EQ(c->CoeffDim, s.to) << s.from << " step " << s.step << " fine " << s.fine;
  }
  EXPECT_TRUE(c->DrapSauverImg);
  c->CoeffDim = 2;
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDim->text(), "x2 - 1600 x 1200");
  c->CoeffDim = -4;
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDim->text(), "/4 - 200 x 150");
  c->CoeffDpi = 10;
  c->ChgtEchDpiDim(0, 1, 0, false);
  EXPECT_EQ(c->CoeffDpi, 10);
  c->CoeffDpi = 2;
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDpi->text(), "@2x - 144 x 144");
  c->CoeffDpi = 1;
  c->ChgtEchDpiDim(0, -1, 0, false);
  EXPECT_EQ(c->CoeffDpi, 1);
}

TEST_F(Editor, TypedZoomIsAcceptedOrPutBack) {
  c->ActOuvrF(picture("t.png", 40, 30, 72));
  const std::pair<const char *, double> typed[] = {{"12.5", 0.125}, {"1 5 0", 1.5}, {"150abc", 1.5}};
  for (const auto &[text, zoom] : typed) {
    c->TxtFieldEch->setText(text);
    EXPECT_DOUBLE_EQ(c->EchAff, zoom) << text;
  }
  EXPECT_EQ(c->TxtFieldEch->text(), "150%");
  const int beeps = fake.sounds.beeps;
  for (const char *bad : {"4", "3001", "abc"}) {
    c->TxtFieldEch->setText(bad);
    EXPECT_DOUBLE_EQ(c->EchAff, 1.5) << bad;
    EXPECT_EQ(c->TxtFieldEch->text(), "150%") << bad;
  }
  EXPECT_EQ(fake.sounds.beeps, beeps + 3);
  // An empty editor still steps its values without any change mark.
  c->DebutCapt(QString(), false, false);
  c->ChgtEchDpiDim(0, 0, 1, false);
  EXPECT_FALSE(c->DrapSauverImg);
  EXPECT_EQ(c->TxtFieldDim->text(), "x2 - 0 x 0");
}

TEST_F(Editor, AltCentreNormalisesTheCropFrame) {
  c->ActOuvrF(picture("c.png", 40, 30, 72));
  fake.keys.altDown = true;
  c->PushButtCentrImg_Pressed();
  EXPECT_EQ(c->OrgX, -1) << "no frame: nothing";
  c->OrgX = 300;
  c->OrgY = 200;
  c->RectX = 100;
  c->RectY = 150;
  c->PushButtCentrImg_Pressed();
  EXPECT_EQ(c->RectX - c->OrgX, 200);
  EXPECT_EQ(c->RectY - c->OrgY, 50);
  EXPECT_EQ(c->OrgX, (c->CanvImg->width() - 200) / 2);
}

} // namespace
