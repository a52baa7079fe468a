// The gallery window's side of a generation run: the generate button, the
// launch, the progress bar, the finishing action and the parameter fields.
// The run itself is plain code (gallery/generator) on a thread of its own.
#include "gallery/window/WinGalr.h"

#include "app/Alert.h"
#include "app/App.h"
#include "app/SharedResources.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/generator/GalleryText.h"
#include "gallery/generator/ParamLimits.h"
#include "gallery/generator/PreRun.h"
#include "gallery/generator/RunCache.h"
#include "gallery/list/WebNames.h"
#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

// One run: its snapshot, progress and result, and the generation thread.
// The run's end is one state change made on the user-interface thread: the
// run counts as running until the finishing timer is armed there, in the
// same step, so a stop press can never find the thread ended and the timer
// not yet armed. Only a thread that could not ask for the arming ends Lost
// (the generate button's repair is for that case).
struct GenRunJob {
  enum class End { Running, Armed, Lost };
  gen::RunSnapshot snapshot;
  gen::RunProgress progress;
  gen::RunResult result; // written by the thread, read after `done`
  std::atomic<bool> done{false};
  std::atomic<End> end{End::Running};
  std::thread thread;
  ~GenRunJob() {
    if (thread.joinable())
      thread.join();
  }
};

namespace {

// The run's fields of the job mailbox, written here alone, at the steps of
// the run: the launch fills them from the run's snapshot; the thread, which
// works from the snapshot, empties the title and the flags as it takes the
// run over, and at its end gives the counter and the run's one message; the
// progress timer copies the counter; the finishing action ends the run
// before anything else and puts the fields back to idle last. `job` is the
// run, for the steps that read it.
enum class RunReport { Launch, TakenOver, Progress, Result, Ended, Idle };

void reportRun(RunReport step, const GenRunJob *job = nullptr) {
  App &app = App::get();
  switch (step) {
  case RunReport::Launch:
    app.setThrPt1(job->snapshot.title);
    app.setThrPd1(job->snapshot.copyOrgs);
    app.setThrPd2(job->snapshot.update);
    app.setThrPd3(job->snapshot.variableFrame);
    app.setGalEnCours(true);
    app.setThrPn1(qint16(job->snapshot.pictures.size()));
    break;
  case RunReport::TakenOver:
    app.setThrPt1(QString());
    app.setThrPd1(false);
    app.setThrPd2(false);
    app.setThrPd3(false);
    break;
  case RunReport::Progress:
    app.setThrPn1(qint16(job->progress.counter.load()));
    break;
  case RunReport::Result:
    app.setThrPn1(qint16(job->progress.counter.load()));
    app.setThrPt1(job->result.message);
    break;
  case RunReport::Ended:
    app.setGalEnCours(false);
    break;
  case RunReport::Idle:
    app.setThrPt1(QString());
    app.setThrPd1(false);
    app.setThrPd2(false);
    app.setThrPn1(-1);
    break;
  }
}

// The preparation's questions, through the dialog wrappers over the window.
gen::PreRunQuestions preRunQuestions(QWidget *parent) {
  gen::PreRunQuestions q;
  q.tell = [parent](const QString &text) { BeepAlert(text, QString(), parent); };
  q.confirm = [parent](const QString &text, const QString &goOn, const QString &cancel) {
    Fncts::BeepNbT(1);
    return Fncts::MyDialogBox(text, QString(), goOn, cancel, QString(), 0, parent, true) == 1;
  };
  q.chooseFolder = [parent](const QString &start, const QString &prompt) {
    return Fncts::MyDialogFolder(start, prompt, parent, true);
  };
  return q;
}

// The rows of the picture list in display order as a run reads them:
// number, name, extension and the chosen date. The files and their purged,
// unique names are the model's own arrays (TabEltImg, TabNomPurg).
QList<gen::ListRow> listRows(const WinGalr &w) {
  QList<gen::ListRow> rows;
  const bool creation = w.PopMenuDate && w.PopMenuDate->currentIndex() == 1;
  for (const GalrList::Row &row : w.ListFimg.rows()) {
    gen::ListRow r;
    r.number = row.number;
    r.name = row.name;
    r.ext = row.ext;
    r.date = creation ? row.created : row.modified;
    rows << r;
  }
  return rows;
}

} // namespace

// The run's timers are made with the layout (off); here they and the
// run's controls get their handlers.
void WinGalr::CreateGenerateControls() {
  Fncts::ConnectGuarded(this, TimerProgBarTt, &QTimer::timeout, "TimerProgBarTt_Action",
                        &WinGalr::TimerProgBarTt_Action);
  Fncts::ConnectGuarded(this, TimerThr, &QTimer::timeout, "TimerThr_Action", &WinGalr::TimerThr_Action);
  Fncts::ConnectGuarded(this, PushButtGenerGal, &QPushButton::clicked, "PushButtGenerGal_Pressed",
                        &WinGalr::PushButtGenerGal_Pressed);
  const std::pair<QLineEdit *, int8_t> fields[] = {{TxtFieldGrR, 0},  {TxtFieldGrC, 1},  {TxtFieldThbW, 2},
                                                   {TxtFieldThbH, 3}, {TxtFieldPctW, 4}, {TxtFieldPctH, 5}};
  for (const auto &[field, kind] : fields) {
    QLineEdit *f = field;
    const int8_t k = kind;
    f->setMaxLength(k < 2 ? 4 : 5); // the handler keeps only the digits
    connect(f, &QLineEdit::textChanged, this,
            [this, f, k] { Fncts::Guarded("TxtFieldParam_TextChanged", [&] { TxtFieldParam_TextChanged(f, k); }); });
  }
  Fncts::ConnectGuarded(this, TxtFieldDossGal, &QLineEdit::textChanged, "TxtFieldDossGal_TextChanged",
                        &WinGalr::TxtFieldDossGal_TextChanged);
  Fncts::ConnectGuarded(this, TxtFieldDossGal, &QLineEdit::editingFinished, "TxtFieldDossGal_EditingFinished",
                        &WinGalr::TxtFieldDossGal_EditingFinished);
}

void WinGalr::TxtFieldParam_TextChanged(QLineEdit *field, int8_t kind) {
  QString digits;
  const QString typed = field->text();
  for (const QChar c : typed)
    if (c.isDigit() && c.unicode() < 128)
      digits += c;
  const QString want = gen::FieldCorrection(digits, kind);
  if (want.compare(field->text(), Qt::CaseInsensitive) != 0) {
    Fncts::BeepNbT(1);
    field->setText(want);
  }
}

void WinGalr::TxtFieldDossGal_TextChanged() {
  // Spelt letter by letter, a name in another script would lose its hash
  // (each new letter would be added to the last one's hash): it is spelt
  // whole when the edit ends. A Latin name is purged on the keystroke.
  if (TxtFieldDossGal->isModified() && GalrList::PurgeLosesLetters(TxtFieldDossGal->text()))
    return;
  const QString want =
      gen::GalleryFolderName(Fncts::NrmStgEnc(TxtFieldDossGal->text()), Fncts::NrmStgEnc(TxtFieldTitreGal->text()));
  if (want.compare(TxtFieldDossGal->text(), Qt::CaseInsensitive) != 0) {
    Fncts::BeepNbT(1);
    TxtFieldDossGal->setText(want);
  }
}

void WinGalr::TxtFieldDossGal_EditingFinished() {
  // The spelling of a typed name is no correction: no beep.
  const QString want =
      gen::GalleryFolderName(Fncts::NrmStgEnc(TxtFieldDossGal->text()), Fncts::NrmStgEnc(TxtFieldTitreGal->text()));
  if (want.compare(TxtFieldDossGal->text(), Qt::CaseInsensitive) != 0)
    TxtFieldDossGal->setText(want);
}

bool WinGalr::GenThreadRunning() const {
  return genJob_ && genJob_->end.load() == GenRunJob::End::Running;
}

void WinGalr::PushButtGenerGal_Pressed() {
  App &app = App::get();
  if (app.GalEnCours()) {
    if (!Fncts::ArretUrg.load()) {
      Fncts::ArretUrg = app.GalEnCours();
      Fncts::PlayT(Zoum(), true);
      Fncts::Pause(10, false);
    }
    if (app.GalEnCours() && !GenThreadRunning() && !TimerThr->isActive()) {
      Fncts::InternalError(Fncts::InternalErrorText(
          QStringLiteral("PushButtGenerGal, ThreadSync is not running and TimerThr is not launched !")));
      TimerThr->start();
    }
    return;
  }
  if (TimerThr->isActive()) {
    Fncts::BeepNbT(1);
    return;
  }
  const platform::KeyState &keys = platform::keys();
  if (keys.altOrSuper() || keys.shift()) {
    if (!Fncts::PasNil_Existe_Alias(DossDestGal, true)) {
      Fncts::BeepNbT(1);
      return;
    }
    const QString index = QDir(DossDestGal).filePath(QStringLiteral("index.html"));
    if (keys.altOrSuper()) {
      if (QFileInfo::exists(index))
        platform::opener().openPath(QDir::toNativeSeparators(index));
      else
        Fncts::BeepNbT(1);
    } else {
      platform::opener().openPath(QDir::toNativeSeparators(DossDestGal));
    }
    return;
  }
  GenerGalDeb();
}

void WinGalr::GenerGalDeb() {
  const QList<gen::ListRow> rows = listRows(*this);
  const QStringList &files = ListFimg.TabEltImg();
  const QStringList &purged = ListFimg.TabNomPurg();
  QStringList &thTabErr = ListFimg.ThTabErr;
  gen::ChecksInput in;
  in.listLastRow = int(rows.size()) - 1;
  in.noElt = ListFimg.NoElt();
  in.tabEltLast = int(files.size()) - 1;
  in.tabNomPurgLast = int(purged.size()) - 1;
  in.type = ThemeGal.TxtGtypGal.isEmpty() ? QStringLiteral("#") : ThemeGal.TxtGtypGal;
  in.head = ThemeGal.TxtGdeb.isEmpty() ? QStringLiteral("#") : ThemeGal.TxtGdeb;
  in.page = ThemeGal.TxtPage.isEmpty() ? QStringLiteral("#") : ThemeGal.TxtPage;
  in.titleField = TxtFieldTitreGal->text();
  TxtFieldDossGal_EditingFinished(); // a name still being typed (a run started from the menu)
  in.folderField = TxtFieldDossGal->text();
  const gen::PreRunQuestions questions = preRunQuestions(this);
  const gen::ChecksResult checks = gen::PreRunChecks(in, DossDestGal, questions);
  if (!checks.go)
    return;
  const bool update = CheckBoxUpdtGal->isChecked();
  if (!gen::PrepareSubFolders(DossDestGal, update, CheckBoxImgOrg->isChecked(), gen::AnxWanted(ThemeGal), thTabErr,
                              questions))
    return;
  auto job = std::make_shared<GenRunJob>();
  gen::RunSnapshot &s = job->snapshot;
  if (!gen::CollectRows(rows, checks.lastRow, files, purged, DossDestGal, s.pictures, thTabErr, questions))
    return;

  // The launch: everything the thread needs is copied before it starts.
  App &app = App::get();
  s.title = checks.title;
  s.dest = DossDestGal;
  s.copyOrgs = CheckBoxImgOrg->isChecked();
  s.update = update;
  s.variableFrame = CheckBoxCdrVariabl->isChecked();
  s.theme = ThemeGal;
  gen::RunParams &q = s.params;
  q.rows = gen::FieldParam(TxtFieldGrR->text(), 0);
  q.cols = gen::FieldParam(TxtFieldGrC->text(), 1);
  q.thbW = gen::FieldParam(TxtFieldThbW->text(), 2);
  q.thbH = gen::FieldParam(TxtFieldThbH->text(), 3);
  q.thbFactor = PopMenuDpiThb->currentIndex() + 1;
  q.pctW = gen::FieldParam(TxtFieldPctW->text(), 4);
  q.pctH = gen::FieldParam(TxtFieldPctH->text(), 5);
  q.pctFactor = PopMenuDpiPct->currentIndex() + 1;
  q.formThb = PopMenuFmNomThb->currentIndex();
  q.formPct = PopMenuFmNomPct->currentIndex();
  q.formFich = PopMenuFmNomFich->currentIndex();
  s.refused = thTabErr;
  s.cacheFile = gen::RunCache::DefaultFile(DossDestGal);
  Fncts::ArretUrg = false;
  reportRun(RunReport::Launch, job.get());
  ProgBarGal->setRange(0, int(s.pictures.size()));
  ProgBarGal->setValue(0);
  ProgBarGal->show();
  Fncts::DrapMenu = false;
  app.EnableMenuBoutons();
  TimerProgBarTt->start();

  genJob_ = job;
  QPointer<WinGalr> self(this);
  std::weak_ptr<GenRunJob> weak = job;
  GenRunJob *j = job.get();
  j->thread = std::thread([j, self, weak] {
    Fncts::Guarded("ThreadGal_Run", [j] {
      reportRun(RunReport::TakenOver);
      j->result = gen::RunGallery(j->snapshot, j->progress);
      reportRun(RunReport::Result, j);
    });
    j->done = true;
    // The last step: on the user-interface thread, stop the progress timer,
    // arm the finishing timer and mark the run ended, all in one step.
    const bool asked = App::get().PostToUi([self, weak] {
      const std::shared_ptr<GenRunJob> job = weak.lock();
      if (!self || !job)
        return;
      self->TimerProgBarTt->stop();
      self->TimerThr->start();
      job->end = GenRunJob::End::Armed;
    });
    if (!asked)
      j->end = GenRunJob::End::Lost;
  });
}

void WinGalr::TimerProgBarTt_Action() {
  if (genJob_)
    reportRun(RunReport::Progress, genJob_.get());
  ProgBarGal->setValue(std::max<int>(0, App::get().ThrPn1()));
}

void WinGalr::TimerThr_Action() {
  App &app = App::get();
  TimerProgBarTt->stop();
  std::shared_ptr<GenRunJob> job = genJob_;
  if (job && job->done.load() && job->thread.joinable())
    job->thread.join();
  reportRun(RunReport::Ended);
  ProgBarGal->hide();
  Fncts::DrapMenu = true;
  app.EnableMenuBoutons();
  if (job && job->done.load()) {
    ListFimg.ThTabErr << job->result.failures;
    if (!job->result.internalError.isEmpty())
      Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("ThreadGal_Run, ") + job->result.internalError));
  }
  if (Fncts::ArretUrg.load()) {
    Fncts::ArretUrg = false;
    ListFimg.ThTabErr.clear();
  } else if (!app.ThrPt1().isEmpty()) {
    BeepAlert(app.ThrPt1(), QString(), this);
    ListFimg.ThTabErr.clear();
  } else if (!ListFimg.ThTabErr.isEmpty()) {
    BeepAlert(Localisation::Txt_ErreurGal(), ListFimg.RetStgErr(true), this);
  }
  if (CheckBoxOuvNav->isChecked() && !DossDestGal.isEmpty()) {
    const QString index = QDir(DossDestGal).filePath(QStringLiteral("index.html"));
    if (QFileInfo::exists(index))
      platform::opener().openPath(QDir::toNativeSeparators(index));
    else if (QFileInfo::exists(DossDestGal))
      platform::opener().openPath(QDir::toNativeSeparators(DossDestGal));
  }
  reportRun(RunReport::Idle);
  if (job && job->done.load())
    genJob_.reset();
}
