/*
 * Drives the gallery window through its buttons, its handlers and drag events sent to the list,
 * then checks the rows, the title and folder fields, the sounds and the message boxes. Answers to
 * the file and message dialogs are queued in the fakes before the action that asks for them and
 * are taken in order. Modifier keys are fakes too and stay down until released, so each test lifts
 * them after the click. Boxes and sounds pile up in the fakes, which is why tests clear them or
 * look at the last one only.
 */
#include "app/App.h"
#include "app/FileTypes.h"
#include "gallery/list/ListFiles.h"
#include "gallery/window/GalleryWidgets.h"
#include "gallery/window/WinGalr.h"
#include "util/DropOverlay.h"
#include "util/Fncts.h"

#include "FileKinds.h"
#include "GalleryFixtures.h"
#include "GalleryKinds.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using Answer = platform::MessageAnswer;
using Kind = platform::fakes::FakeDialogs::Kind;

namespace {

class Gallery : public GalleryOn<WindowFixture> {};

// Checks the window before anything is added, then its layout at several sizes. The figures are
// exact pixels, so a change to the window's geometry or column widths has to be carried over here.
TEST_F(Gallery, OpensWithItsDefaultsTextsAndColumns) {
  EXPECT_EQ(g->windowTitle(), "Quorvane-ZavevodIzuv");
  EXPECT_EQ(g->ListBoxFimg->columnCount(), 7);
  QStringList headers;
  for (int i = 0; i < 7; ++i)
    headers << g->ListBoxFimg->headerItem()->text(i);
  EXPECT_EQ(headers, QStringList({"No", "Nom", "Ext", "Modifié", "Créé", "Chemin", "6"}));
  // The sixth width is left out of both checks because it is the stretching one; the final 0
  // belongs to column 6, which is hidden.
  EXPECT_TRUE(g->DefLargeColListFimg.startsWith("40,130,50,150,150,")) << g->DefLargeColListFimg.toStdString();
  EXPECT_TRUE(g->DefLargeColListFimg.endsWith(",0"));
  EXPECT_TRUE(g->ListBoxFimg->isColumnHidden(6));
  Fncts::AffHelpTag = true;
  g->AffMasqHelpTag(QString(), QString());
  // One line for each way to press the button. The modifiers listed are those that the save test
  // below holds down for each format.
  EXPECT_EQ(g->PushButtSauvAlb->toolTip().split('\n'),
            QStringList({"Enregistrer Album…", "⌥⇧ Enregistrer Liste AbsPath…", "⇧ Enregistrer Liste ShellPath F…",
                         "⌥ Enregistrer Liste ShellPath T…", "⌃ Enregistrer Liste UrlPath…"}));
  EXPECT_EQ(g->PushButtPressPapList->text(), "⧉");
  EXPECT_EQ(g->PushButtSauvAlb->text(), "⧈");
  EXPECT_EQ(g->PushButtAddPressPap->text(), "⎆");
  Fncts::AffHelpTag = false;
  g->AffMasqHelpTag(QString(), QString());
  EXPECT_TRUE(g->PushButtSauvAlb->toolTip().isEmpty());
  EXPECT_EQ(g->LabBlockUIs.size(), 2);
  EXPECT_EQ(g->LabBlockUI(1)->objectName(), "LabBlockUI1");
  // Only indexes 0 and 1 exist; one past the end gives null instead of reading outside the list.
  EXPECT_EQ(g->LabBlockUI(2), nullptr);
  EXPECT_FALSE(g->BtnDebug->isVisible());
  // The window is not shown yet, so isVisible() would be false for any child. isVisibleTo() tells
  // whether the widget would appear with the window.
  EXPECT_FALSE(g->CheckBoxAvecExt->isVisibleTo(g));
  EXPECT_FALSE(g->CanvDrag->isVisibleTo(g));
  EXPECT_FALSE(g->TimerThr->isActive());
  EXPECT_FALSE(g->TimerProgBarTt->isActive());
  EXPECT_EQ(g->ListBoxFimg->header()->sortIndicatorSection(), 0);
  // At the smallest height the list is 62 high; wider windows stretch it.
  g->show();
  g->resize(g->minimumSize());
  // The layout follows the resize through events, so they must be run before any size is read.
  QApplication::processEvents();
  EXPECT_EQ(g->ListBoxFimg->height(), 62);
  g->resize(g->minimumWidth() + 100, g->minimumHeight());
  QApplication::processEvents();
  // These figures hold for a window 100 wider than its minimum.
  EXPECT_EQ(g->ListBoxFimg->width(), 808);
  EXPECT_EQ(g->PushButtDelList->x(), 802);
  EXPECT_EQ(g->PushButtSauvAlb->x(), 49);
  // "Chemin" is the "*" of the widths: whatever the width, it takes the rest
  // of the list, and the five columns before it keep theirs.
  QHeaderView *header = g->ListBoxFimg->header();
  // The last pass returns to the minimum width, so the column is checked when shrinking as well as
  // when growing.
  for (const int extra : {100, 400, 0}) {
    g->resize(g->minimumWidth() + extra, g->minimumHeight());
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(1), 130);
    // The right edge of column 5 meets the edge of the viewport exactly: no gap is left and
    // nothing runs past it. Column 6 is hidden and takes no room.
    EXPECT_EQ(header->sectionPosition(5) + header->sectionSize(5), g->ListBoxFimg->viewport()->width())
        << "window " << g->width() << " wide";
  }
  g->hide();
}

// Adds the same folder twice, then one without pictures, then cancels the dialog. The first add
// names the gallery; the second must leave the user's title alone and account for each refused
// picture.
TEST_F(Gallery, AddingAFolderNamesTheGalleryAndReportsRefusals) {
  picture("Vacances été/a.png");
  picture("Vacances été/b.png");
  // A picture one level down: the folder is read with its subfolders, and c follows a and b in the
  // numbering.
  picture("Vacances été/sous/c.png");
  addFolder(dir.filePath("Vacances été"));
  EXPECT_EQ(cells(0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(cells(1), QStringList({"a", "b", "c"}));
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Vacances été");
  // The folder name is made from the title for use on the web: the space becomes an underscore and
  // the accents go.
  EXPECT_EQ(g->TxtFieldDossGal->text(), "Vacances_ete");
  EXPECT_TRUE(fake.sounds.played.contains("Bop.wav"));
  EXPECT_EQ(g->DerFimgSel, dir.filePath("Vacances été"));
  expectInvariant();
  // Again: all refused as duplicates, named in the explanation.
  g->TxtFieldTitreGal->setText("Autre");
  addFolder(dir.filePath("Vacances été"));
  // One box in all, so the first add showed none and the second gathered its three refusals into a
  // single report.
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_EQ(fake.dialogs.texts().at(0),
            Fncts::FoldDialogText("Certains fichiers du dossier “Vacances été” n'ont pas été "
                                  "ajoutés car soit ils n'étaient pas valides soit leurs "
                                  "noms (purgés) existaient déjà.",
                                  "a, b, c"));
  EXPECT_EQ(fake.sounds.beeps, 1);
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Autre");
  // The refused names are emptied once told; the next add expects to start with none.
  EXPECT_TRUE(g->ListFimg.ThTabErr.isEmpty());
  // A folder without pictures.
  QDir(dir.path()).mkpath("vide/.cache");
  // The only picture lies in a hidden folder, which is not searched, so the folder counts as
  // having none.
  picture("vide/.cache/x.png");
  addFolder(dir.filePath("vide"));
  EXPECT_TRUE(fake.dialogs.texts().constLast().startsWith("Le dossier “vide” ne contient aucune image."));
  // Cancelled: nothing.
  const int shown = fake.dialogs.texts().size();
  // An empty optional stands for a file dialog that was cancelled.
  fake.dialogs.fileAnswers.enqueue(std::nullopt);
  QTest::mouseClick(g->PushButtAddDoss, Qt::LeftButton);
  EXPECT_EQ(fake.dialogs.texts().size(), shown);
  expectInvariant();
}

// A folder of pictures named in several scripts, added with the button:
// every picture is taken, and the gallery gets a folder name it can use.
TEST_F(Gallery, AFolderOfNamesInSeveralScriptsIsAddedWhole) {
  // None of these names has a Latin letter before its extension, so a purge that merely dropped
  // foreign letters would leave nothing but ".png", or the same name five times.
  for (const char *n : {"日本語.png", "中文.png", "한국어.png", "Русский.png", "Ελληνικά.png"})
    picture(QStringLiteral("Летний отпуск/") + QString::fromUtf8(n));
  addFolder(dir.filePath("Летний отпуск"));
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().value(0).toStdString();
  EXPECT_TRUE(fake.sounds.played.contains("Bop.wav"));
  EXPECT_EQ(g->ListFimg.NoElt(), 5);
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Летний отпуск");
  // The Cyrillic title is written out in Latin letters, not dropped: a folder name made only of
  // removed letters would be empty.
  EXPECT_EQ(g->TxtFieldDossGal->text(), "Letnii_otpusk");
  for (const QString &web : g->ListFimg.TabNomPurg()) {
    // A purged name must keep something before its extension; an empty one or one starting with a
    // dot could not serve as a file name.
    EXPECT_FALSE(web.isEmpty());
    EXPECT_FALSE(web.startsWith(u'.')) << web.toStdString();
  }
  expectInvariant();
}

// Covers the delete button with a selection, with none and with Alt and Control held, then the
// button that clears the list.
TEST_F(Gallery, DeletingRenumbersAndSelectsTheFollowingRow) {
  // The numbers are padded to two digits, p01 to p10, so that sorting by name gives the same order
  // as counting.
  for (int i = 1; i <= 10; ++i)
    picture(QString("d/p%1.png").arg(i, 2, 10, QChar('0')));
  addFolder(dir.filePath("d"));
  // Rows count from 0, so these are p03, p05 and p09.
  for (int r : {2, 4, 8})
    g->ListBoxFimg->topLevelItem(r)->setSelected(true);
  QTest::mouseClick(g->PushButtDelElt, Qt::LeftButton);
  EXPECT_EQ(cells(0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(cells(1), QStringList({"p01", "p02", "p04", "p06", "p07", "p08", "p10"}));
  // The row after the last one deleted is p10, at index 9. Three rows before it went, so it is
  // selected at 9 - 3 = 6.
  EXPECT_EQ(g->SelectedRows(), QList<int>({6}));
  EXPECT_TRUE(fake.sounds.played.contains("Whit.wav"));
  expectInvariant();
  // Nothing selected: one beep.
  g->ListBoxFimg->clearSelection();
  QTest::mouseClick(g->PushButtDelElt, Qt::LeftButton);
  EXPECT_EQ(fake.sounds.beeps, 1);
  // Alt and Control: the rows whose file is gone.
  QFile::remove(dir.filePath("d/p04.png"));
  QFile::remove(dir.filePath("d/p10.png"));
  // A row whose file still exists is selected on purpose: with both keys held the selection is not
  // what gets deleted, and it is still there afterwards.
  g->ListBoxFimg->topLevelItem(0)->setSelected(true);
  fake.keys.altDown = fake.keys.controlDown = true;
  QTest::mouseClick(g->PushButtDelElt, Qt::LeftButton);
  fake.keys.altDown = fake.keys.controlDown = false;
  // Seven rows less p04 and p10 leave five, and the box gives both figures.
  EXPECT_EQ(fake.dialogs.texts().constLast(), Fncts::FoldDialogText("2 lignes ont été supprimées, il en reste 5.", ""));
  EXPECT_EQ(cells(0), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(g->SelectedRows(), QList<int>({0}));
  expectInvariant();
  // Clearing.
  QTest::mouseClick(g->PushButtDelList, Qt::LeftButton);
  EXPECT_EQ(g->ListBoxFimg->topLevelItemCount(), 0);
  EXPECT_EQ(g->ListFimg.NoElt(), 0);
  // Clearing resets more than the rows: the title, the folder name and the sort column return to
  // their starting values.
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "My Gallery");
  EXPECT_EQ(g->TxtFieldDossGal->text(), "My_Gallery");
  EXPECT_EQ(g->ListBoxFimg->header()->sortIndicatorSection(), 0);
  EXPECT_TRUE(fake.sounds.played.contains("Zoum.wav"));
}

// Twelve pictures are enough to tell a sort by number from a sort by text, which would put 10, 11
// and 12 before 2.
TEST_F(Gallery, SortsByNumberAndReordersWithoutNesting) {
  for (int i = 1; i <= 12; ++i)
    picture(QString("s/q%1.png").arg(i));
  addFolder(dir.filePath("s"));
  g->ListBoxFimg_HeaderClicked(1);
  EXPECT_EQ(g->ListFimg.sortColumn(), 1);
  // Names sort as text, so q10 and q11 come between q1 and q2.
  EXPECT_EQ(cells(1).mid(0, 3), QStringList({"q1", "q10", "q11"})) << cells(1).join(",").toStdString();
  g->ListBoxFimg_HeaderClicked(0);
  // From another column, a click on "No" sorts upwards by value: row 8 holds 9, and 10 to 12
  // follow.
  EXPECT_EQ(cells(0).mid(8, 4), QStringList({"9", "10", "11", "12"}));
  // A second click on the same column turns the order round, and the third, below, restores it
  // before the rows are moved.
  g->ListBoxFimg_HeaderClicked(0);
  EXPECT_EQ(cells(0).constFirst(), "12");
  g->ListBoxFimg_HeaderClicked(0);
  // The target counts rows as they stood before the move. Taking out rows 0 and 1 turns position 5
  // into 5 - 2 = 3, so 1 and 2 land after 3, 4 and 5.
  g->ListBoxFimg_DragReorderRows({0, 1}, 5);
  EXPECT_EQ(cells(0).mid(0, 5), QStringList({"3", "4", "5", "1", "2"}));
  // An order made by hand matches no column, so the sort arrow is taken away.
  EXPECT_EQ(g->ListBoxFimg->header()->sortIndicatorSection(), -1);
  // A tree widget can make a dropped row the child of another. Each row must stay at the top level
  // and refuse drops onto itself, or moved pictures would vanish inside others.
  for (int i = 0; i < g->ListBoxFimg->topLevelItemCount(); ++i) {
    EXPECT_EQ(g->ListBoxFimg->topLevelItem(i)->childCount(), 0);
    EXPECT_FALSE(g->ListBoxFimg->topLevelItem(i)->flags() & Qt::ItemIsDropEnabled);
  }
  // The paths follow the rows as shown, while TabEltImg() keeps the order of adding: the first row
  // now shows number 3, which is the element at index 2.
  EXPECT_EQ(g->ListPaths().constFirst(), g->ListFimg.TabEltImg().at(2));
  expectInvariant();
}

// In light mode odd rows get no colour of their own and keep the background of the list; in dark
// mode both kinds of row are given one.
TEST_F(Gallery, RowColoursLightAndDark) {
  EXPECT_EQ(GalleryListBox::RowColour(0, false), QColor(240, 240, 240));
  EXPECT_EQ(GalleryListBox::RowColour(1, false), std::nullopt);
  EXPECT_EQ(GalleryListBox::RowColour(2, true), QColor(35, 36, 37));
  EXPECT_EQ(GalleryListBox::RowColour(3, true), QColor(26, 27, 28));
}

// Each format is saved, the list cleared and the file read back, which must give the same paths in
// the same order. The refusals to overwrite follow.
TEST_F(Gallery, SavedAlbumAndPathListsComeBack) {
  // The ampersand has to be escaped in an XML album, and the space, the apostrophe and the accent
  // test the quoting and encoding of the path lists.
  picture("alb/Tom & Jerry.png");
  picture("alb/l'été.png");
  picture("alb/b.png");
  addFolder(dir.filePath("alb"));
  const QStringList before = g->ListPaths();
  // Mode 4 is the album, saved with no key held. The others are path lists: 0 with Alt and Shift,
  // 1 with Shift, 2 with Alt and 3 with Control.
  for (int mode : {4, 0, 1, 2, 3}) {
    g->TxtFieldTitreGal->setText("Mes photos");
    const QString target = dir.filePath(QString("saved%1").arg(mode));
    fake.dialogs.fileAnswers.enqueue(target);
    fake.keys.altDown = mode == 0 || mode == 2;
    fake.keys.shiftDown = mode == 0 || mode == 1;
    fake.keys.controlDown = mode == 3;
    QTest::mouseClick(g->PushButtSauvAlb, Qt::LeftButton);
    // The keys are lifted before the next clicks, since the clear and add buttons would otherwise
    // see them held.
    fake.keys.altDown = fake.keys.shiftDown = fake.keys.controlDown = false;
    EXPECT_EQ(fake.dialogs.shown.last().file.suggestedName,
              mode == 4 ? "XnValb Mes photos.filelist" : "PathList Mes photos.txt");
    // The name was given without an extension, so the window adds the one that fits the format,
    // and it is this longer name that must exist.
    const QString written = target + (mode == 4 ? ".filelist" : ".txt");
    ASSERT_TRUE(QFileInfo::exists(written)) << mode;
    QTest::mouseClick(g->PushButtDelList, Qt::LeftButton);
    fake.dialogs.fileAnswers.enqueue(written);
    QTest::mouseClick(g->PushButtAddAlb, Qt::LeftButton);
    EXPECT_EQ(g->ListPaths(), before) << mode;
    // The title was "Mes photos" when saving and was reset by the clearing, so this one can only
    // come from the name of the file read.
    EXPECT_EQ(g->TxtFieldTitreGal->text(), QString("saved%1").arg(mode));
    EXPECT_EQ(g->DerFalbSel, written);
  }
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().value(0).toStdString();
  // An existing file under a name whose extension was added: asked first.
  fake.dialogs.fileAnswers.enqueue(dir.filePath("saved4"));
  fake.dialogs.messageAnswers.enqueue(Answer::Cancel);
  g->ActButtSauvAlb(4);
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            Fncts::FoldDialogText("Un fichier nommé “saved4.filelist” existe déjà, souhaitez-vous le remplacer ?", ""));
  // A folder is never replaced.
  QDir(dir.path()).mkdir("dossier.filelist");
  // With its extension added this becomes dossier.filelist, the folder just made; it must still be
  // a folder afterwards.
  fake.dialogs.fileAnswers.enqueue(dir.filePath("dossier"));
  g->ActButtSauvAlb(4);
  EXPECT_EQ(fake.dialogs.texts().constLast(), Fncts::FoldDialogText("Remplacement impossible !", ""));
  EXPECT_TRUE(QFileInfo(dir.filePath("dossier.filelist")).isDir());
  // An empty list: Whit and no dialog.
  QTest::mouseClick(g->PushButtDelList, Qt::LeftButton);
  // Even the file dialog must not open, so all the dialogs shown are counted, not just the message
  // boxes.
  const int dialogs = fake.dialogs.shown.size();
  g->ActButtSauvAlb(4);
  EXPECT_EQ(fake.dialogs.shown.size(), dialogs);
  EXPECT_EQ(fake.sounds.played.last(), "Whit.wav");
}

// A list file far larger than any real list is refused as unreadable (the
// empty album), and while a long list is read the window goes on painting.
TEST_F(Gallery, ListFilesAreBoundedAndTheWindowPaintsWhileOneIsRead) {
  const QString ok = picture("ok.png");
  const QString big = dir.filePath("grand.filelist");
  {
    // The block closes the file at its end, so everything is on the disk before the window reads
    // it.
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line is a valid one for a picture that exists, so only the size of the file can explain
    // why nothing is added.
    const QByteArray line = ("    <file uri=\"bridge:fs:" + QUrl::fromLocalFile(ok).toString() + "\"/>\n").toUtf8();
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><arbitrary_collection version=\"1\">\n" + line);
    // This filling alone reaches the limit, and the lines around it take the file past it.
    f.write(QByteArray(GalrList::kMaxListBytes, ' '));
    f.write("</arbitrary_collection>\n");
  }
  fake.dialogs.fileAnswers.enqueue(big);
  g->ActButtAddAlb();
  EXPECT_EQ(g->ListFimg.NoElt(), 0);
  ASSERT_EQ(fake.dialogs.texts().size(), 1);
  EXPECT_TRUE(fake.dialogs.texts().at(0).startsWith("L'album “grand” est vide."))
      << fake.dialogs.texts().at(0).toStdString();

  const QString list = dir.filePath("long.txt");
  {
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three thousand missing files come before the one that exists, which makes the reading long
    // enough to show whether events are handled meanwhile.
    for (int i = 0; i < 3000; ++i)
      f.write((dir.filePath(QString("parti/%1.png").arg(i)) + "\n").toUtf8());
    f.write((ok + "\n").toUtf8());
  }
  fake.dialogs.fileAnswers.enqueue(list);
  fake.dialogs.messageAnswers.enqueue(Answer::Alternate); // "Ne plus demander"
  bool returned = false, ranDuringTheReading = false, freeDuringTheReading = true;
  // A timer of zero runs as soon as events are handled. If that happens inside the add, returned
  // is still false and the flag becomes true.
  QTimer::singleShot(0, g, [&] {
    ranDuringTheReading = !returned;
    freeDuringTheReading = Fncts::DrapMenu; // a quit then is refused, as during a job
  });
  ASSERT_TRUE(Fncts::DrapMenu);
  g->ActButtAddAlb();
  returned = true;
  EXPECT_TRUE(ranDuringTheReading) << "the event loop did not run while the list was read";
  // DrapMenu has to be false while the list is read, so that no other command starts then, and
  // true again once the add returns.
  EXPECT_FALSE(freeDuringTheReading);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(g->ListPaths(), QStringList({ok}));
  // Had the timer not run yet, it would run here, while the local variables it refers to still
  // exist.
  QCoreApplication::processEvents();
}

// A pipe, a device, a socket or a folder named like an album is an empty
// album, told at once: the window never waits on it.
class GalleryFileKinds : public Gallery {};

TEST_F(GalleryFileKinds, WhatIsNotAPlainFileIsAnEmptyAlbumWithoutWaiting) {
  // Each entry has the name of an album but is something else. Opening a pipe with no writer can
  // block for ever, hence the watchdog around each add.
  const std::vector<testsupport::OddEntry> odd = testsupport::oddEntries(dir.path(), "album.filelist");
  ASSERT_FALSE(odd.empty());
  for (const testsupport::OddEntry &e : odd) {
    fake.dialogs.fileAnswers.enqueue(e.path);
    testsupport::PipeWatchdog watchdog(odd);
    g->ActButtAddAlb();
    EXPECT_FALSE(watchdog.fired()) << e.what << ": the window waited on it";
    EXPECT_EQ(g->ListFimg.NoElt(), 0) << e.what;
    // An assertion and not an expectation, because constLast() below needs at least one text.
    ASSERT_FALSE(fake.dialogs.texts().isEmpty()) << e.what;
    // A folder has no extension: its whole name names the album.
    const QString stem = QFileInfo(e.path).isDir() ? "album.filelist" : "album";
    EXPECT_TRUE(fake.dialogs.texts().constLast().startsWith("L'album “" + stem + "” est vide."))
        << e.what << ": " << fake.dialogs.texts().constLast().toStdString();
  }
}

// Each kind of entry named like a picture, chosen in the add dialog,
// dropped or pasted as a path: a picture or a link to one is a row, the
// rest is named with its reason in the add's final box, and only the
// clipboard's path where nothing is gets the locate question.
TEST_F(GalleryFileKinds, EachWayInTakesPicturesAndNamesTheRestWithItsReason) {
  const std::vector<testsupport::KindEntry> entries =
      testsupport::namedKinds(dir.path(), "x.png", testsupport::smallPng());
  // Entries and outcomes are paired by their index, so their numbers must agree before any is
  // used.
  ASSERT_EQ(entries.size(), std::size(testsupport::kNamedOutcomes));
  const QString notAdded = "Certains fichiers n'ont pas été ajoutés car soit ils n'étaient pas valides soit leurs "
                           "noms (purgés) existaient déjà.";
  bool entered = true; // the drop's entry taken, for the drop
  // Each way brings its own add step and wording of the report; asks is set where a missing path
  // leads to the locate question, which is the clipboard alone.
  const struct {
    const char *way;
    std::function<void(const QString &)> add;
    QString notAdded;
    bool asks = false;
  } ways[] = {
      {"the add dialog",
       [&](const QString &p) {
         fake.dialogs.fileAnswers.enqueue(p);
         QTest::mouseClick(g->PushButtAddFich, Qt::LeftButton);
       },
       notAdded},
      {"a drop",
       [&](const QString &p) {
         // The events only refer to the mime data, so it must live here until both have been
         // delivered.
         std::unique_ptr<QMimeData> dropped(urls({p}));
         QWidget *port = g->ListBoxFimg->viewport();
         QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(port, &enter);
         // The answer to the entry is kept for the checks further down, which differ for a drag
         // turned away.
         entered = enter.isAccepted();
         if (!entered)
           return; // as for a real drag, no drop follows a refused entry
         QDropEvent drop(QPointF(20, 20), Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(port, &drop);
         // The drop is read once the drag is over: a sound or a box ends it.
         EXPECT_TRUE(testsupport::waitUntil(
             [&] { return !fake.sounds.played.isEmpty() || !fake.dialogs.shown.isEmpty(); }, 5000));
       },
       notAdded},
      {"the clipboard",
       [&](const QString &p) {
         QGuiApplication::clipboard()->setText(p);
         QTest::mouseClick(g->PushButtAddPressPap, Qt::LeftButton);
       },
       "Certains fichiers dont le chemin était dans le presse-papiers n'ont pas été ajoutés car soit ils n'étaient pas "
       "valides soit leurs noms (purgés) existaient déjà.",
       true},
  };
  g->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
  // Every way is tried with every entry, and the trace names both in a failure.
  for (const auto &way : ways)
    for (size_t i = 0; i < entries.size(); ++i) {
      const testsupport::KindEntry &e = entries[i];
      const testsupport::KindOutcome &want = testsupport::kNamedOutcomes[i];
      SCOPED_TRACE(std::string(way.way) + ", " + e.what);
      // The same paths come back for each way, so without an empty list a picture would be refused
      // as a duplicate.
      g->ListFimg.Clear();
      g->AffListFimg();
      fake.dialogs.shown.clear();
      fake.sounds.played.clear();
      entered = true;
      testsupport::PipeWatchdog watchdog(testsupport::pipesOf(entries));
      way.add(e.path);
      EXPECT_FALSE(watchdog.fired()) << "the window waited on it";
      // A null row in the table means that the entry is refused, and then the list must stay
      // empty.
      EXPECT_EQ(cells(1), want.row ? QStringList{want.row} : QStringList{});
      QStringList boxes = fake.dialogs.texts();
      const bool asked = want.asked && way.asks;
      // The locate question comes before the final report; it is taken off here so that what
      // remains can be compared as a whole.
      if (asked) {
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.takeFirst().startsWith("Le fichier dont le chemin est ci-dessous n'est plus localisable."));
      }
      // A folder dropped is walked: it holds no picture. A drag of anything
      // else that is not a picture is refused at its entry: no drop, nothing
      // told, the source told that nothing was copied (a mixed drag below).
      const bool dropped = QString(way.way) == "a drop";
      const bool walked = dropped && e.kind == testsupport::NamedKind::Folder;
      // For the dialog and the clipboard entered is still true from the reset above. For a drop it
      // must be true just for a picture or a folder.
      EXPECT_EQ(entered, !dropped || want.row || walked);
      if (dropped && !entered)
        EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).toStdString();
      else if (want.row)
        EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).toStdString();
      else if (walked)
        EXPECT_EQ(boxes, QStringList{Fncts::FoldDialogText("Il n'y a aucune image valide à traiter.", "")});
      else
        EXPECT_EQ(boxes, QStringList{Fncts::FoldDialogText(way.notAdded, want.refusal)});
      expectInvariant();
    }
  // Beside a picture, each of them is taken in with the drag and named with
  // its reason in the drop's final box; the picture is a row.
  const auto picture = std::find_if(entries.begin(), entries.end(), [](const testsupport::KindEntry &e) {
    return e.kind == testsupport::NamedKind::Picture;
  });
  ASSERT_NE(picture, entries.end());
  for (size_t i = 0; i < entries.size(); ++i) {
    const testsupport::KindEntry &e = entries[i];
    const testsupport::KindOutcome &want = testsupport::kNamedOutcomes[i];
    // Entries that become rows have nothing to report, and a folder is walked instead of being
    // refused by name, so both are left out.
    if (want.row || e.kind == testsupport::NamedKind::Folder)
      continue;
    SCOPED_TRACE(std::string("a drop beside a picture, ") + e.what);
    g->ListFimg.Clear();
    g->AffListFimg();
    fake.dialogs.shown.clear();
    fake.sounds.played.clear();
    std::unique_ptr<QMimeData> dropped(urls({picture->path, e.path}));
    QWidget *port = g->ListBoxFimg->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drop);
    // The drop is read after its event has returned, so the box has to be waited for before the
    // rows are checked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !fake.dialogs.shown.isEmpty(); }, 5000));
    EXPECT_EQ(cells(1), QStringList{"x"});
    EXPECT_EQ(fake.dialogs.texts(), QStringList{Fncts::FoldDialogText(notAdded, want.refusal)});
    expectInvariant();
  }
  g->hide();
  // The clipboard belongs to the whole application, and text left in it would reach the tests that
  // follow.
  QGuiApplication::clipboard()->clear();
}

// TIFF and WebP pictures, written by Qt, are offered by the add dialog and
// join the list.
TEST_F(Gallery, TiffAndWebpPicturesAreOfferedAndJoinTheList) {
  // The dialogs' filters in Qt's words, as the program's start-up sets them.
  Fncts::SetFilterTranslator(&FileTypes::QtNameFilters);
  // The translator is shared by the whole program. A destructor removes it even when an assertion
  // leaves the test early.
  struct Reset {
    ~Reset() { Fncts::SetFilterTranslator({}); }
  } reset;
  QStringList added;
  for (const char *name : {"scan.tif", "scan2.tiff", "photo.webp"}) {
    QImage p(32, 24, QImage::Format_RGB32);
    p.fill(Qt::darkGreen);
    ASSERT_TRUE(p.save(dir.filePath(name))) << name;
    fake.dialogs.fileAnswers.enqueue(dir.filePath(name));
    QTest::mouseClick(g->PushButtAddFich, Qt::LeftButton);
    // The filter is taken from the dialog just shown, so each add checks what the user was offered
    // and not a constant.
    const QString filter = fake.dialogs.shown.last().file.nameFilter;
    for (const char *offered : {"*.tif", "*.tiff", "*.webp"})
      EXPECT_TRUE(filter.contains(offered)) << qPrintable(filter) << " lacks " << offered;
    EXPECT_FALSE(filter.contains("*.pct")) << qPrintable(filter);
    added << dir.filePath(name);
  }
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().value(0).toStdString();
  QStringList listed = g->ListPaths();
  // Both lists are sorted because the test is about which pictures were added, not their order.
  listed.sort();
  added.sort();
  EXPECT_EQ(listed, added);
}

TEST_F(Gallery, TheLocateQuestionClosedDoesNotLoop) {
  const QString list = dir.filePath("l.txt");
  QFile f(list);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write((dir.filePath("gone1.png") + "\n" + dir.filePath("gone2.png") + "\n" + picture("ok.png") + "\n").toUtf8());
  f.close();
  fake.dialogs.fileAnswers.enqueue(list);
  g->ActButtAddAlb(); // no answers queued: every question counts as closed
  // One question for each missing file, then the report. A question asked again after being closed
  // would raise the count.
  EXPECT_EQ(fake.dialogs.count(Kind::Message), 3);
  EXPECT_EQ(g->ListFimg.NoElt(), 1);
  EXPECT_TRUE(fake.dialogs.texts().constLast().startsWith("Certains fichiers de l'album “l” n'ont pas été ajoutés"));
  EXPECT_TRUE(fake.dialogs.texts().constLast().endsWith("gone1.png, gone2.png"));
}

// An album that repeats a line, added with the button: the repeated file is
// a duplicate, so no question about a file that is there; the report names
// it as it names the duplicates of a folder added twice.
TEST_F(Gallery, AnAlbumRepeatingALineReportsTheDuplicateWithoutAQuestion) {
  const QString a = picture("rep/a.png"), b = picture("rep/b.png");
  const QString album = dir.filePath("XnValb Bis.filelist");
  QFile f(album);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The album holds a, b and a again. The third line names a file that exists, so the locate
  // question would make no sense for it.
  f.write(GalrList::AlbumFileText(GalrList::AlbumLineOf(a) + "\n" + GalrList::AlbumLineOf(b) + "\n" +
                                  GalrList::AlbumLineOf(a) + "\n")
              .toUtf8());
  f.close();
  fake.dialogs.fileAnswers.enqueue(album);
  QTest::mouseClick(g->PushButtAddAlb, Qt::LeftButton);
  EXPECT_EQ(g->ListPaths(), QStringList({a, b}));
  // A single message in all: the report, and thus no question before it.
  ASSERT_EQ(fake.dialogs.count(Kind::Message), 1) << fake.dialogs.texts().join("|").toStdString();
  EXPECT_EQ(fake.dialogs.texts().at(0), Fncts::FoldDialogText("Certains fichiers de l'album “XnValb Bis” n'ont pas été "
                                                              "ajoutés car soit ils n'étaient pas valides soit leurs "
                                                              "noms (purgés) existaient déjà.",
                                                              "a"));
  EXPECT_EQ(fake.sounds.beeps, 1);
  // The "XnValb " that the window puts before a suggested album name is removed again when the
  // title is made.
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Bis");
  EXPECT_TRUE(g->ListFimg.ThTabErr.isEmpty());
  expectInvariant();
}

TEST_F(Gallery, TheLocateQuestionThroughTheDialogs) {
  const QString list = dir.filePath("PathList Noël.txt");
  const QString moved = picture("ailleurs/vue.png");
  QFile f(list);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The first line is the heading of a path list, not a path: it must lead to no question. Three
  // missing files follow.
  f.write(("DirectoryFilename With Ext\n" + dir.filePath("parti/vue.png") + "\n" + dir.filePath("x/1.png") + "\n" +
           dir.filePath("x/2.png") + "\n")
              .toUtf8());
  f.close();
  // Localiser and the moved file; then "Ne plus demander" for the next line.
  fake.dialogs.fileAnswers.enqueue(list);
  // Answers are taken in the order of need: the list, "Localiser", the moved file, then "Ne plus
  // demander" for the second path. The third path finds nothing queued and must not ask.
  fake.dialogs.messageAnswers.enqueue(Answer::Action);
  fake.dialogs.fileAnswers.enqueue(moved);
  fake.dialogs.messageAnswers.enqueue(Answer::Alternate);
  QTest::mouseClick(g->PushButtAddAlb, Qt::LeftButton);
  EXPECT_EQ(g->ListPaths(), QStringList({moved}));
  EXPECT_EQ(fake.dialogs.count(Kind::Message), 3) << "two questions and the report";
  // Index 0 is the file dialog that chose the list, so the first question is at 1.
  EXPECT_EQ(fake.dialogs.shown[1].message.action, "Localiser");
  EXPECT_EQ(fake.dialogs.shown[1].message.cancel, "Ne pas localiser");
  EXPECT_EQ(fake.dialogs.shown[1].message.alternate, "Ne plus demander");
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Noël");
  EXPECT_EQ(g->TxtFieldDossGal->text(), "Noel");
  // The report keeps the whole name of the file, with the "PathList " that the title leaves out.
  EXPECT_TRUE(fake.dialogs.texts().constLast().startsWith("Certains fichiers de l'album “PathList Noël”"));
  expectInvariant();
}

TEST_F(Gallery, ClipboardListsOutAndIn) {
  const QString a = picture("c/a.png"), b = picture("c/b.png"), c = picture("c/c.png");
  addFolder(dir.filePath("c"));
  QTest::mouseClick(g->PushButtPressPapList, Qt::LeftButton);
  const QString eol = Fncts::LineEnd();
  // With no row selected all the paths are copied, separated by line ends with none after the
  // last.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            GalrList::PathText(a) + eol + GalrList::PathText(b) + eol + GalrList::PathText(c));
  // A selection limits the copy to its rows, and Control writes them as encoded file addresses.
  g->ListBoxFimg->topLevelItem(1)->setSelected(true);
  fake.keys.controlDown = true;
  QTest::mouseClick(g->PushButtPressPapList, Qt::LeftButton);
  fake.keys.controlDown = false;
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QUrl::fromLocalFile(b).toString(QUrl::FullyEncoded));
  // Alt and Control: the column widths back to their defaults.
  g->ListBoxFimg->header()->resizeSection(1, 300);
  // Kept to show that with both keys held the button only resets the widths and leaves the
  // clipboard as it was.
  const QString clip = QGuiApplication::clipboard()->text();
  fake.keys.altDown = fake.keys.controlDown = true;
  QTest::mouseClick(g->PushButtPressPapList, Qt::LeftButton);
  fake.keys.altDown = fake.keys.controlDown = false;
  EXPECT_EQ(g->ListBoxFimg->header()->sectionSize(1), 130);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), clip);
  // In: two paths separated by CR LF.
  QTest::mouseClick(g->PushButtDelList, Qt::LeftButton);
  // The line ends of another system are accepted whatever LineEnd() gives here; a carriage return
  // left on the first path would make it a missing file.
  QGuiApplication::clipboard()->setText(a + "\r\n" + c);
  QTest::mouseClick(g->PushButtAddPressPap, Qt::LeftButton);
  EXPECT_EQ(g->ListPaths(), QStringList({a, c}));
  EXPECT_EQ(fake.sounds.played.last(), "Bop.wav");
  // Loose paths carry no folder or album name, so the title stays at its default.
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "My Gallery");
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(g->PushButtAddPressPap, Qt::LeftButton);
  EXPECT_EQ(fake.dialogs.texts().constLast(), Fncts::FoldDialogText("Le presse-papiers est vide.", ""));
}

TEST_F(Gallery, DropsOfEachKindWithTheHighlight) {
  const QString doc = dir.filePath("x.doc");
  QFile(doc).open(QIODevice::WriteOnly);
  const QString jpg = picture("y.png");
  std::unique_ptr<QMimeData> onlyDoc(urls({doc}));
  // True means that the drag is refused. A document alone is turned away without a highlight,
  // while one beside a picture is let in.
  EXPECT_TRUE(g->ListBoxFimg_DragEnter(onlyDoc.get()));
  EXPECT_FALSE(g->CanvDrag->isVisibleTo(g));
  std::unique_ptr<QMimeData> both(urls({doc, jpg}));
  EXPECT_FALSE(g->ListBoxFimg_DragEnter(both.get()));
  EXPECT_TRUE(g->CanvDrag->isVisibleTo(g));
  EXPECT_EQ(g->CanvDrag->geometry(), g->ListBoxFimg->geometry());
  // The highlight, locked to every side, follows the list as the window
  // grows and shrinks while the drag lasts, also when the drag came in over
  // a window already grown.
  g->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
  const QSize size = g->size(), list = g->ListBoxFimg->size();
  g->resize(size + QSize(60, 40));
  QCoreApplication::processEvents();
  // Makes sure that the list really grew by as much as the window, or the comparison of the two
  // geometries would prove little.
  ASSERT_EQ(g->ListBoxFimg->size(), list + QSize(60, 40));
  EXPECT_EQ(g->CanvDrag->geometry(), g->ListBoxFimg->geometry());
  EXPECT_FALSE(g->ListBoxFimg_DragEnter(both.get()));
  g->resize(size);
  QCoreApplication::processEvents();
  EXPECT_EQ(g->CanvDrag->geometry(), g->ListBoxFimg->geometry());
  g->hide();
  // Called directly, the handler does its work before returning, so the results need no waiting,
  // unlike those of a drop event.
  g->ListBoxFimg_DropObject(both.get());
  EXPECT_FALSE(g->CanvDrag->isVisibleTo(g));
  // Once the drag is over the highlight goes back to its small resting place instead of keeping
  // the size of the list.
  EXPECT_EQ(g->CanvDrag->geometry(), QRect(0, 18, 16, 16));
  EXPECT_EQ(g->ListPaths(), QStringList({jpg}));
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            Fncts::FoldDialogText("Certains fichiers n'ont pas été ajoutés car soit ils n'étaient pas valides soit "
                                  "leurs noms (purgés) existaient déjà.",
                                  "x.doc"));
  // A folder and a path list dropped on an empty list: named after the first.
  QTest::mouseClick(g->PushButtDelList, Qt::LeftButton);
  picture("drop/p1.png");
  const QString pathList = dir.filePath("PathList Été.txt");
  QFile pl(pathList);
  ASSERT_TRUE(pl.open(QIODevice::WriteOnly));
  pl.write(("DirectoryFilename With Ext\n" + picture("q.png") + "\n").toUtf8());
  pl.close();
  // The order matters: the path list comes first, so the title is taken from it, "Été", and not
  // from the folder "drop".
  std::unique_ptr<QMimeData> mixed(urls({pathList, dir.filePath("drop")}));
  g->ListBoxFimg_DropObject(mixed.get());
  // One picture from the path list and one from the folder.
  EXPECT_EQ(g->ListFimg.NoElt(), 2);
  EXPECT_EQ(g->TxtFieldTitreGal->text(), "Été");
  EXPECT_EQ(g->TxtFieldDossGal->text(), "Ete");
  EXPECT_EQ(g->DerFalbSel, pathList);
  // A text drag carries no file: nothing happens.
  QMimeData text;
  text.setText("hello");
  const int shown = fake.dialogs.shown.size();
  g->ListBoxFimg_DropObject(&text);
  EXPECT_EQ(fake.dialogs.shown.size(), shown);
  // Not allowed while the interface is busy.
  Fncts::DrapMenu = false;
  // The same data was accepted earlier, so the refusal comes from DrapMenu alone. A drop that
  // arrives all the same gets one beep.
  EXPECT_TRUE(g->ListBoxFimg_DragEnter(both.get()));
  const int beeps = fake.sounds.beeps;
  g->ListBoxFimg_DropObject(both.get());
  EXPECT_EQ(fake.sounds.beeps, beeps + 1);
  Fncts::DrapMenu = true;
  expectInvariant();
}

TEST_F(Gallery, DropEventsReachTheListAndTheHighlightFollowsTheWindow) {
  const QString a = picture("ev/a.png");
  g->show();
  // The events are sent to the viewport, since that is the widget of a scroll area on which drags
  // arrive.
  QWidget *port = g->ListBoxFimg->viewport();
  std::unique_ptr<QMimeData> data(urls({a}));
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_TRUE(g->CanvDrag->isVisible());
  // The window grows while the highlight is shown: it stretches with the list.
  g->resize(g->width() + 60, g->height() + 40);
  QApplication::processEvents();
  EXPECT_EQ(g->CanvDrag->geometry(), g->ListBoxFimg->geometry());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &drop);
  // The highlight goes during the drop event itself, before the files are read; the row appears
  // later and is waited for.
  EXPECT_FALSE(g->CanvDrag->isVisible()) << "hidden at the drop";
  EXPECT_TRUE(testsupport::waitUntil([&] { return g->ListFimg.NoElt() == 1; }, 2000));
  EXPECT_EQ(fake.sounds.played.last(), "Bop.wav");
  // A header click sorts, the number column numerically.
  QHeaderView *header = g->ListBoxFimg->header();
  // Ten pixels into the section keeps the click off its border, where a press could resize the
  // column instead of sorting.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
  EXPECT_EQ(g->ListFimg.sortColumn(), 1);
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  g->resize(g->minimumSize());
  g->hide();
}

TEST_F(Gallery, AltClickRevealsAMatchingRowOnly) {
  const QString a = picture("r/a.png");
  picture("r/b.png");
  addFolder(dir.filePath("r"));
  g->show();
  // The row's rectangle is in viewport coordinates, which is why the clicks go to the viewport and
  // not to the list.
  const QRect row0 = g->ListBoxFimg->visualItemRect(g->ListBoxFimg->topLevelItem(0));
  QTest::mouseClick(g->ListBoxFimg->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
  EXPECT_TRUE(fake.opener.revealed.isEmpty()) << "without Alt nothing happens";
  fake.keys.altDown = true;
  QTest::mouseClick(g->ListBoxFimg->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
  EXPECT_EQ(fake.opener.revealed, QStringList({a}));
  // The row still has the old path, and nothing is there any more: the click must beep and reveal
  // nothing, so the count stays at 1.
  QFile::rename(a, dir.filePath("r/renamed.png"));
  QTest::mouseClick(g->ListBoxFimg->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
  fake.keys.altDown = false;
  EXPECT_EQ(fake.opener.revealed.size(), 1);
  EXPECT_EQ(fake.sounds.beeps, 1);
  g->hide();
}

} // namespace

namespace {

// Every batch of adds begins and ends with the same checks of the refused
// names: a leftover is an internal error naming the batch, and pictures
// added without refusal play Bop and show nothing more.
TEST_F(Gallery, EachBatchAddChecksTheRefusedNamesAndEndsAlike) {
  const QString a = picture("batch/a.png");
  const QString list = dir.filePath("paths.txt");
  {
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A list with this one path, so that each of the five ways adds the same picture and can be
    // held to the same checks.
    f.write(a.toUtf8() + "\n");
  }
  std::unique_ptr<QMimeData> dropped(urls({a}));
  // The text of where is the name the window gives to the batch in its internal error, so it must
  // match to the letter.
  const struct {
    const char *where;
    std::function<void()> add;
  } cases[] = {
      {"ActButtAddDoss", [&] { addFolder(dir.filePath("batch")); }},
      {"ActButtAddFich",
       [&] {
         fake.dialogs.fileAnswers.enqueue(a);
         g->ActButtAddFich();
       }},
      {"ActButtAddAlb",
       [&] {
         fake.dialogs.fileAnswers.enqueue(list);
         g->ActButtAddAlb();
       }},
      {"PushButtAddPressPap.Pressed",
       [&] {
         QGuiApplication::clipboard()->setText(a);
         QTest::mouseClick(g->PushButtAddPressPap, Qt::LeftButton);
       }},
      {"DropObject", [&] { g->ListBoxFimg_DropObject(dropped.get()); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.where);
    // The picture was added by the case before and would be refused as a duplicate if the list
    // were not emptied.
    g->ListFimg.Clear();
    g->AffListFimg();
    fake.dialogs.shown.clear();
    fake.sounds.played.clear();
    // A name planted before the add. It must lead to the internal error and then be dropped, not
    // reported as a refusal of this batch.
    g->ListFimg.ThTabErr = QStringList{"left over"};
    c.add();
    // The internal error is the only box: the leftover stops neither the add nor its normal
    // ending, shown by the row and by the sound.
    EXPECT_EQ(fake.dialogs.texts(),
              QStringList{Fncts::InternalErrorText(QString(c.where) + ": ThTabErr shoud be empty before begin!")});
    EXPECT_EQ(g->ListPaths(), QStringList{a});
    // value() gives an empty string when no sound was played, so the check fails cleanly where
    // last() would need a sound.
    EXPECT_EQ(fake.sounds.played.value(fake.sounds.played.size() - 1), "Bop.wav");
    EXPECT_TRUE(g->ListFimg.ThTabErr.isEmpty());
    expectInvariant();
  }
  QGuiApplication::clipboard()->clear();
}

} // namespace
