// The update check's answer on any bytes. The input is the body the server
// sent (within the client's 1 MiB cap; a longer body never reaches the
// reader), handed over as the panel hands it: the address asked, the line
// end, the body, decoded as UTF-8 with ill-formed bytes dropped; and, as a
// failed request hands it over, one line with the error number. Each is
// read against a few running versions and checked:
// - a failure line is a transport failure carrying that line whole, and a
//   text with a line end never is;
// - the address is the text's first line and the history page comes from
//   it; the heading, page and version are single lines;
// - a version is named (up to date or new) only for a well-formed file:
//   "Release Notes" heading, https page, "v." version line, none of them
//   past "Older versions"; up to date exactly when the version line is
//   "v." and the running version (letter case ignored), else new;
// - the same file with CR LF, CR or LF line ends reads the same;
// - the dialog plan is the outcome's: silent checks show only a new
//   version (after one beep), asked checks show every outcome, and only a
//   new version opens the page.
#include "FuzzSupport.h"

#include "measure/update/VersionCheck.h"
#include "util/plain/FnctsPlain.h"

#include <QStringDecoder>

namespace {

using versioncheck::DialogPlan;
using versioncheck::Evaluation;
using versioncheck::Outcome;

// URLConnection's cap on an answer's body.
constexpr size_t kMaxBodyBytes = size_t(1) << 20;

const QString kAddress = QStringLiteral("https://quorvane.example/Brenlow/NtVers/Quorvane_V.txt");

bool startsCi(const QString &text, const char *prefix) {
  return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool singleLine(const QString &text) {
  return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

bool sameReading(const Evaluation &a, const Evaluation &b) {
  return a.outcome == b.outcome && a.address == b.address && a.heading == b.heading && a.pageUrl == b.pageUrl &&
         a.versionLine == b.versionLine && a.notes == b.notes && a.historyUrl == b.historyUrl &&
         a.failureText == b.failureText;
}

const versioncheck::Captions kCaptions{QStringLiteral("UP"),   QStringLiteral("NEW"),  QStringLiteral("IMPOSSIBLE"),
                                       QStringLiteral("OK"),   QStringLiteral("HIST"), QStringLiteral("WEB"),
                                       QStringLiteral("CLOSE")};

void checkPlans(const Evaluation &e) {
  const bool isNew = e.outcome == Outcome::NewVersion;
  const DialogPlan silent = versioncheck::plan(e, false, kCaptions);
  QV_FUZZ_CHECK(silent.show == isNew);
  QV_FUZZ_CHECK(silent.beep == isNew);
  const DialogPlan asked = versioncheck::plan(e, true, kCaptions);
  QV_FUZZ_CHECK(asked.show);
  QV_FUZZ_CHECK(!asked.action.isEmpty());
  QV_FUZZ_CHECK(asked.beep == (e.outcome == Outcome::TransportFailure || e.outcome == Outcome::Unreadable));
  for (const DialogPlan &p : {silent, asked}) {
    if (!p.show)
      continue;
    QV_FUZZ_CHECK((p.onAction == DialogPlan::Open::Page) == isNew);
    QV_FUZZ_CHECK(p.onCancel != DialogPlan::Open::Page && p.onAlternate != DialogPlan::Open::Page);
    switch (e.outcome) {
    case Outcome::TransportFailure:
      QV_FUZZ_CHECK(p.message == kCaptions.impossible);
      QV_FUZZ_CHECK(p.explanation == QStringLiteral("Server Error ") + e.failureText);
      break;
    case Outcome::Unreadable:
      QV_FUZZ_CHECK(p.message == kCaptions.impossible && p.explanation.isEmpty());
      break;
    case Outcome::UpToDate:
      QV_FUZZ_CHECK(p.message == kCaptions.upToDate && p.explanation == e.versionLine);
      break;
    case Outcome::NewVersion:
      QV_FUZZ_CHECK(p.message == kCaptions.newVersion);
      QV_FUZZ_CHECK(p.explanation == e.versionLine + Fncts::LineEnd() + e.notes);
      break;
    }
  }
}

void checkAnswer(const QString &handOver, const QString &running) {
  const Evaluation e = versioncheck::evaluate(handOver, running);
  QV_FUZZ_CHECK(e.outcome == Outcome::TransportFailure || e.outcome == Outcome::Unreadable ||
                e.outcome == Outcome::UpToDate || e.outcome == Outcome::NewVersion);
  QV_FUZZ_CHECK(e.outcome != Outcome::TransportFailure);
  QV_FUZZ_CHECK(e.address == kAddress);
  QV_FUZZ_CHECK(e.historyUrl == versioncheck::historyUrl(e.address));
  QV_FUZZ_CHECK(e.failureText.isEmpty());
  QV_FUZZ_CHECK(singleLine(e.heading) && singleLine(e.pageUrl) && singleLine(e.versionLine));
  QV_FUZZ_CHECK(!e.notes.contains(QLatin1Char('\r')) && !e.notes.endsWith(QLatin1Char('\n')));
  if (e.outcome == Outcome::UpToDate || e.outcome == Outcome::NewVersion) {
    QV_FUZZ_CHECK(startsCi(e.heading, "Release Notes"));
    QV_FUZZ_CHECK(startsCi(e.pageUrl, "https://"));
    QV_FUZZ_CHECK(startsCi(e.versionLine, "v."));
    // The file's first lines after the address, in order, before the
    // history part.
    const QString file = handOver.mid(kAddress.size() + 1);
    const qsizetype older = file.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
    const QString current = older < 0 ? file : file.left(older);
    QV_FUZZ_CHECK(current.startsWith(e.heading));
    const qsizetype page = current.indexOf(e.pageUrl, e.heading.size());
    QV_FUZZ_CHECK(page > e.heading.size());
    QV_FUZZ_CHECK(current.indexOf(e.versionLine, page + e.pageUrl.size()) > page + e.pageUrl.size());
    const bool same = e.versionLine.compare(QStringLiteral("v.") + running, Qt::CaseInsensitive) == 0;
    QV_FUZZ_CHECK(same == (e.outcome == Outcome::UpToDate));
  } else {
    QV_FUZZ_CHECK(!startsCi(e.heading, "Release Notes") || !startsCi(e.pageUrl, "https://") ||
                  !startsCi(e.versionLine, "v."));
  }
  checkPlans(e);
}

void checkFailureLine(const QByteArray &input) {
  // A failed request: the error number and the client's message on one
  // line (the panel takes the line ends out).
  const QString line = versioncheck::failureHandOver(99, QString::fromUtf8(input));
  QV_FUZZ_CHECK(singleLine(line) && line.startsWith(QLatin1String("99 ")));
  const Evaluation e = versioncheck::evaluate(line, QStringLiteral("1.5.3"));
  QV_FUZZ_CHECK(e.outcome == Outcome::TransportFailure);
  QV_FUZZ_CHECK(e.failureText == line);
  QV_FUZZ_CHECK(e.versionLine.isEmpty() && e.address.isEmpty());
  checkPlans(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > kMaxBodyBytes)
    return 0;
  const QByteArray body = qvfuzz::bytes(data, size);
  const QString handOver = versioncheck::answerHandOver(kAddress, body, QStringLiteral("\n"));
  for (const QString &running : {QStringLiteral("1.5.3"), QStringLiteral("2.0"), QString()})
    checkAnswer(handOver, running);

  // Line ends are all alike: the file read with its line feeds turned into
  // CR LF, or CR, reads the same.
  const Evaluation lf = versioncheck::evaluate(handOver, QStringLiteral("1.5.3"));
  QString lfOnly = handOver;
  lfOnly.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString crlf = lfOnly;
  crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QString cr = lfOnly;
  cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  QV_FUZZ_CHECK(sameReading(lf, versioncheck::evaluate(crlf, QStringLiteral("1.5.3"))));
  QV_FUZZ_CHECK(sameReading(lf, versioncheck::evaluate(cr, QStringLiteral("1.5.3"))));

  checkFailureLine(body);
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  const QByteArray head = "Release Notes of Quorvane\r\nhttps://quorvane.example/quorvane.html\r\n";
  put(QStringLiteral("same"), head + "v.1.5.3\r\n -- Faster start-up -- Capture fixes\r\n");
  put(QStringLiteral("newer"), head + "v.1.6.0\r\n-- New key viewer\r\n -- Gallery themes\r\n\r\nOlder versions\r\n"
                                      "v.1.5.3\r\n -- Old notes\r\n");
  put(QStringLiteral("nextvers"), "Release Notes\nhttps://q.example/p\nNextVers: 1.7\nv.1.7.0\nv.1.6.2\nnotes\n");
  put(QStringLiteral("cr"), "release notes\rhttps://q.example/p\rV.1.5.3\r");
  put(QStringLiteral("older-first"), head + "Older versions\r\nv.1.5.3\r\n");
  put(QStringLiteral("error-page"), "<html><body><h1>404 Not Found</h1></body></html>\n");
  put(QStringLiteral("broken-utf8"), head + "v.1.6\xE2\x82\r\n\xFF notes");
  put(QStringLiteral("empty"), QByteArray());
}
