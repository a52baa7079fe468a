/*
 * Drives the message, file and folder dialogs of Fncts against a fake platform and checks what
 * they ask of it and what they return. A test queues answers, or installs a whileOpen hook that
 * runs while a dialog is up, then calls the routine and reads the request recorded in
 * fake.dialogs.shown. Opening a dialog saves DrapMenu on a modal stack and sets it to false;
 * closing pops the entry and puts the saved value back.
 */
#include "ModalFixture.h"
#include "QtPrint.h"
#include "platform/fakes/FakePlatform.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using platform::MessageAnswer;
using platform::MessageIcon;
using Kind = platform::fakes::FakeDialogs::Kind;

namespace {

class Dialogs : public ModalFixture {
protected:
  // The translator outlives the test, so it is cleared here, after the base class has checked the
  // modal depth.
  void TearDown() override {
    ModalFixture::TearDown();
    Fncts::SetFilterTranslator(nullptr);
  }
  // Needs at least one dialog already shown, as last() has no meaning on an empty list.
  const platform::MessageRequest &lastMessage() const { return fake.dialogs.shown.last().message; }
};

TEST_F(Dialogs, FoldsMessageAndExplanationIntoOneBody) {
  struct Case {
    QString message, explanation, body;
  } cases[] = {
      {"A", "B", "A\n \nB"},
      {"", "B", "B"},
      {"", "", " "},
      {"A", "", "A"},
  };
  // The newline, space, newline separator appears just when both parts have text; two empty parts
  // still give one space, not an empty body.
  for (const Case &c : cases) {
    Fncts::MyDialogBox(c.message, c.explanation, "OK", "", "", 0);
    EXPECT_EQ(lastMessage().body, c.body);
  }
}

TEST_F(Dialogs, ReturnsTheButtonPressedAndZeroForAnythingElse) {
  struct Case {
    QString cancel, alternate;
    MessageAnswer answer;
    int16_t result;
  } cases[] = {
      {"", "", MessageAnswer::Action, 1},
      {"Annuler", "", MessageAnswer::Cancel, 2},
      {"Annuler", "Autre", MessageAnswer::Alternate, 3},
      {"Annuler", "Autre", MessageAnswer::Other, 0}, // Escape, the close box
      {"", "", MessageAnswer::Other, 0},
      {"", "", MessageAnswer::Cancel, 0}, // a button that was never shown
  };
  for (const Case &c : cases) {
    // Queued before the call, since the fake hands the answer back during it. Cancel and Alternate
    // count only if their button had a caption: Cancel with an empty cancel caption gives 0, not
    // 2.
    fake.dialogs.messageAnswers.enqueue(c.answer);
    EXPECT_EQ(Fncts::MyDialogBox("M", "", "Agir", c.cancel, c.alternate, 1), c.result);
    EXPECT_EQ(lastMessage().action, "Agir");
    EXPECT_EQ(lastMessage().cancel, c.cancel);
    EXPECT_EQ(lastMessage().alternate, c.alternate);
  }
}

TEST_F(Dialogs, IconCodes) {
  const std::pair<int16_t, MessageIcon> cases[] = {{0, MessageIcon::Note},     {1, MessageIcon::Caution},
                                                   {2, MessageIcon::Question}, {3, MessageIcon::Stop},
                                                   {-1, MessageIcon::None},    {7, MessageIcon::None}};
  for (const auto &[code, icon] : cases) {
    Fncts::MyDialogBox("M", "", "OK", "", "", code);
    EXPECT_EQ(lastMessage().icon, icon) << code;
  }
}

TEST_F(Dialogs, EmptyActionCaptionReportsThenShowsTheDialog) {
  fake.dialogs.messageAnswers.enqueue(MessageAnswer::Action);
  EXPECT_EQ(Fncts::MyDialogBox("M", "", "", "", "", 0), 1);
  ASSERT_EQ(fake.dialogs.shown.size(), 2);
  EXPECT_EQ(fake.dialogs.shown[0].kind, Kind::Plain);
  EXPECT_EQ(fake.dialogs.shown[0].text, "Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''");
  EXPECT_EQ(fake.dialogs.shown[1].kind, Kind::Message);
  EXPECT_FALSE(lastMessage().action.isEmpty());
}

TEST_F(Dialogs, UserInterfaceIsBusyWhileOpenAndGivenBackAfter) {
  for (bool before : {true, false}) {
    Fncts::DrapMenu = before;
    QList<bool> during;
    // Samples the flag once for each dialog, so the four calls give four false entries. It
    // captures a local of the loop, hence a new hook for each pass.
    fake.dialogs.whileOpen = [&] { during << Fncts::DrapMenu; };
    Fncts::MyDialogBox("M", "", "OK", "", "", 0);
    Fncts::MyDialogLoad(QString(), "T", "", nullptr);
    Fncts::MyDialogSave(QString(), "T", "", "n", nullptr);
    Fncts::MyDialogFolder(QString(), "T", nullptr);
    EXPECT_EQ(during, QList<bool>({false, false, false, false}));
    EXPECT_EQ(Fncts::DrapMenu, before);
  }
}

TEST_F(Dialogs, NestedDialogsPopInReverseOrder) {
  int depthInside = -1;
  // The outer hook installs a second one before it opens the inner dialog; otherwise the inner
  // dialog would run the outer hook again and nest without end.
  fake.dialogs.whileOpen = [&] {
    fake.dialogs.whileOpen = [&] { depthInside = Fncts::ModalDepth(); };
    Fncts::MyDialogBox("inner", "", "OK", "", "", 0);
  };
  Fncts::MyDialogBox("outer", "", "OK", "", "", 0);
  EXPECT_EQ(depthInside, 2);
  EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(Dialogs, AFailingDialogStillGivesTheStateBack) {
  // The exception passes out through MyDialogBox, so the pop has to happen during unwinding; the
  // teardown also checks that the depth is back to 0.
  fake.dialogs.whileOpen = [] { throw std::runtime_error("dialog failed"); };
  EXPECT_THROW(Fncts::MyDialogBox("M", "", "OK", "", "", 0), std::runtime_error);
  EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(Dialogs, MismatchedPopIsReportedAndRefused) {
  // With 1 the call pushes and returns the new entry's index; with -1 it pops the entry whose
  // index is passed and returns the new top, or -1 when the stack is empty.
  const int16_t first = Fncts::RetMngWinModal(1, -1);
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(Fncts::DrapMenu);
  const int16_t second = Fncts::RetMngWinModal(1, -1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Fncts::RetMngWinModal(-1, first), first); // not the top: refused
  EXPECT_EQ(fake.dialogs.texts().constLast(),
            "Error !\nPlease contact the authors.\nDrapWinModal, they should be equals :\n"
            "CetInd = 0\nTpTabDrapMenu.LastIndex = 1\nTpTabDpWinM.LastIndex = 1");
  EXPECT_EQ(Fncts::ModalDepth(), 2);
  EXPECT_EQ(Fncts::RetMngWinModal(-1, second), 0);
  EXPECT_FALSE(Fncts::DrapMenu); // the saved value of the second push
  EXPECT_EQ(Fncts::RetMngWinModal(-1, first), -1);
  EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(Dialogs, AParentIsShownFirst) {
  // Never shown by the test, so if it is visible during the dialog, the call showed it.
  QWidget parent;
  bool visibleDuring = false;
  fake.dialogs.whileOpen = [&] { visibleDuring = parent.isVisible(); };
  Fncts::MyDialogBox("M", "", "OK", "", "", 0, &parent);
  EXPECT_TRUE(visibleDuring);
}

class FileDialogs : public Dialogs {
protected:
  QTemporaryDir tmp;
  QString pictures;
  void SetUp() override {
    Dialogs::SetUp();
    pictures = tmp.path() + "/Pictures";
    QDir().mkpath(pictures);
    // Opening for writing creates the file, so the tests have both a real file and a real folder
    // to start from.
    QFile f(pictures + "/a.png");
    f.open(QIODevice::WriteOnly);
  }
  const platform::FileRequest &lastFile() const { return fake.dialogs.shown.last().file; }
};

TEST_F(FileDialogs, StartFolders) {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  struct Case {
    QString initial, start;
  } cases[] = {{pictures + "/a.png", pictures}, {pictures, pictures}, {QString(), docs}, {"/", "/"}};
  // A file starts the dialog in its folder, a folder in itself, and no path in the documents
  // folder; load and folder dialogs follow the same rule.
  for (const Case &c : cases) {
    Fncts::MyDialogLoad(c.initial, "Ouvrir", "", nullptr);
    EXPECT_EQ(lastFile().startFolder, c.start) << c.initial.toStdString();
    EXPECT_EQ(lastFile().title, "Ouvrir");
    Fncts::MyDialogFolder(c.initial, "Dossier", nullptr);
    EXPECT_EQ(lastFile().startFolder, c.start) << c.initial.toStdString();
  }
}

TEST_F(FileDialogs, SaveSuggestsTheInitialFilesNameWithoutItsExtension) {
  struct Case {
    QString initial, suggestion, expected;
  } cases[] = {
      {pictures + "/a.png", "", "a"},
      {pictures + "/a.png", "b.jpg", "b.jpg"},
      {pictures, "", ""},
      {QString(), "c.png", "c.png"},
  };
  // A given suggestion wins over the initial file, so b.jpg stays whole; without one, a.png gives
  // a, and a folder gives nothing.
  for (const Case &c : cases) {
    Fncts::MyDialogSave(c.initial, "Enregistrer", "", c.suggestion, nullptr);
    EXPECT_EQ(lastFile().suggestedName, c.expected) << c.initial.toStdString();
  }
  QFile noExt(pictures + "/README");
  noExt.open(QIODevice::WriteOnly);
  Fncts::MyDialogSave(pictures + "/README", "E", "", "", nullptr);
  EXPECT_EQ(lastFile().suggestedName, "README");
}

TEST_F(FileDialogs, ReturnsTheChoiceOrNoneAndPassesTheFilterThroughTheTranslator) {
  fake.dialogs.fileAnswers.enqueue(pictures + "/a.png");
  EXPECT_EQ(Fncts::MyDialogLoad(QString(), "T", "Images", nullptr), pictures + "/a.png");
  EXPECT_EQ(lastFile().nameFilter, "Images");
  // Answers only the exact raw names, so altered input would give an empty list. The entries it
  // returns are joined with ;; as Qt's file dialogs expect; with no translator set, Images went
  // through unchanged.
  Fncts::SetFilterTranslator([](const QString &names) {
    return names == "Images;QueText" ? QStringList{"Images (*.png)", "Texte (*.txt)"} : QStringList{};
  });
  EXPECT_EQ(Fncts::MyDialogSave(QString(), "T", "Images;QueText", "x", nullptr), QString()); // cancelled
  EXPECT_EQ(lastFile().nameFilter, "Images (*.png);;Texte (*.txt)");
  EXPECT_EQ(Fncts::MyDialogFolder(QString(), "T", nullptr), QString());
  EXPECT_TRUE(Fncts::DrapMenu);
}

} // namespace

namespace {

class InternalErrorBox : public ModalFixture {};

TEST_F(InternalErrorBox, ShowsTheExactTextWithTheInterfaceBusy) {
  for (bool before : {true, false}) {
    Fncts::DrapMenu = before;
    QList<bool> during;
    fake.dialogs.whileOpen = [&] { during << Fncts::DrapMenu; };
    Fncts::InternalError(Fncts::InternalErrorText("Where, what"));
    EXPECT_EQ(during, QList<bool>{false});
    EXPECT_EQ(Fncts::DrapMenu, before);
    EXPECT_EQ(Fncts::ModalDepth(), 0);
  }
  ASSERT_EQ(fake.dialogs.count(Kind::Plain), 2);
  EXPECT_EQ(fake.dialogs.shown.last().text, "Error ! Please contact the authors.\nWhere, what");
}

TEST_F(InternalErrorBox, AWorkerShowsNothing) {
  // Joined before the checks, so they read the fake and the flag once the worker has finished,
  // without a race.
  std::thread worker([] { Fncts::InternalError("from a worker"); });
  worker.join();
  EXPECT_EQ(fake.dialogs.count(Kind::Plain), 0);
  EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(InternalErrorBox, AHoldPushesOnceAndGivesTheStateBackOnce) {
  {
    Fncts::ModalHold hold;
    EXPECT_EQ(hold.Take(), 0);
    EXPECT_EQ(hold.Take(), 0) << "a second take pushes nothing";
    EXPECT_EQ(Fncts::ModalDepth(), 1);
    EXPECT_FALSE(Fncts::DrapMenu);
    hold.Release();
    hold.Release();
    EXPECT_EQ(Fncts::ModalDepth(), 0);
    EXPECT_TRUE(Fncts::DrapMenu);
    // Taken again after a release, so the destructor has something to give back.
    hold.Take();
  } // still taken when it ends: released
  EXPECT_EQ(Fncts::ModalDepth(), 0);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(fake.dialogs.count(Kind::Plain), 0) << "no mismatch reported";
}

} // namespace
