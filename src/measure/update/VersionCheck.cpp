#include "measure/update/VersionCheck.h"

#include "platform/Os.h"
#include "platform/Services.h"
#include "util/Fncts.h"

#include <QStringList>
#include <QUrl>

namespace versioncheck {

namespace {

const QString kOlderVersions = QStringLiteral("Older versions");

bool startsWithCi(const QString &text, const QString &prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString normaliseLineEnds(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Only a well-formed https address with a host is handed to the browser.
bool openable(const QString &address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty();
}

void openAddress(const QString &address) {
  if (openable(address))
    platform::opener().openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace

QString lineEnd() {
  return platform::isWindows() ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString historyUrl(const QString &versionFileAddress) {
  return versionFileAddress.left(qMax(0, versionFileAddress.size() - 6)) + QStringLiteral("_AffV.html");
}

Evaluation evaluate(const QString &handOver, const QString &runningVersion) {
  Evaluation e;
  const QString text = normaliseLineEnds(handOver);
  const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
  if (firstLf < 0) {
    e.outcome = Outcome::TransportFailure;
    e.failureText = text;
    return e;
  }
  e.address = text.left(firstLf);
  e.historyUrl = historyUrl(e.address);
  QString rest = text.mid(firstLf + 1);
  const qsizetype older = rest.indexOf(kOlderVersions, 0, Qt::CaseInsensitive);
  if (older >= 0)
    rest.truncate(older);

  // Line starts within `rest`; a line that does not exist is empty.
  QList<qsizetype> starts{0};
  for (qsizetype i = 0; i < rest.size(); ++i)
    if (rest.at(i) == QLatin1Char('\n'))
      starts.append(i + 1);
  auto lineAt = [&](int n) -> QString {
    if (n >= starts.size())
      return QString();
    const qsizetype from = starts.at(n);
    const qsizetype end = rest.indexOf(QLatin1Char('\n'), from);
    return end < 0 ? rest.mid(from) : rest.mid(from, end - from);
  };
  e.heading = lineAt(0);
  e.pageUrl = lineAt(1);
  const int versionIndex = startsWithCi(lineAt(2), QStringLiteral("NextVers:")) ? 4 : 2;
  e.versionLine = lineAt(versionIndex);
  if (versionIndex + 1 < starts.size())
    e.notes = rest.mid(starts.at(versionIndex + 1));
  while (e.notes.endsWith(QLatin1Char('\n')))
    e.notes.chop(1);
  e.notes.replace(QStringLiteral(" -- "), QStringLiteral("\n• "));
  const qsizetype dash = e.notes.indexOf(QStringLiteral("-- "));
  if (dash >= 0)
    e.notes.replace(dash, 3, QStringLiteral("• "));

  const bool valid = startsWithCi(e.heading, QStringLiteral("Release Notes")) &&
                     startsWithCi(e.pageUrl, QStringLiteral("https://")) &&
                     startsWithCi(e.versionLine, QStringLiteral("v."));
  if (!valid) {
    e.outcome = Outcome::Unreadable;
    return e;
  }
  e.outcome = e.versionLine.compare(QStringLiteral("v.") + runningVersion, Qt::CaseInsensitive) == 0
                  ? Outcome::UpToDate
                  : Outcome::NewVersion;
  return e;
}

DialogPlan plan(const Evaluation &e, bool alert, const Captions &c) {
  DialogPlan p;
  switch (e.outcome) {
  case Outcome::TransportFailure:
    if (!alert)
      return p;
    p.show = p.beep = true;
    p.message = c.impossible;
    p.explanation = QStringLiteral("Server Error ") + e.failureText;
    p.action = c.ok;
    p.icon = 1;
    return p;
  case Outcome::Unreadable:
    if (!alert)
      return p;
    p.show = p.beep = true;
    p.message = c.impossible;
    p.action = c.ok;
    p.icon = 1;
    return p;
  case Outcome::NewVersion:
    p.show = true;
    p.beep = !alert;
    p.message = c.newVersion;
    p.explanation = e.versionLine + lineEnd() + e.notes;
    p.action = c.web;
    p.cancel = c.close;
    p.alternate = c.history;
    p.icon = 0;
    p.onAction = DialogPlan::Open::Page;
    p.onAlternate = DialogPlan::Open::History;
    return p;
  case Outcome::UpToDate:
    if (!alert)
      return p;
    p.show = true;
    p.message = c.upToDate;
    p.explanation = e.versionLine;
    p.action = c.ok;
    p.cancel = c.history;
    p.icon = 0;
    p.onCancel = DialogPlan::Open::History;
    return p;
  }
  return p;
}

} // namespace versioncheck

namespace Fncts {

bool VrfVerMaJ(const QString &version, const QString &upToDateText, const QString &newVersionText,
               const QString &impossibleText, const QString &okCaption, const QString &historyCaption,
               const QString &webCaption, const QString &closeCaption) {
  using namespace versioncheck;
  if (!DrapMenu)
    return true;
  DrapMenu = false;
  // The answer is taken out now: one that arrives while the dialog is open
  // waits in TexteVerMaJ for the next call instead of being wiped at the end.
  const QString answer = TexteVerMaJ;
  TexteVerMaJ.clear();
  // Whatever happens below, the check ends with the interface free.
  struct Reset {
    ~Reset() {
      AlertVerAjour = true;
      DrapMenu = true;
    }
  } reset;

  const Evaluation e = evaluate(answer, version);
  const DialogPlan p =
      plan(e, AlertVerAjour,
           Captions{upToDateText, newVersionText, impossibleText, okCaption, historyCaption, webCaption, closeCaption});
  if (p.beep)
    BeepNbT(1);
  if (!p.show)
    return false;
  const int16_t answerButton = MyDialogBox(p.message, p.explanation, p.action, p.cancel, p.alternate,
                                           static_cast<int16_t>(p.icon), nullptr, true);
  DialogPlan::Open what = DialogPlan::Open::Nothing;
  if (answerButton == 1)
    what = p.onAction;
  else if (answerButton == 2)
    what = p.onCancel;
  else if (answerButton == 3)
    what = p.onAlternate;
  if (what == DialogPlan::Open::Page)
    openAddress(e.pageUrl);
  else if (what == DialogPlan::Open::History)
    openAddress(e.historyUrl);
  return false;
}

} // namespace Fncts
