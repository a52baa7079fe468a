#pragma once

#include "util/plain/FnctsPlain.h"

#include <QString>

// The answer of the update check and what the program makes of it.
//
// The hand-over text (Fncts::TexteVerMaJ) is either the address asked, a
// line end and the version file, or, after a failed request, one line: the
// error number, a blank and the message.
//
// The version file (lines end with CR LF, CR or LF, all alike):
//   Release Notes…            heading, required
//   https://…                 the program's web page, required
//   NextVers:… + one line     optional, skipped
//   v.1.5.3                   the latest version, required, compared whole
//   notes…                    free text; " -- " starts a bullet line
// Everything from "Older versions" on is ignored. Prefix and version tests
// ignore letter case; nothing is trimmed.
namespace versioncheck {

enum class Outcome { TransportFailure, Unreadable, UpToDate, NewVersion };

struct Evaluation {
  Outcome outcome = Outcome::TransportFailure;
  QString address; // the first line (the version file's address)
  QString heading;
  QString pageUrl; // the web page line, whole
  QString versionLine;
  QString notes;       // after list markup
  QString historyUrl;  // the address with "_V.txt" turned into "_AffV.html"
  QString failureText; // the stored text, for a transport failure
};

// Reads a hand-over text against the running version ("1.5.3").
Evaluation evaluate(const QString &handOver, const QString &runningVersion);

// The version-history page of a version-file address: the address less its
// last six characters ("_V.txt"), then "_AffV.html".
QString historyUrl(const QString &versionFileAddress);

// The dialog (if any) that shows an outcome.
struct DialogPlan {
  bool show = false;
  bool beep = false; // one beep before the dialog
  QString message;
  QString explanation;
  QString action;
  QString cancel;
  QString alternate;
  int icon = 0;
  // What each answer opens: the page, the history page or nothing.
  enum class Open { Nothing, Page, History };
  Open onAction = Open::Nothing;
  Open onCancel = Open::Nothing;
  Open onAlternate = Open::Nothing;
};

struct Captions {
  QString upToDate, newVersion, impossible, ok, history, web, close;
};

// alert: every outcome is shown; otherwise (the silent automatic check)
// only a new version, after one beep.
DialogPlan plan(const Evaluation &evaluation, bool alert, const Captions &captions);

// Opens the address in the browser when it is a well-formed https address
// with a host; anything else opens nothing.
void openAddress(const QString &address);

// The hand-over text of an answer: the address asked, a line end and the
// body, read as UTF-8 (a body that is not UTF-8 is made readable by
// Fncts::NettoiBadEncod).
QString answerHandOver(const QString &address, const QByteArray &body, const QString &lineEnd = Fncts::LineEnd());

// The hand-over text of a failed request: the error number, a blank and the
// message, on one line (its line ends taken out).
QString failureHandOver(qint64 errorNumber, const QString &message);

} // namespace versioncheck
