/*
 * Drives the whole picture editor through its buttons, text fields and drag events, with the
 * dialogs, sounds and keys replaced by fakes. A test queues the answers that the dialogs will
 * give, acts, and then reads the editor's fields, the messages shown, the number of beeps and the
 * files in a temporary folder. Answers must be queued before the act that asks, because the
 * question is answered inside that call. Fncts::DrapMenu is static, false while a job runs, and a
 * test that lowers it must raise it again before ending. Steps set by hand on the picture or the
 * zoom reach the text fields only after ChgtEchDpiDim.
 */
#include "app/App.h"
#include "app/FileTypes.h"
#include "capture/WinCapt.h"
#include "capture/plain/CaptFiles.h"
#include "platform/KeyState.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/widgets/QtDialogs.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"

#include "EditorFixture.h"
#include "FileKinds.h"
#include "PictureBuilder.h"
#include "QtPrint.h"
#include "RefusedDrag.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives the suite its name; the editor c, the fakes and the temporary folder come from the base
// fixture.
class Editor : public EditorOn<EditorAlone> {};

// An origin of -1 is how the crop frame says that there is none, so the crop field shows dots
// instead of a size.
TEST_F(Editor, EmptyStateFields) {
  EXPECT_TRUE(c->ImgDest.isNull());
  EXPECT_EQ(c->ImgC_W(), 0);
  EXPECT_EQ(c->TxtFieldDim->text(), "x1 - 0 x 0");
  EXPECT_EQ(c->TxtFieldDpi->text(), "@1x - 72 x 72");
  EXPECT_EQ(c->TxtFieldEch->text(), "100%");
  EXPECT_EQ(c->TxtFieldCrop->text(), "… x …");
  EXPECT_EQ(c->Frame.OrgX, -1);
  EXPECT_FALSE(c->PushButtSaveFich->isEnabled());
}

TEST_F(Editor, ResolutionGivesTheDpiCoefficient) {
  // The base is the dpi divided by the coefficient: 150 / 70 = 2 in whole numbers, and 150 / 2 =
  // 75. At 60 the division gives 0, which is raised to 1 and leaves the base at 60.
  const struct { int dpi, coeff, baseH; } cases[] = {{72, 1, 72}, {300, 4, 75}, {150, 2, 75}, {60, 1, 60}};
  for (const auto &k : cases) {
    c->DebutCapt(picture("r.png", 20, 10, k.dpi), false, false);
    EXPECT_EQ(c->CoeffDpi(), k.coeff) << k.dpi;
    EXPECT_EQ(c->BaseDpiH(), k.baseH) << k.dpi;
    EXPECT_EQ(c->ImgC_W(), 20);
    EXPECT_FALSE(c->ImgDest.isNull());
    EXPECT_TRUE(c->PushButtSaveFich->isEnabled());
  }
}

TEST_F(Editor, OpeningOverAnUnsavedPictureAsksFirst) {
  c->ActOuvrF(picture("a.png", 10, 10, 72));
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "a");
  c->Img.markChanged();
  // The question's action button replaces the picture, so Cancel must leave the name, the size and
  // the picture as they were.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel); // "Annuler"
  c->ActOuvrF(picture("b.png", 12, 12, 72));
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "a") << "nothing changes";
  EXPECT_EQ(c->ImgC_W(), 10);
  EXPECT_EQ(fake.dialogs.shown.last().message.action, "Remplacer");
}

TEST_F(Editor, JpegIsLaidOnWhiteAndSavedAtomically) {
  // The last argument asks for a picture with transparent pixels, which JPEG cannot hold.
  c->ActOuvrF(picture("t.png", 16, 8, 72, true));
  c->PopMenuTypImg->setCurrentIndex(1);
  c->TxtFieldNomSauv->setText("sortie");
  c->ActSauvF(false);
  const QImage out(dir.filePath("sortie.jpg"));
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out.size(), QSize(16, 8));
  // A threshold and not pure white, because JPEG compression may shift the values a little.
  EXPECT_GT(QColor(out.pixel(4, 4)).lightness(), 240) << "transparent pixels become white";
  EXPECT_FALSE(c->DrapSauverImg());
  EXPECT_EQ(fake.sounds.played.value(0), "Msg.wav");
  // An existing file is replaced only when the user says so.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
  c->Img.markChanged();
  c->ActSauvF(false);
  EXPECT_TRUE(c->DrapSauverImg()) << "not written";
  // One file whose name contains "sortie" means that neither the save nor the refused one left a
  // temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("sortie").size(), 1);
}

// The white corner is followed through both flips of a 4 x 2 picture: (0, 0) goes to (3, 0) across
// the vertical axis, then to (3, 1) across the horizontal one.
TEST_F(Editor, FlipsMarkThePictureUnsaved) {
  QImage p(4, 2, QImage::Format_RGB32);
  p.fill(Qt::black);
  p.setPixelColor(0, 0, Qt::white);
  ASSERT_TRUE(p.save(dir.filePath("f.png")));
  c->ActOuvrF(dir.filePath("f.png"));
  c->PushButtSymAxeV_Pressed();
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_EQ(c->ImgCapt().pixelColor(3, 0), QColor(Qt::white));
  c->PushButtSymAxeH_Pressed();
  EXPECT_EQ(c->ImgCapt().pixelColor(3, 1), QColor(Qt::white));
}

TEST_F(Editor, TheQuitQuestionWhileBusyOnlyBeeps) {
  c->Img.markChanged();
  // Stands for a running job. The quit is then refused without a question, as no dialog may open
  // on top of the job, and true means stay.
  Fncts::DrapMenu = false;
  EXPECT_TRUE(c->DdeSauvImgAvQuit());
  EXPECT_EQ(fake.dialogs.shown.size(), 0);
  EXPECT_EQ(fake.sounds.beeps, 1);
  // The flag is static; left false, it would make the editor look busy to the tests that follow.
  Fncts::DrapMenu = true;
}

} // namespace

namespace {

// A coarse step goes to the neighbouring entry of a fixed table, also from a value between two
// entries: 0.125 goes up to 0.15 and down to 0.1. A fine step adds or takes 0.01.
TEST_F(Editor, ZoomStepsFollowTheTableAndFineStepsTheHundredths) {
  c->ActOuvrF(picture("z.png", 40, 30, 72));
  // Coarse steps do not go below 0.05, so from 0.03 even a step down lands on 0.05. Fine steps
  // reach 0.01, and both kinds stop at 30.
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
    // The three numbers are the steps of the zoom, the dpi and the size, in that order, and the
    // flag asks for the fine step.
    c->ChgtEchDpiDim(s.step, 0, 0, s.fine);
    EXPECT_DOUBLE_EQ(c->EchAff, s.to) << s.from << " step " << s.step << " fine " << s.fine;
  }
  EXPECT_FALSE(c->DrapSauverImg()) << "the zoom never marks the picture";
}

// Between 1 and -2 there is no other value, so a coarse step down from 1 or from 0.5 gives -2,
// which halves the picture. Fine steps stay within 0.1 to 10 and do not move a divisor.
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
    testsupport::PictureBuilder(c->Img).sizeCoefficient(s.from);
    c->ChgtEchDpiDim(0, 0, s.step, s.fine);
    EXPECT_DOUBLE_EQ(c->CoeffDim(), s.to) << s.from << " step " << s.step << " fine " << s.fine;
  }
  // Unlike the zoom, a size step changes what will be saved, so the picture counts as unsaved.
  EXPECT_TRUE(c->DrapSauverImg());
  testsupport::PictureBuilder(c->Img).sizeCoefficient(2);
  // With all three steps at 0 the call changes no value but rewrites the fields, which is how the
  // coefficient just set by hand becomes visible: 800 * 2 = 1600.
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDim->text(), "x2 - 1600 x 1200");
  testsupport::PictureBuilder(c->Img).sizeCoefficient(-4);
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDim->text(), "/4 - 200 x 150");
  testsupport::PictureBuilder(c->Img).dpiCoefficient(10);
  // A step up from 10 and, further down, a step down from 1 must both leave the coefficient where
  // it is.
  c->ChgtEchDpiDim(0, 1, 0, false);
  EXPECT_EQ(c->CoeffDpi(), 10);
  testsupport::PictureBuilder(c->Img).dpiCoefficient(2);
  c->ChgtEchDpiDim(0, 0, 0, false);
  EXPECT_EQ(c->TxtFieldDpi->text(), "@2x - 144 x 144");
  testsupport::PictureBuilder(c->Img).dpiCoefficient(1);
  c->ChgtEchDpiDim(0, -1, 0, false);
  EXPECT_EQ(c->CoeffDpi(), 1);
}

TEST_F(Editor, TypedZoomIsAcceptedOrPutBack) {
  c->ActOuvrF(picture("t.png", 40, 30, 72));
  // Blanks inside the number and text after it are ignored, and the figure is a percentage: "1 5
  // 0" gives 1.5.
  const std::pair<const char *, double> typed[] = {{"12.5", 0.125}, {"1 5 0", 1.5}, {"150abc", 1.5}};
  for (const auto &[text, zoom] : typed) {
    c->TxtFieldEch->setText(text);
    EXPECT_DOUBLE_EQ(c->EchAff, zoom) << text;
  }
  // The accepted value is written back in the editor's own form, with the percent sign.
  EXPECT_EQ(c->TxtFieldEch->text(), "150%");
  const int beeps = fake.sounds.beeps;
  // Two numbers outside the accepted range and one text without a number. Each puts the last good
  // value back in the field and beeps once.
  for (const char *bad : {"4", "3001", "abc"}) {
    c->TxtFieldEch->setText(bad);
    EXPECT_DOUBLE_EQ(c->EchAff, 1.5) << bad;
    EXPECT_EQ(c->TxtFieldEch->text(), "150%") << bad;
  }
  EXPECT_EQ(fake.sounds.beeps, beeps + 3);
  // An empty editor still steps its values without any change mark.
  c->DebutCapt(QString(), false, false);
  c->ChgtEchDpiDim(0, 0, 1, false);
  EXPECT_FALSE(c->DrapSauverImg());
  EXPECT_EQ(c->TxtFieldDim->text(), "x2 - 0 x 0");
}

// With Alt held, the centre button acts on the crop frame and not on the view. A frame drawn from
// bottom right to top left gets its corners exchanged, so that the origin comes first.
TEST_F(Editor, AltCentreNormalisesTheCropFrame) {
  c->ActOuvrF(picture("c.png", 40, 30, 72));
  fake.keys.altDown = true;
  c->PushButtCentrImg_Pressed();
  EXPECT_EQ(c->Frame.OrgX, -1) << "no frame: nothing";
  c->Frame.OrgX = 300;
  c->Frame.OrgY = 200;
  c->Frame.RectX = 100;
  c->Frame.RectY = 150;
  c->PushButtCentrImg_Pressed();
  // Drawn from (300, 200) to (100, 150), the frame keeps its 200 x 50 size, now with positive
  // differences.
  EXPECT_EQ(c->Frame.RectX - c->Frame.OrgX, 200);
  EXPECT_EQ(c->Frame.RectY - c->Frame.OrgY, 50);
  EXPECT_EQ(c->Frame.OrgX, (c->CanvImg->width() - 200) / 2);
}

} // namespace

namespace {

// The cropped part must stay under the same place of the canvas, so the view's centre moves along
// with it.
TEST_F(Editor, CropKeepsTheFramedPartWhereItWas) {
  ASSERT_TRUE(gradient(400, 300).save(dir.filePath("g.png")));
  c->ActOuvrF(dir.filePath("g.png"));
  // The view's point is the centre of the picture: at zoom 1 a 400 x 300 picture centred on (300,
  // 250) has its top-left corner at (100, 100) of the canvas.
  c->View.canvX = 300;
  c->View.canvY = 250;
  c->Frame.OrgX = 150;
  c->Frame.OrgY = 120;
  c->Frame.RectX = 250;
  c->Frame.RectY = 220;
  // The frame was set by hand and not drawn with the mouse, so the buttons have to be brought up
  // to date before the crop button is enabled.
  App::get().EnableMenuBoutons();
  EXPECT_TRUE(c->PushButtCrop->isEnabled());
  c->PushButtCrop_Pressed();
  // The frame's own lines are left out: it spans 100 on the canvas, from 150 to 250, and keeps the
  // 98 columns between them.
  EXPECT_EQ(c->ImgC_W(), 98);
  EXPECT_EQ(c->ImgC_H(), 98);
  // The gradient's colour tells the place. The first column inside the frame is 151 - 100 = 51 and
  // the first row 121 - 100 = 21.
  EXPECT_EQ(QColor(c->ImgCapt().pixel(0, 0)), QColor(51, 21, 0));
  // The kept part starts at (151, 121) on the canvas and is 98 wide and high, so its centre is
  // (151 + 49, 121 + 49) = (200, 170).
  EXPECT_EQ(QPoint(c->View.canvX, c->View.canvY), QPoint(200, 170));
  EXPECT_EQ(c->Frame.OrgX, -1) << "the frame goes";
  EXPECT_EQ(c->TxtFieldCrop->text(), "… x …");
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_FALSE(c->PushButtCrop->isEnabled());
  // Without a frame: one beep and the internal message.
  const int beeps = fake.sounds.beeps;
  c->PushButtCrop_Pressed();
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
  EXPECT_TRUE(fake.dialogs.texts().constLast().contains("BtnCrop, ImgDest is Nil"));
}

TEST_F(Editor, EraseButtonRemovesTheFrame) {
  c->ActOuvrF(picture("e.png", 40, 30, 72));
  c->Frame.OrgX = c->Frame.OrgY = 10;
  c->PushButtEffCadrCrop_Pressed();
  EXPECT_EQ(c->Frame.OrgX, -1);
  EXPECT_EQ(c->TxtFieldCrop->text(), "… x …");
  EXPECT_FALSE(c->AffEnCours);
}

// A drag entering the canvas and moving over it, then its drop when the
// drag was taken in, as the desktop sends them, or else the drag leaving
// the window with the pointer over the canvas (a refused drag let go
// there), and what the editor does once the drag is over: whether the
// entry and the move took the drag in, whether the overlay showed while it
// was over the canvas, and whether the drop was taken as a copy.
struct DragSeen {
  bool accepted = false;
  bool overlay = false;
  bool moveAccepted = false;
  bool dropTaken = false;
};
// Sends the events straight to the canvas, so each has been handled when its call returns.
// beforeDrop runs between the move and the drop, where a test can change the editor's state.
DragSeen dragThenDrop(WinCapt *c, QMimeData &data, const std::function<void()> &beforeDrop = {}) {
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c->CanvImg, &enter);
  // The overlay is read here, while the drag is still over the canvas, because the drop or the
  // leaving hides it. The two remaining fields start false and stay so for a refused drag.
  DragSeen seen{enter.isAccepted(), c->CanvDrag->isVisible()};
  if (seen.accepted) {
    QDragMoveEvent move(QPoint(60, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c->CanvImg, &move);
    // Accepting is not enough: the action must also be a copy, or the source of the drag could be
    // told that its file was moved.
    seen.moveAccepted = move.isAccepted() && move.dropAction() == Qt::CopyAction;
    if (beforeDrop)
      beforeDrop();
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c->CanvImg, &drop);
    seen.dropTaken = drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
  } else {
    testsupport::letGoRefusedDragOver(c->CanvImg, QPoint(50, 50));
  }
  // The canvas only queues what follows a drop. Without this delivery the checks would run before
  // the picture is opened or the message shown.
  QCoreApplication::sendPostedEvents(c, QEvent::MetaCall); // the drop's sequel
  return seen;
}

TEST_F(Editor, DropsOpenOnePictureAndRefuseTheRest) {
  // isVisible is false for any child of a hidden window, so the overlay could not be seen without
  // this.
  c->show();
  const QString png = picture("d.png", 20, 10, 72);
  QFile text(dir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("x");
  text.close();
  // A folder with a picture's extension, so that a check of the name alone would wrongly take it
  // in.
  QDir(dir.path()).mkdir("dossier.png");
  const QString other = picture("e.jpg", 5, 5, 72);
  QFile::link(png, dir.filePath("lien.png"));
  // The target does not exist, which gives a dead link whose own name still looks like a picture.
  QFile::link(dir.filePath("parti.png"), dir.filePath("mort.png"));
  // A drag is taken in, the overlay shown, exactly when the drop takes it:
  // one picture. Any other is refused from its entry on, and once it is let
  // go over the canvas the editor says what it cannot take.
  struct Case {
    const char *what;
    QList<QUrl> urls;
    bool opens;
  } cases[] = {
      {"two pictures", {QUrl::fromLocalFile(png), QUrl::fromLocalFile(other)}, false},
      {"a folder", {QUrl::fromLocalFile(dir.filePath("dossier.png"))}, false},
      {"a text file", {QUrl::fromLocalFile(text.fileName())}, false},
      {"a missing file", {QUrl::fromLocalFile(dir.filePath("absent.png"))}, false},
      {"only an extension", {QUrl::fromLocalFile(picture(".png", 3, 3, 72))}, false},
      {"a link whose target is gone", {QUrl::fromLocalFile(dir.filePath("mort.png"))}, false},
      {"one picture", {QUrl::fromLocalFile(png)}, true},
      {"a link to a picture", {QUrl::fromLocalFile(dir.filePath("lien.png"))}, true},
  };
  for (const Case &k : cases) {
    // Empties the editor, so that a width of 0 afterwards proves that the refused drag opened
    // nothing.
    c->DebutCapt(QString(), false, false);
    fake.dialogs.shown.clear();
    const int beeps = fake.sounds.beeps;
    QMimeData data;
    data.setUrls(k.urls);
    const DragSeen seen = dragThenDrop(c, data);
    EXPECT_EQ(seen.accepted, k.opens) << k.what;
    EXPECT_EQ(seen.overlay, k.opens) << k.what;
    EXPECT_EQ(seen.moveAccepted, k.opens) << k.what;
    EXPECT_EQ(seen.dropTaken, k.opens) << k.what;
    EXPECT_FALSE(c->CanvDrag->isVisible()) << k.what;
    if (k.opens) {
      EXPECT_EQ(c->ImgC_W(), 20) << k.what;
      // Holds for the link as well: the name is that of the picture it leads to, "d", and not
      // "lien".
      EXPECT_EQ(c->TxtFieldNomSauv->text(), "d");
      EXPECT_TRUE(fake.dialogs.shown.isEmpty()) << k.what;
    } else {
      EXPECT_EQ(fake.dialogs.texts(), QStringList{"Vous ne pouvez glisser déposer qu'un seul fichier image ici."})
          << k.what;
      EXPECT_EQ(fake.sounds.beeps, beeps + 1) << k.what;
      EXPECT_EQ(c->ImgC_W(), 0) << k.what;
    }
  }
  // What is no local file is turned away at the entry: no overlay, no sound.
  fake.dialogs.shown.clear();
  const int beeps = fake.sounds.beeps;
  QMimeData words;
  words.setText("du texte");
  QMimeData remote;
  remote.setUrls({QUrl("https://example.org/a.png")});
  // One address that is not a local file is enough to turn the whole drag away, even beside a good
  // picture.
  QMimeData mixed;
  mixed.setUrls({QUrl::fromLocalFile(png), QUrl("https://example.org/a.png")});
  for (QMimeData *data : {&words, &remote, &mixed}) {
    const DragSeen seen = dragThenDrop(c, *data);
    EXPECT_FALSE(seen.accepted) << data->text().toStdString();
    EXPECT_FALSE(seen.overlay) << data->text().toStdString();
  }
  EXPECT_EQ(fake.sounds.beeps, beeps);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());

  // Busy: the drag is not taken in; a drop that comes once a job has begun
  // gives one beep, no message, and opens nothing.
  c->DebutCapt(QString(), false, false);
  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(other)});
  Fncts::DrapMenu = false;
  DragSeen seen = dragThenDrop(c, one);
  EXPECT_FALSE(seen.accepted);
  EXPECT_FALSE(seen.overlay);
  Fncts::DrapMenu = true;
  // The drag enters while the editor is free and a job starts before the drop, so the drop has to
  // check again for itself.
  seen = dragThenDrop(c, one, [] { Fncts::DrapMenu = false; });
  Fncts::DrapMenu = true;
  EXPECT_TRUE(seen.overlay);
  EXPECT_FALSE(seen.dropTaken) << "refused, not answered as a copy";
  EXPECT_FALSE(c->CanvDrag->isVisible());
  // Counted from before the silent refusals, so this one beep is the drop's alone.
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_EQ(c->ImgC_W(), 0);
  c->hide();
}

TEST_F(Editor, TheBlockingLabelsAndTheTestButtonAreBuiltHidden) {
  ASSERT_NE(c->LabBlockUI(0), nullptr);
  ASSERT_NE(c->LabBlockUI(1), nullptr);
  // An index past the last label gives a null pointer, which callers can test for.
  EXPECT_EQ(c->LabBlockUI(2), nullptr);
  EXPECT_EQ(c->LabBlockUIs.size(), 2);
  EXPECT_EQ(c->LabBlockUI(0)->objectName(), "LabBlockUI");
  EXPECT_EQ(c->LabBlockUI(1)->objectName(), "LabBlockUI1");
  for (QLabel *l : c->LabBlockUIs) {
    EXPECT_EQ(l->window(), c);
    EXPECT_EQ(l->geometry(), QRect(0, 0, 16, 16));
    EXPECT_EQ(l->text(), " ");
    EXPECT_TRUE(l->isHidden());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(l->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  }
  // The test button: hidden at its place, and pressed it only shows four
  // results and leaves the interface free.
  ASSERT_NE(c->BtnDebug, nullptr);
  EXPECT_EQ(c->BtnDebug->text(), "ButDebug");
  EXPECT_TRUE(c->BtnDebug->isHidden());
  // The layout is laid out for a height of 500 and the button keeps its distance from the bottom
  // edge. In a 560 high widget dh is 60, and its top is at 541.
  const int dh = c->centralWidget()->height() - 500;
  EXPECT_EQ(c->BtnDebug->geometry(), QRect(133, 481 + dh, 80, 19));
  fake.dialogs.shown.clear();
  // click works on a hidden button as long as it is enabled, so the button need not be shown.
  c->BtnDebug->click();
  EXPECT_EQ(fake.dialogs.texts(), (QStringList{"325", "324", "300", "10"}));
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(c->ImgC_W(), 0);
}

TEST_F(Editor, TheOverlayCoversTheCanvasWhileADragIsOver) {
  const QString png = picture("o.png", 20, 10, 72);
  c->show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(png)});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c->CanvImg, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(c->CanvDrag->isVisible());
  EXPECT_EQ(c->CanvDrag->geometry(), c->CanvImg->geometry());
  // Leaving hides the overlay and sends it back to its small resting place, so it does not lie
  // over the canvas between drags.
  QDragLeaveEvent leave;
  QApplication::sendEvent(c->CanvImg, &leave);
  EXPECT_FALSE(c->CanvDrag->isVisible());
  EXPECT_EQ(c->CanvDrag->geometry(), QRect(0, 18, 16, 16)) << "parked";
  // The second entry proves that the overlay can come back after being parked; this time a drop
  // ends the drag.
  QApplication::sendEvent(c->CanvImg, &enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c->CanvImg, &drop);
  EXPECT_FALSE(c->CanvDrag->isVisible());
  QCoreApplication::sendPostedEvents(c, QEvent::MetaCall); // the drop's sequel
  EXPECT_EQ(c->ImgC_W(), 20);
  c->hide();
}

// Alt shows the colour's code, Shift puts the default back, and no key opens the colour dialog.
// Alt is looked at first, so with both held the colour is not changed.
TEST_F(Editor, ColourButtonShowsResetsOrPicks) {
  fake.keys.altDown = true;
  fake.keys.shiftDown = true;
  c->PushButtSelColRect_Pressed();
  EXPECT_EQ(fake.dialogs.texts().value(0), "Code couleur : &c7F007F00") << "Alt wins over Shift";
  fake.keys.altDown = false;
  c->WC_RectColor = Qt::green;
  c->PushButtSelColRect_Pressed();
  EXPECT_EQ(c->WC_RectColor, QColor(0x7F, 0, 0x7F)) << "Shift: the default";
  fake.keys.shiftDown = false;
  // One answer for two presses: the second finds the queue empty, which counts as a cancelled
  // dialog and must keep the colour.
  fake.dialogs.colorAnswers.enqueue(QColor(0, 200, 10));
  c->PushButtSelColRect_Pressed();
  EXPECT_EQ(c->WC_RectColor, QColor(0, 200, 10));
  c->PushButtSelColRect_Pressed(); // cancelled
  EXPECT_EQ(c->WC_RectColor, QColor(0, 200, 10));
  // The swatch is rendered and read at its centre, away from any border, to check that it shows
  // the chosen colour and not just that the variable changed.
  QImage swatch(c->CanvSelColRect->size(), QImage::Format_RGB32);
  c->CanvSelColRect->render(&swatch);
  EXPECT_EQ(QColor(swatch.pixel(swatch.width() / 2, swatch.height() / 2)), QColor(0, 200, 10));
  c->WC_RectColor = QColor(0x7F, 0, 0x7F);
}

TEST_F(Editor, SaveAndReadBackEveryFormatWithItsResolution) {
  const struct {
    int row;
    const char *ext;
  } formats[] = {{0, "png"}, {1, "jpg"}, {2, "bmp"}};
  c->ActOuvrF(picture("r.png", 30, 20, 300));
  // The file is written at the true size, 30 x 20 doubled to 60 x 40, while the window goes on
  // showing the picture at its own size.
  testsupport::PictureBuilder(c->Img).sizeCoefficient(2);
  c->ChgtEchDpiDim(0, 0, 0, false);
  for (const auto &f : formats) {
    c->PopMenuTypImg->setCurrentIndex(f.row);
    c->TxtFieldNomSauv->setText("lu");
    c->ActSauvF(false);
    QImageReader reader(dir.filePath(QString("lu.") + f.ext));
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << f.ext;
    EXPECT_EQ(back.size(), QSize(60, 40)) << f.ext;
    EXPECT_EQ(captfiles::dpiFromDpm(back.dotsPerMeterX()), 300) << f.ext;
    // Saving must not disturb the displayed resolution: 300 dpi is still coefficient 4.
    EXPECT_EQ(c->TxtFieldDpi->text(), "@4x - 300 x 300");
  }
  EXPECT_FALSE(c->DrapSauverImg());
  EXPECT_EQ(c->ImgDest.size(), QSize(30, 20)) << "the display again, not the true-size copy";
}

// The user's consent is not enough here. A folder, or a link leading to one, is refused with a
// message, and the picture stays unsaved.
TEST_F(Editor, AFolderOrALinkToOneIsNeverReplaced) {
  c->ActOuvrF(picture("f.png", 8, 8, 72));
  QDir(dir.path()).mkdir("plein.png");
  QFile::link(dir.filePath("plein.png"), dir.filePath("lien.png"));
  for (const char *name : {"plein", "lien"}) {
    fake.dialogs.shown.clear();
    fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action);
    c->Img.markChanged();
    c->TxtFieldNomSauv->setText(name);
    c->ActSauvF(false);
    EXPECT_EQ(fake.dialogs.texts(), QStringList{"Remplacement impossible !"}) << name;
    // The mark must survive the failed save, or the picture could later be dropped without a
    // question.
    EXPECT_TRUE(c->DrapSauverImg()) << name;
  }
  EXPECT_TRUE(QFileInfo(dir.filePath("plein.png")).isDir());
  EXPECT_TRUE(QFileInfo(dir.filePath("lien.png")).isSymLink());
  EXPECT_FALSE(c->AffEnCours);
}

// The save puts a new file in the link's place. Writing through the link would instead overwrite a
// file in another folder, which the question did not name.
TEST_F(Editor, SavingOverALinkReplacesTheLinkNotTheFileItPointsTo) {
  QTemporaryDir outside;
  const QString victim = outside.filePath("ailleurs.png");
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::WriteOnly));
  v.write("keep");
  v.close();
  ASSERT_TRUE(QFile::link(victim, dir.filePath("lien.png")));
  c->ActOuvrF(picture("l.png", 8, 6, 72));
  c->Img.markChanged();
  c->TxtFieldNomSauv->setText("lien");
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  c->ActSauvF(false);
  EXPECT_EQ(fake.dialogs.texts(),
            QStringList{"Un fichier nommé “lien.png” existe déjà, souhaitez-vous le remplacer ?"});
  EXPECT_FALSE(c->DrapSauverImg());
  const QFileInfo saved(dir.filePath("lien.png"));
  // The entry is now a plain file holding the 8 x 6 picture; the link itself is gone.
  EXPECT_FALSE(saved.isSymLink());
  EXPECT_EQ(QImage(saved.filePath()).size(), QSize(8, 6));
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(v.readAll(), "keep") << "the file outside the folder is untouched";
}

// The system's dialog asks about the exact name it returns. When the editor then adds an
// extension, the final name is one the dialog has not asked about, and the editor has to ask
// itself.
TEST_F(Editor, TheReplaceQuestionComesForEveryFileTheDialogDidNotAskAbout) {
  c->ActOuvrF(picture("q.png", 8, 8, 72));
  c->PopMenuTypImg->setCurrentIndex(2);
  QFile old(dir.filePath("photo.bmp"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // The dialog gave "photo": the editor adds ".bmp" and asks about it.
  fake.dialogs.fileAnswers.enqueue(dir.filePath("photo"));
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
  c->ActSauvF(true);
  EXPECT_TRUE(fake.dialogs.texts().constLast().contains("photo.bmp")) << fake.dialogs.texts().join("|").toStdString();
  QFile check(dir.filePath("photo.bmp"));
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "old") << "Annuler writes nothing";
  check.close();
  // The dialog gave "photo.bmp" itself: it asked, so the editor does not.
  fake.dialogs.shown.clear();
  fake.dialogs.fileAnswers.enqueue(dir.filePath("photo.bmp"));
  c->ActSauvF(true);
  EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), 0);
  // The file held the text "old", so being readable as a picture proves that it was replaced.
  EXPECT_FALSE(QImage(dir.filePath("photo.bmp")).isNull());
}

// "Enregistrer sous…" with Jpeg chosen and "photo.png" typed into the real
// dialog: saved as "photo.jpg", a JPEG, never as "photo.png.jpg".
TEST_F(Editor, ANameTypedInTheSaveDialogWithAnotherKindsExtensionIsSavedInTheChosenKind) {
  c->ActOuvrF(picture("q.png", 8, 8, 72));
  // Found by its text, so the test does not depend on the order of the list.
  c->PopMenuTypImg->setCurrentIndex(c->PopMenuTypImg->findText("Jpeg"));
  c->TxtFieldNomSauv->setText("q");
  platform::QtDialogs real;
  platform::ScopedOverrides dialogs({.dialogs = &real});
  bool typed = false;
  QElapsedTimer since;
  since.start();
  // ActSauvF does not return while the dialog is open. The timer fires inside the dialog's own
  // event loop and is the way to type into it.
  QTimer tick;
  tick.setInterval(20);
  QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
    auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      return;
    }
    auto *name = box->findChild<QLineEdit *>("fileNameEdit");
    // A tick that still finds the dialog after the typing, or after ten seconds, closes it, so
    // that the test ends with a failure and does not hang.
    if (typed || !name || since.elapsed() > 10000) {
      box->reject(); // never left open beyond the bound
      return;
    }
    // Set before the keys are sent: they can run events and so bring another tick, which must not
    // type a second time.
    typed = true;
    name->selectAll();
    QTest::keyClicks(name, "photo.png");
    QTest::keyClick(name, Qt::Key_Return);
  });
  tick.start();
  c->ActSauvF(true);
  tick.stop();
  ASSERT_TRUE(typed) << "the dialog never came up";
  // All files in the folder are listed, not just the expected one, so a stray "photo.png.jpg" or
  // "photo.png" would be seen.
  QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  written.removeOne("q.png");
  EXPECT_EQ(written, QStringList{"photo.jpg"});
  EXPECT_EQ(QImageReader(dir.filePath("photo.jpg")).format(), "jpeg");
  EXPECT_FALSE(c->DrapSauverImg());
}

TEST_F(Editor, SaveNamesWithUnsafeCharactersAreRefused) {
  // A valid name with a blank and an accent, which also serves as the value each refused name must
  // fall back to.
  c->TxtFieldNomSauv->setText("bon nom é");
  // Separators and control characters cannot be part of a save name, and "." and ".." are refused
  // because they name folders.
  const char *refused[] = {"a:b", "a/b", "a\\b", "..", ".", "tab\tx", "nl\nx", "del\x7f"};
  for (const char *name : refused) {
    const int beeps = fake.sounds.beeps;
    c->TxtFieldNomSauv->setText(QString::fromUtf8(name));
    EXPECT_EQ(c->TxtFieldNomSauv->text(), "bon nom é") << name;
    EXPECT_EQ(fake.sounds.beeps, beeps + 1) << name;
  }
  // Dots are refused only as a whole name ("." and ".." are folders).
  for (const char *name : {"photo.v2", "a..b", "...", "fin..", ".cache"}) {
    const int beeps = fake.sounds.beeps;
    c->TxtFieldNomSauv->setText(name);
    EXPECT_EQ(c->TxtFieldNomSauv->text().toStdString(), name);
    EXPECT_EQ(fake.sounds.beeps, beeps) << name;
  }
}

TEST_F(Editor, OpeningAPictureAlwaysTakesItsOwnName) {
  // The save name of an opened file: its base name, with the characters a
  // save name cannot hold made "_"; never the previous picture's name.
  const struct {
    // The base name drops the last extension only. "....png" leaves "...", which is allowed, while
    // "...png" leaves ".." and "..png" leaves ".", which are folder names and give an empty field.
    const char *file, *name;
  } cases[] = {{"a..b.png", "a..b"}, {"....png", "..."}, {"...png", ""},
               {"..png", ""},        {"c:d.png", "c_d"}, {"e\\f.png", "e_f"}};
  for (const auto &k : cases) {
    c->Img.markClean();
    // Opened first in each round, so that a name which the second opening failed to replace would
    // show as "x".
    c->ActOuvrF(picture("x.png", 6, 6, 72));
    ASSERT_EQ(c->TxtFieldNomSauv->text(), "x");
    c->ActOuvrF(picture(k.file, 9, 7, 72));
    EXPECT_EQ(c->ImgC_W(), 9) << k.file;
    EXPECT_EQ(c->TxtFieldNomSauv->text().toStdString(), k.name) << k.file;
    EXPECT_EQ(c->MemDefNomSauv.toStdString(), k.name) << k.file;
  }
  // The quick save writes the new picture under its own name, and x.png
  // keeps the first picture.
  c->ActOuvrF(picture("a..b.png", 9, 7, 72));
  // Removed so that the quick save meets no existing file and asks nothing.
  QFile::remove(dir.filePath("a..b.png"));
  c->ActSauvF(false);
  EXPECT_EQ(QImage(dir.filePath("a..b.png")).size(), QSize(9, 7));
  EXPECT_EQ(QImage(dir.filePath("x.png")).size(), QSize(6, 6));
}

TEST_F(Editor, AFileThatDoesNotOpenLeavesTheEditorAsItWas) {
  c->ActOuvrF(picture("good.png", 12, 9, 72));
  QFile bad(dir.filePath("bad.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  c->Img.markChanged();
  // The user agrees to replace the unsaved picture, but the new file turns out to be unreadable.
  // The old picture, its name and its unsaved mark must all survive, so the file has to be read
  // before anything is let go.
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // "Remplacer"
  c->ActOuvrF(bad.fileName());
  EXPECT_EQ(c->ImgC_W(), 12);
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "good");
  EXPECT_TRUE(c->DrapSauverImg());
  EXPECT_EQ(fake.dialogs.texts().constLast(), "Impossible d’ouvrir l’image “bad.png”.");
  // The base name keeps every dot but the last.
  c->Img.markClean();
  c->ActOuvrF(picture("photo.final.png", 4, 4, 72));
  EXPECT_EQ(c->TxtFieldNomSauv->text(), "photo.final");
}

// Chosen in the open dialog, a pipe, a device, a socket or a folder named
// like a picture is told unreadable at once: the editor never waits on it
// and keeps its picture.
class EditorFileKinds : public Editor {};

// Opening a pipe for reading blocks until somebody writes to it, so the kind of the file has to be
// checked before it is opened.
TEST_F(EditorFileKinds, WhatIsNotAPlainFileIsToldUnreadableWithoutWaiting) {
  c->ActOuvrF(picture("good.png", 12, 9, 72));
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), "fifo.jpg");
  // Without entries the loop would pass without checking anything.
  ASSERT_FALSE(odd.empty());
  for (const testsupport::OddEntry &e : odd) {
    fake.dialogs.fileAnswers.enqueue(e.path);
    // One for each entry, over the whole list. It has fired only if the editor was held up, and
    // that is the failure looked for.
    testsupport::PipeWatchdog watchdog(odd);
    c->ActOuvrF(QString());
    EXPECT_FALSE(watchdog.fired()) << e.what << ": the editor waited on it";
    EXPECT_EQ(fake.dialogs.texts().value(fake.dialogs.texts().size() - 1), "Impossible d’ouvrir l’image “fifo.jpg”.")
        << e.what;
    EXPECT_EQ(c->ImgC_W(), 12) << e.what;
    EXPECT_EQ(c->TxtFieldNomSauv->text(), "good") << e.what;
  }
}

// TIFF and WebP pictures, written by Qt, are offered by the open dialog and
// open; a kind no reader opens is not offered.
TEST_F(Editor, TiffAndWebpAreOfferedAndOpenAndUnreadableKindsAreNotOffered) {
  // The dialogs' filters in Qt's words, as the program's start-up sets them.
  Fncts::SetFilterTranslator(&FileTypes::QtNameFilters);
  struct Reset {
    ~Reset() { Fncts::SetFilterTranslator({}); }
  } reset;
  for (const char *name : {"scan.tif", "scan.tiff", "photo.webp"}) {
    QImage p(32, 24, QImage::Format_RGB32);
    p.fill(Qt::darkGreen);
    ASSERT_TRUE(p.save(dir.filePath(name))) << name;
    // The answer is queued and the name passed to ActOuvrF is empty, which makes the editor ask
    // for the file through the dialog whose filter is examined.
    fake.dialogs.fileAnswers.enqueue(dir.filePath(name));
    c->ActOuvrF(QString());
    ASSERT_EQ(fake.dialogs.shown.last().kind, platform::fakes::FakeDialogs::Kind::Open);
    const QString filter = fake.dialogs.shown.last().file.nameFilter;
    for (const char *offered : {"*.tif", "*.tiff", "*.webp", "*.jpg", "*.png"})
      EXPECT_TRUE(filter.contains(offered)) << qPrintable(filter) << " lacks " << offered;
    for (const char *unread : {"*.pct", "*.pict"})
      EXPECT_FALSE(filter.contains(unread)) << qPrintable(filter) << " offers " << unread;
    EXPECT_EQ(c->ImgC_W(), 32) << name;
    EXPECT_EQ(c->ImgC_H(), 24) << name;
    EXPECT_EQ(c->TxtFieldNomSauv->text(), QFileInfo(name).completeBaseName()) << name;
    EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().value(0).toStdString();
  }
}

// The dpi fields hold sixteen bits: 2000000 dots per metre are 50800 dpi, which would wrap to a
// negative number. They are held at 32767, and the coefficient and the base derived from them stay
// positive.
TEST_F(Editor, ResolutionBeyondSixteenBitsDoesNotWrap) {
  QImage p(4, 4, QImage::Format_RGB32);
  p.fill(Qt::red);
  p.setDotsPerMeterX(2000000); // about 50800 dpi
  p.setDotsPerMeterY(2000000);
  ASSERT_TRUE(p.save(dir.filePath("dense.png")));
  c->ActOuvrF(dir.filePath("dense.png"));
  EXPECT_EQ(c->ImgC_DpiH(), 32767);
  EXPECT_GT(c->CoeffDpi(), 0);
  EXPECT_GT(c->BaseDpiH(), 0);
}

// At 10 the picture would be 40000 x 30000. The limit on the side alone would still allow 8, which
// is 32000 x 24000, so the area has to be checked as well.
TEST_F(Editor, TheSizeCoefficientIsCappedByAreaAsWellAsBySide) {
  QImage p(4000, 3000, QImage::Format_RGB32);
  p.fill(Qt::white);
  ASSERT_TRUE(p.save(dir.filePath("big.png")));
  c->ActOuvrF(dir.filePath("big.png"));
  const int beeps = fake.sounds.beeps;
  testsupport::PictureBuilder(c->Img).sizeCoefficient(10);
  // No step is asked, yet the call still brings the coefficient down within the limits and beeps
  // once to tell the user.
  c->ChgtEchDpiDim(0, 0, 0, false);
  const double sw = 4000 * c->CoeffDim(), sh = 3000 * c->CoeffDim();
  EXPECT_LE(sw, 32767);
  EXPECT_LE(sw * sh, double(captfiles::sizePixelLimit()));
  EXPECT_GE(c->CoeffDim(), 1);
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
}

} // namespace

namespace {

// "Quitter" sits on the box's cancel button, so the Cancel answer is the one that leaves. Other,
// which comes from Escape or the close box, must count as staying.
TEST_F(Editor, OnlyQuitterLetsAnUnsavedPictureGo) {
  const struct {
    platform::MessageAnswer answer;
    bool stay;
  } answers[] = {{platform::MessageAnswer::Action, true},   // "Ne pas quitter"
                 {platform::MessageAnswer::Other, true},    // Escape or the close box
                 {platform::MessageAnswer::Cancel, false}}; // "Quitter"
  for (const auto &a : answers) {
    c->Img.markChanged();
    fake.dialogs.messageAnswers.enqueue(a.answer);
    EXPECT_EQ(c->DdeSauvImgAvQuit(), a.stay) << int(a.answer);
    // Quitting clears the mark, so the picture is not asked about twice; staying keeps it.
    EXPECT_EQ(c->DrapSauverImg(), a.stay) << int(a.answer);
  }
  EXPECT_EQ(fake.dialogs.shown.last().message.action, "Ne pas quitter");
  // The last round left the picture clean, so this call must return at once without looking for an
  // answer.
  EXPECT_FALSE(c->DdeSauvImgAvQuit()) << "saved: no question";
}

} // namespace

namespace {

TEST_F(Editor, TheFrameIsDrawnOnItsCornersLines) {
  c->Frame.OrgX = 200; // drawn leftwards and upwards
  c->Frame.OrgY = 150;
  c->Frame.RectX = 100;
  c->Frame.RectY = 100;
  c->WC_RectColor = QColor(0, 255, 0);
  // The canvas is painted into a picture, where the lines can be counted pixel by pixel without a
  // visible window.
  QImage shown(c->CanvImg->size(), QImage::Format_RGB32);
  c->CanvImg->render(&shown);
  // Counts the frame's pixels in one column over a range a little larger than the frame. A side
  // covers 51 pixels from 100 to 150, and as the line is dashed, more than 25 is enough to
  // recognise it.
  auto column = [&](int x) {
    int n = 0;
    for (int y = 90; y <= 160; ++y)
      n += QColor(shown.pixel(x, y)) == QColor(0, 255, 0);
    return n;
  };
  auto row = [&](int y) {
    int n = 0;
    for (int x = 90; x <= 210; ++x)
      n += QColor(shown.pixel(x, y)) == QColor(0, 255, 0);
    return n;
  };
  // Dashed lines exactly on x = 100, x = 200, y = 100 and y = 150.
  for (int line : {100, 200})
    EXPECT_GT(column(line), 25) << line;
  // The neighbouring columns must be empty: a line drawn half a pixel off or smoothed would spill
  // into them.
  EXPECT_EQ(column(99), 0);
  EXPECT_EQ(column(201), 0);
  EXPECT_GT(row(100), 50);
  EXPECT_GT(row(150), 50);
  EXPECT_EQ(row(99), 0);
  EXPECT_EQ(row(151), 0);
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::black)) << "the border";
  EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(0x80, 0x80, 0x80)) << "the background";
  c->WC_RectColor = QColor(0x7F, 0, 0x7F);
  // Takes the frame away again, since -1 is the mark for no frame.
  c->Frame.OrgX = c->Frame.OrgY = -1;
}

} // namespace

namespace {

TEST_F(Editor, OpeningAppliesTheExifOrientation) {
  const QString exiftool = QStandardPaths::findExecutable("exiftool");
  // The tag is written by an outside tool, and a machine without it skips the test instead of
  // failing.
  if (exiftool.isEmpty())
    GTEST_SKIP() << "exiftool is not installed";
  QImage p(20, 10, QImage::Format_RGB32);
  p.fill(Qt::white);
  const QString file = dir.filePath("tourne.jpg");
  ASSERT_TRUE(p.save(file, "JPEG"));
  QProcess tool;
  // EXIF orientation 6 asks for a quarter turn clockwise on display, so the stored 20 x 10 has to
  // open as 10 x 20. The -n option makes the tool take the 6 as a number.
  tool.start(exiftool, {"-q", "-overwrite_original", "-Orientation=6", "-n", file});
  ASSERT_TRUE(tool.waitForFinished(30000));
  ASSERT_EQ(tool.exitCode(), 0);
  c->ActOuvrF(file);
  EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), QSize(10, 20)) << "turned a quarter as the camera recorded";
}

TEST_F(Editor, ASaveLeavesNoBusyCursorBehind) {
  c->ActOuvrF(picture("b.png", 8, 8, 72));
  c->TxtFieldNomSauv->setText("sauve");
  c->ActSauvF(false);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("sauve.png")));
  // Override cursors are stacked, so a null pointer means that each one set during the save has
  // been taken off again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
