#include "app/App.h"
#include "gallery/list/WebNames.h"
#include "gallery/window/WinGalr.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include "../gallery/generator/GenFixtures.h"
#include "QtPrint.h"
#include "ShellWindowFixture.h"
#include "StopHold.h"
#include "TestSupport.h"
#include "WindowManagerFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every file of a folder tree with its modification time and inode.
QMap<QString, QPair<qint64, quint64>> stamps(const QString &root) {
  QMap<QString, QPair<qint64, quint64>> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    struct stat st {};
    ::stat(QFile::encodeName(f).constData(), &st);
    out.insert(f, {QFileInfo(f).lastModified().toMSecsSinceEpoch(), quint64(st.st_ino)});
  }
  return out;
}

// The links (href and src) of every page of a gallery that do not resolve
// to a file of the gallery.
QStringList brokenLinks(const QString &root, int *pages) {
  QStringList broken;
  *pages = 0;
  QDirIterator it(root, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
  static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)\""));
  while (it.hasNext()) {
    const QString page = it.next();
    ++*pages;
    const QString html = QString::fromUtf8(genfix::readFile(page));
    for (auto m = link.globalMatch(html); m.hasNext();) {
      const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
      if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
        continue;
      if (!QFileInfo(QFileInfo(page).dir().filePath(target)).isFile())
        broken << page.mid(root.size() + 1) + QStringLiteral(" -> ") + target;
    }
  }
  return broken;
}

class GenWindow : public testsupport::WithoutWindowManager<ShellWindowFixture> {
protected:
  WinGalr *g = nullptr;
  QString photos, out;
  void SetUp() override {
    WithoutWindowManager::SetUp();
    if (HasFatalFailure())
      return;
    Fncts::AinitProg = true;
    g = &WinGalr::get();
    g->ListFimg.Clear();
    g->AffListFimg();
    // The window outlives the test in one process: the choices earlier
    // tests made are taken back (each test asks for an update itself).
    g->CheckBoxUpdtGal->setChecked(false);
    g->DossDestGal.clear();
    g->ListFimg.ThTabErr.clear();
    g->show();
    photos = dir.filePath(QStringLiteral("photos"));
    out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(photos);
    QDir().mkpath(out);
  }
  void TearDown() override {
    // A run the test left going (it failed midway) is stopped as the user
    // stops it, so that it never runs on into the next test.
    if (App::get().GalEnCours())
      Fncts::ArretUrg = true;
    EXPECT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 60000)) << "the run did not end";
    if (!g)
      return ShellWindowFixture::TearDown();
    g->ListFimg.Clear();
    g->AffListFimg();
    g->hide();
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    ShellWindowFixture::TearDown();
  }
  void photosOf(int count) {
    for (int i = 1; i <= count; ++i)
      ASSERT_TRUE(genfix::writeFile(photos + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                                    genfix::jpeg(640, 480)));
  }
  // What a user does: add the folder, choose the grid layout, set the sizes.
  void prepare() {
    fake.dialogs.fileAnswers.enqueue(photos);
    QTest::mouseClick(g->PushButtAddDoss, Qt::LeftButton);
    g->PopMenuTheme->setCurrentIndex(1);
    g->PopMenuTheme->setCurrentIndex(0);
    ASSERT_EQ(g->TxtGtypGal(), QStringLiteral("GridG"));
    setSizes();
  }
  void setSizes() {
    g->TxtFieldGrR->setText(QStringLiteral("2"));
    g->TxtFieldGrC->setText(QStringLiteral("3"));
    g->TxtFieldThbW->setText(QStringLiteral("80"));
    g->TxtFieldThbH->setText(QStringLiteral("60"));
    g->TxtFieldPctW->setText(QStringLiteral("320"));
    g->TxtFieldPctH->setText(QStringLiteral("320"));
    g->TxtFieldDossGal->setText(QStringLiteral("Vacances"));
    g->CheckBoxOuvNav->setChecked(true);
  }
};

TEST_F(GenWindow, AUserGeneratesAGalleryAndItsFirstPageLinkOpens) {
  photosOf(7);
  prepare();
  ASSERT_EQ(g->ListPaths().size(), 7);
  fake.dialogs.fileAnswers.enqueue(out);
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  EXPECT_TRUE(App::get().GalEnCours());
  EXPECT_FALSE(Fncts::DrapMenu);
  EXPECT_EQ(g->PushButtGenerGal->text(), Localisation::Btn_Arreter());
  EXPECT_TRUE(g->ProgBarGal->isVisible());
  EXPECT_EQ(g->ProgBarGal->maximum(), 7);
  ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_FALSE(g->ProgBarGal->isVisible());
  EXPECT_FALSE(g->TimerProgBarTt->isActive());
  EXPECT_EQ(g->PushButtGenerGal->text(), Localisation::Btn_GenerGal());
  EXPECT_EQ(App::get().ThrPn1(), -1);
  // No message and no internal error (a run that threw ends without its
  // pages, in a plain box).
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join(u'\n').toStdString();

  const QString index = QDir(out).filePath(QStringLiteral("Vacances/index.html"));
  ASSERT_EQ(fake.opener.opened, QStringList{QDir::toNativeSeparators(index)});
  const QString html = QString::fromUtf8(genfix::readFile(index));
  static const QRegularExpression pageLink(QStringLiteral("href=\"(pages/[^\"]+)\""));
  const QRegularExpressionMatch link = pageLink.match(html);
  ASSERT_TRUE(link.hasMatch());
  const QString page = QFileInfo(index).dir().filePath(link.captured(1));
  EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
  EXPECT_TRUE(QString::fromUtf8(genfix::readFile(page)).contains(QStringLiteral("../picts/p01.jpg")));
  EXPECT_TRUE(QFileInfo::exists(QFileInfo(index).dir().filePath(QStringLiteral("index2.html"))));
}

// The job mailbox through a run: the launch gives the count, the thread
// takes the title and the flags over, the finishing action shows the run's
// one message with the run already over, then everything is idle again.
TEST_F(GenWindow, TheRunsMailboxFollowsTheRunFromItsLaunchToItsReport) {
  photosOf(3);
  prepare();
  g->CheckBoxOuvNav->setChecked(false);
  g->CheckBoxImgOrg->setChecked(true);
  g->CheckBoxCdrVariabl->setChecked(true);
  App &app = App::get();
  {
    std::atomic<bool> release{false};
    const auto hold = testsupport::holdRun(gen::testing::RunStep::Picture, 1, &release, testsupport::RunAt::Hold);
    fake.dialogs.fileAnswers.enqueue(out);
    QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
    EXPECT_TRUE(app.GalEnCours());
    EXPECT_EQ(app.ThrPn1(), 3) << "the count of the run";
    ASSERT_TRUE(testsupport::waitUntil([&] { return hold.reached(); }, 30000));
    EXPECT_TRUE(app.ThrPt1().isEmpty()) << "the title taken over";
    EXPECT_FALSE(app.ThrPd1());
    EXPECT_FALSE(app.ThrPd2());
    EXPECT_FALSE(app.ThrPd3());
    EXPECT_TRUE(app.GalEnCours());
    release = true;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app.GalEnCours(); }, 30000));
  }
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join(u'\n').toStdString();
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_EQ(app.ThrPn1(), -1);

  // Every picture gone before the run: its one message.
  for (const QString &f : QDir(photos).entryList(QDir::Files))
    ASSERT_TRUE(QFile::remove(QDir(photos).filePath(f)));
  bool runningAtMessage = true;
  QString wordAtMessage;
  fake.dialogs.whileOpen = [&] {
    runningAtMessage = app.GalEnCours();
    wordAtMessage = app.ThrPt1();
  };
  g->CheckBoxUpdtGal->setChecked(true);
  fake.dialogs.fileAnswers.enqueue(out);
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // update over the first run
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !app.GalEnCours(); }, 30000));
  fake.dialogs.whileOpen = nullptr;
  EXPECT_EQ(fake.dialogs.texts().constLast(), Localisation::Txt_AucuneImgValid());
  EXPECT_EQ(wordAtMessage, Localisation::Txt_AucuneImgValid());
  EXPECT_FALSE(runningAtMessage);
  EXPECT_TRUE(app.ThrPt1().isEmpty());
  EXPECT_FALSE(app.ThrPd1());
  EXPECT_FALSE(app.ThrPd2());
  EXPECT_EQ(app.ThrPn1(), -1);
}

TEST_F(GenWindow, EachLayoutFromThePopUpGeneratesAndAnUpdateRewritesNothing) {
  photosOf(5);
  fake.dialogs.fileAnswers.enqueue(photos);
  QTest::mouseClick(g->PushButtAddDoss, Qt::LeftButton);
  ASSERT_EQ(g->ListFimg.NoElt(), 5);
  const char *const types[] = {"GridG", "ListV", "ListH"};
  g->PopMenuTheme->setCurrentIndex(1);
  g->PopMenuTheme->setFocus();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(types[row]);
    // The user moves through the pop-up's rows with the arrow keys: GridG, ListV, ListH.
    QTest::keyClick(g->PopMenuTheme, row == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(g->PopMenuTheme->currentIndex(), row);
    ASSERT_EQ(g->TxtGtypGal(), QString::fromLatin1(types[row]));
    setSizes();
    g->CheckBoxOuvNav->setChecked(false);
    g->CheckBoxUpdtGal->setChecked(false);
    const QString parent = dir.filePath(QStringLiteral("out%1").arg(row));
    QDir().mkpath(parent);
    fake.dialogs.fileAnswers.enqueue(parent);
    QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
    EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), 0)
        << fake.dialogs.texts().join(u'\n').toStdString();
    const QString gallery = QDir(parent).filePath(QStringLiteral("Vacances"));
    ASSERT_TRUE(QFileInfo(gallery + QStringLiteral("/index.html")).isFile());
    int pages = 0;
    EXPECT_EQ(brokenLinks(gallery, &pages), QStringList());
    EXPECT_GE(pages, 6) << "an index page and five picture pages";
    for (const char *sub : {"pages", "thumbs", "picts"})
      EXPECT_EQ(QDir(gallery + u'/' + QLatin1String(sub)).entryList(QDir::Files).size(), 5) << sub;

    // The same gallery again with "Mise à jour galerie" ticked: nothing rewritten.
    const auto before = stamps(gallery);
    QTest::qWait(20); // a rewrite would show in the modification times
    g->CheckBoxUpdtGal->setChecked(true);
    const int asked = fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message);
    fake.dialogs.fileAnswers.enqueue(parent);
    fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // update the gallery there
    QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
    EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), asked + 1)
        << fake.dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(stamps(gallery), before);
    fake.dialogs.shown.clear();
  }
}

TEST_F(GenWindow, TheStopButtonEndsTheRunSilently) {
  photosOf(40);
  prepare();
  fake.dialogs.fileAnswers.enqueue(out);
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  ASSERT_TRUE(App::get().GalEnCours());
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton); // "Arrêter"
  ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
  EXPECT_FALSE(Fncts::ArretUrg.load());
  EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join(u'\n').toStdString();
  EXPECT_TRUE(fake.sounds.played.contains(QStringLiteral("Zoum.wav")));
  EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("Vacances/index.html"))));
  // The gallery folder is still opened.
  EXPECT_EQ(fake.opener.opened, QStringList{QDir::toNativeSeparators(QDir(out).filePath(QStringLiteral("Vacances")))});
}

// The user presses "Arrêter" with the real pointer while the run is held at
// each kind of its steps, from its first picture to its very end, where the
// run ends inside the press's wait (real ticks: the pause after the sound).
// Every stop ends silently, never with the internal error of a stuck run,
// and leaves the gallery folder without an index page, or, when the run had
// written it all, with one whose every link resolves; an update afterwards
// completes the gallery.
TEST_F(GenWindow, TheStopButtonPressedAtAnyMomentEndsTheRunSilently) {
  testsupport::XSession pointer;
  if (!pointer.isOpen())
    GTEST_SKIP() << "libX11 or libXtst not available";
  platform::SystemTicks realTicks;
  platform::ScopedOverrides liveTicks(platform::Overrides{.ticks = &realTicks});
  // Ten pictures on pages of 2 x 3: the second page ends with picture 10
  // alone in its second row, followed by two empty cells.
  photosOf(10);
  prepare();
  g->CheckBoxOuvNav->setChecked(false);
  g->raise();
  g->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(g, testsupport::kDesktopMs));
  // Where the server has the window, not only where Qt asked for it.
  ASSERT_TRUE(testsupport::waitUntil([&] { return pointer.origin(g->winId()) == g->mapToGlobal(QPoint(0, 0)); },
                                     testsupport::kDesktopMs));
  const QPoint button = g->PushButtGenerGal->mapToGlobal(g->PushButtGenerGal->rect().center());
  using gen::testing::RunStep;
  const struct {
    RunStep step;
    int position;
  } stops[] = {
      {RunStep::Picture, 1}, {RunStep::Picture, 5},   {RunStep::Picture, 10},  {RunStep::IndexPage, 1},
      {RunStep::Row, 4},     {RunStep::Cell, 3},      {RunStep::IndexPage, 2}, {RunStep::Cell, 8},
      {RunStep::Cell, 10},   {RunStep::EmptyCell, 3}, {RunStep::Pages, 0},     {RunStep::End, 0},
  };
  for (const auto &at : stops) {
    SCOPED_TRACE(testing::Message() << "step " << int(at.step) << " at " << at.position);
    const QString parent = dir.filePath(QStringLiteral("stop%1-%2").arg(int(at.step)).arg(at.position));
    const QString gallery = parent + QStringLiteral("/Vacances");
    QDir().mkpath(parent);
    g->CheckBoxUpdtGal->setChecked(false);
    {
      const auto hold = testsupport::holdRun(at.step, at.position, &Fncts::ArretUrg, testsupport::RunAt::Hold);
      fake.dialogs.fileAnswers.enqueue(parent);
      QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
      ASSERT_TRUE(App::get().GalEnCours());
      ASSERT_TRUE(testsupport::waitUntil([&] { return hold.reached(); }, 30000));
      const qsizetype sounds = fake.sounds.played.size();
      pointer.click(button);
      ASSERT_TRUE(testsupport::waitUntil([&] { return fake.sounds.played.size() > sounds; }, 30000))
          << "the press did not reach the button";
      EXPECT_EQ(fake.sounds.played.last(), QStringLiteral("Zoum.wav"));
      ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
    }
    EXPECT_TRUE(fake.dialogs.texts().isEmpty()) << fake.dialogs.texts().join(u'\n').toStdString();
    EXPECT_FALSE(Fncts::ArretUrg.load());
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_EQ(g->PushButtGenerGal->text(), Localisation::Btn_GenerGal());
    EXPECT_EQ(QFileInfo::exists(gallery + QStringLiteral("/index.html")), at.step == RunStep::End);
    int pages = 0;
    EXPECT_EQ(brokenLinks(gallery, &pages), QStringList());

    // The same gallery again with "Mise à jour galerie" ticked: whole.
    g->CheckBoxUpdtGal->setChecked(true);
    fake.dialogs.fileAnswers.enqueue(parent);
    fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // update over the stopped run's files
    QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
    EXPECT_EQ(fake.dialogs.count(platform::fakes::FakeDialogs::Kind::Message), 1)
        << fake.dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(brokenLinks(gallery, &pages), QStringList());
    EXPECT_EQ(pages, 10 + 2);
    fake.dialogs.shown.clear();
  }
}

TEST_F(GenWindow, EscapeStopsTheRunAndAltOpensTheLastGallery) {
  photosOf(40);
  prepare();
  g->CheckBoxOuvNav->setChecked(false);
  g->DossDestGal.clear();
  fake.keys.altDown = true;
  const int beeps = fake.sounds.beeps.load();
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton); // no gallery yet: one beep
  EXPECT_EQ(fake.sounds.beeps.load(), beeps + 1);
  fake.keys.altDown = false;
  fake.dialogs.fileAnswers.enqueue(out);
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  ASSERT_TRUE(App::get().GalEnCours());
  QTest::keyClick(g, Qt::Key_Escape);
  ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
  EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("Vacances/index.html"))));
  EXPECT_TRUE(fake.opener.opened.isEmpty());
  // A whole run, then Alt opens its first index page and Shift its folder.
  g->CheckBoxUpdtGal->setChecked(true);
  fake.dialogs.fileAnswers.enqueue(out);
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Action); // update over the stopped run's files
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
  const QString gallery = QDir(out).filePath(QStringLiteral("Vacances"));
  ASSERT_TRUE(QFileInfo::exists(gallery + QStringLiteral("/index.html")));
  fake.keys.altDown = fake.keys.shiftDown = true;
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  fake.keys.altDown = false;
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  fake.keys.shiftDown = false;
  EXPECT_EQ(fake.opener.opened, (QStringList{QDir::toNativeSeparators(gallery + QStringLiteral("/index.html")),
                                             QDir::toNativeSeparators(gallery)}));
}

// A gallery generated onto a disk that fills up: the report names the
// disk as full for the files that did not fit, and no "index.html" is left
// showing only the pictures that fitted. The disk is a small tmpfs mounted
// for the test (root only).
TEST_F(GenWindow, AFullDiskIsNamedInTheReportAndLeavesNoIndex) {
  const QString disk = dir.filePath(QStringLiteral("disk"));
  const testsupport::ScopedTmpfs mounted(disk, QStringLiteral("size=160k"));
  if (!mounted.mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";
  photosOf(40);
  prepare();
  g->CheckBoxOuvNav->setChecked(false);
  fake.dialogs.fileAnswers.enqueue(disk);
  QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
  ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000));
  const QString shown = fake.dialogs.texts().join(u'\n');
  EXPECT_TRUE(shown.contains(Localisation::Txt_ErreurGal())) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("(disque plein)"))) << shown.toStdString();
  const QString gallery = disk + QStringLiteral("/Vacances");
  EXPECT_FALSE(QDir(gallery + QStringLiteral("/picts")).isEmpty()) << "the disk took some pictures";
  EXPECT_FALSE(QFileInfo::exists(gallery + QStringLiteral("/index.html")));
}

// Typed as a keyboard sends it: one key a character, with the character as
// its text (the layout's Cyrillic, Greek or accented keys).
void typeKeys(QWidget *w, const QString &text) {
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}
// Committed as an input method commits Chinese or Japanese: a word at once.
void commitText(QWidget *w, const QString &text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(w, &commit);
}

// A folder name typed in another script is spelt in Latin letters, or given
// its hash, as a whole, the way a folder of that name names the gallery;
// nothing beeps while it is typed. What is typed in Latin is purged on the
// keystroke, one beep a correction, as always. The run makes its folder
// under the name the field shows.
TEST_F(GenWindow, AFolderNameTypedInAnyScriptNamesTheGalleryFolder) {
  photosOf(1);
  prepare();
  // Another window takes the focus first: without a window manager, the
  // window shown again after an earlier test hid it while it was active
  // (a message brings it forward) keeps Qt's focus window, and activating
  // it again would change nothing Qt can see.
  QWidget elsewhere;
  elsewhere.setGeometry(900, 600, 50, 50);
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return elsewhere.isActiveWindow(); }, 10000));
  g->raise();
  g->activateWindow();
  ASSERT_TRUE(testsupport::waitUntil([&] { return g->isActiveWindow(); }, 10000));
  const struct {
    const char *committed, *keys; // through an input method, then keys
    const char *whileTyping;      // the field before the edit ends
    QString folder;
    int beeps;
  } rows[] = {
      {"", "Отпуск 2024", "Отпуск 2024", QStringLiteral("Otpusk_2024"), 0},
      {"", "Ελληνικά 2024", "Ελληνικά 2024", QStringLiteral("Ellinika_2024"), 0},
      {"東京", " 2024", "東京 2024", QStringLiteral("_2024-") + GalrList::NameHash(QStringLiteral("東京 2024")), 0},
      {"日本語", "", "日本語", GalrList::NameHash(QStringLiteral("日本語")), 0},
      {"", "Noël à Paris", "Noel_a_Paris", QStringLiteral("Noel_a_Paris"), 4},
  };
  for (const auto &r : rows) {
    const QString typed = QString::fromUtf8(r.committed) + QString::fromUtf8(r.keys);
    QLineEdit *field = g->TxtFieldDossGal;
    field->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->hasFocus(); }, testsupport::kDesktopMs));
    field->selectAll();
    const int beeps = fake.sounds.beeps.load();
    if (*r.committed)
      commitText(field, QString::fromUtf8(r.committed));
    typeKeys(field, QString::fromUtf8(r.keys));
    EXPECT_EQ(field->text(), QString::fromUtf8(r.whileTyping)) << typed.toStdString();
    EXPECT_EQ(fake.sounds.beeps.load() - beeps, r.beeps) << typed.toStdString();
    // As a folder of that name names the gallery.
    EXPECT_EQ(r.folder, GalrList::PictureWebName(typed).left(50)) << typed.toStdString();
    fake.dialogs.fileAnswers.enqueue(out);
    QTest::mouseClick(g->PushButtGenerGal, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !App::get().GalEnCours(); }, 30000)) << typed.toStdString();
    EXPECT_EQ(field->text(), r.folder) << typed.toStdString();
    EXPECT_EQ(fake.sounds.beeps.load() - beeps, r.beeps) << typed.toStdString() << ": the spelling is no correction";
    EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath(r.folder + QStringLiteral("/index.html"))))
        << typed.toStdString() << ": "
        << QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u' ').toStdString() << " | "
        << fake.dialogs.texts().join(u'|').toStdString();
  }
  // Return ends the edit as well; an emptied field still takes the title.
  QLineEdit *field = g->TxtFieldDossGal;
  field->setFocus();
  field->selectAll();
  typeKeys(field, QStringLiteral("Ήλιος"));
  EXPECT_EQ(field->text(), QStringLiteral("Ήλιος"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), QStringLiteral("Ilios"));
  g->TxtFieldTitreGal->setText(QStringLiteral("Été"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QStringLiteral("Ete"));
}

TEST_F(GenWindow, ParameterFieldsPutBackTheirClampedFormWithOneBeep) {
  struct Row {
    QLineEdit *field;
    const char *typed, *shown;
    int beeps;
  } rows[] = {
      {g->TxtFieldGrR, "0", "1", 1},      {g->TxtFieldGrR, "1000", "999", 1},    {g->TxtFieldThbW, "0050", "50", 1},
      {g->TxtFieldThbW, "250", "250", 0}, {g->TxtFieldPctW, "99999", "4000", 1}, {g->TxtFieldThbH, "", "10", 1},
  };
  for (const Row &r : rows) {
    r.field->setText(QStringLiteral("20")); // a valid text first: the change is what counts
    const int before = fake.sounds.beeps.load();
    r.field->setText(QString::fromLatin1(r.typed));
    EXPECT_EQ(r.field->text(), QString::fromLatin1(r.shown)) << r.typed;
    EXPECT_EQ(fake.sounds.beeps.load() - before, r.beeps) << r.typed;
  }
  g->TxtFieldTitreGal->setText(QStringLiteral("Été 2026"));
  g->TxtFieldDossGal->setText(QStringLiteral("/"));
  EXPECT_EQ(g->TxtFieldDossGal->text(), QStringLiteral("Ete_2026"));
  g->TxtFieldDossGal->setText(QStringLiteral("a b"));
  EXPECT_EQ(g->TxtFieldDossGal->text(), QStringLiteral("a_b"));
}

} // namespace
