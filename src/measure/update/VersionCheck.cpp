/*
 * Turns the raw result of an update request into one text, reads that text against the running
 * version and decides which dialog, if any, reports it. answerHandOver() and failureHandOver()
 * build the text, evaluate() parses it into an Evaluation, and plan() maps that to captions and to
 * what each button opens. Nothing is kept between calls, so the text alone carries the result from
 * the request to the evaluation. openAddress() is the one function here with an outside effect.
 */
#include "measure/update/VersionCheck.h"

#include "platform/Os.h"
#include "platform/Services.h"
#include "util/plain/FnctsPlain.h"

#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

namespace versioncheck {

namespace {

constexpr QLatin1StringView kOlderVersions("Older versions");

bool startsWithCi(const QString &text, const QString &prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Only a well-formed https address with a host is handed to the browser.
bool openable(const QString &address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty();
}

} // namespace

void openAddress(const QString &address) {
  if (openable(address))
    platform::opener().openUrl(QUrl(address, QUrl::StrictMode));
}

QString answerHandOver(const QString &address, const QByteArray &body, const QString &lineEnd) {
  const QByteArray bytes = address.toUtf8() + lineEnd.toUtf8() + body;
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder(bytes);
  return decoder.hasError() ? Fncts::NettoiBadEncod(bytes, QStringConverter::Utf8) : text;
}

QString failureHandOver(qint64 errorNumber, const QString &message) {
  QString text = QString::number(errorNumber) + QLatin1Char(' ') + message;
  // evaluate() recognises a failure by the absence of a line feed; a line end left in the message
  // would make it read the text as an answer.
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text;
}

QString historyUrl(const QString &versionFileAddress) {
  return versionFileAddress.left(qMax(0, versionFileAddress.size() - 6)) + QStringLiteral("_AffV.html");
}

Evaluation evaluate(const QString &handOver, const QString &runningVersion) {
  Evaluation e;
  const QString text = Fncts::WithLf(handOver);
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
  // The spaced form goes first, or the single replacement below could consume its dashes without
  // breaking the line. "-- A -- B" becomes "-- A\n• B", then "• A\n• B".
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
  // Equality is the only test, with no ordering of numbers: for "1.5.3", "v.1.5.2" also counts as
  // a new version.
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
    // The beep accompanies a dialog nobody asked for; failures, shown just on request, beep in the
    // opposite case.
    p.beep = !alert;
    p.message = c.newVersion;
    p.explanation = e.versionLine + Fncts::LineEnd() + e.notes;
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
    // With two buttons, history takes the cancel role, so its target goes in onCancel rather than
    // onAlternate.
    p.cancel = c.history;
    p.icon = 0;
    p.onCancel = DialogPlan::Open::History;
    return p;
  }
  return p;
}

} // namespace versioncheck
