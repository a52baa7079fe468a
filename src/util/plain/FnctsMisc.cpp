// Small helpers: texts, Booleans, numbers, drops, the UTF-8 cleaner.
#include "util/plain/FnctsPlain.h"

#include "platform/Os.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringDecoder>
#include <QThread>
#include <mutex>

namespace Fncts {

namespace {

// One mutex guards both handlers below. As function-local statics, all three are built on first
// use, so a setter called during another file's static initialisation still finds them ready.
std::mutex &handlersMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const QString &)> &internalErrorHandler() {
  static std::function<void(const QString &)> handler;
  return handler;
}
std::function<void(int16_t)> &beepHandler() {
  static std::function<void(int16_t)> handler;
  return handler;
}

// Copies the handler under the lock and calls it after release. The mutex is not recursive, so a
// handler that called SetBeepHandler with the lock held would deadlock.
void beep(int16_t count) {
  std::function<void(int16_t)> handler;
  {
    const std::lock_guard<std::mutex> lock(handlersMutex());
    handler = beepHandler();
  }
  if (handler)
    handler(count);
}

} // namespace

// A report that has already copied the previous handler may still run it after this returns, so
// what that handler captured must outlive such a call.
void SetInternalErrorHandler(std::function<void(const QString &text)> handler) {
  const std::lock_guard<std::mutex> lock(handlersMutex());
  internalErrorHandler() = std::move(handler);
}

void SetBeepHandler(std::function<void(int16_t count)> handler) {
  const std::lock_guard<std::mutex> lock(handlersMutex());
  beepHandler() = std::move(handler);
}

// Without an application object there is no interface thread to compare with, so the handler is
// then called on whichever thread reports.
void InternalError(const QString &text) {
  // Off the user-interface thread no box is shown: the error is logged.
  if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
    // The text goes through "%s" because a percent sign in it would otherwise be read as a format
    // directive.
    qWarning("%s", qUtf8Printable(text));
    return;
  }
  std::function<void(const QString &)> handler;
  {
    const std::lock_guard<std::mutex> lock(handlersMutex());
    handler = internalErrorHandler();
  }
  if (handler)
    handler(text);
  else
    qWarning("%s", qUtf8Printable(text));
}

QString InternalErrorText(const QString &detail) {
  return QStringLiteral("Error ! Please contact the authors.\n") + detail;
}

std::optional<QDateTime> MemeDate(const std::optional<QDateTime> &when) {
  if (!when)
    return std::nullopt;
  return QDateTime(*when);
}

QString NrmStgEnc(const QString &text, uint32_t) {
  return text;
}

QString Naff(const QString &text, bool, bool) {
  return text;
}

QString MyCstr(bool value, int8_t style) {
  switch (style) {
  case 0:
    return value ? QStringLiteral("True") : QStringLiteral("False");
  case 1:
    return value ? QStringLiteral("1") : QStringLiteral("0");
  case 2:
    return value ? QStringLiteral("Y") : QStringLiteral("N");
  default:
    return QString();
  }
}

// Reads back all three styles of MyCstr. Case counts: "Yes" is true, "true" and "y" are false.
bool BoolFromText(const QString &text) {
  return text == QLatin1String("True") || text == QLatin1String("1") || text.startsWith(QLatin1Char('Y'));
}

bool KbAsyncShCutKey() {
  return platform::keys().control();
}

bool RetAcceptFilDrop(bool isFolder, bool isAlias, const QString &extension, bool folderAnswer, bool aliasAnswer,
                      const QStringList &list) {
  if (isAlias)
    return aliasAnswer;
  if (isFolder)
    return folderAnswer;
  // Tested before the empty extension, so that ".*" also admits items that have none.
  if (list.contains(QStringLiteral(".*")))
    return true;
  if (extension.isEmpty())
    return false;
  return list.contains(extension, Qt::CaseInsensitive);
}

// With low above high, the centred form returns v unchanged, since no v lies inside.
int64_t RetDsInterval(bool centre, int64_t v, int64_t low, int64_t high) {
  if (!centre) {
    if (v < low)
      return low;
    if (v > high)
      return high;
    return v;
  }
  if (v < low || v > high)
    return v;
  // Two int64_t bounds can add up past 64 bits, hence the wider sum. Their middle lies between
  // them, so the final cast loses nothing.
  const __int128 sum = static_cast<__int128>(low) + high;
  __int128 half = sum / 2; // toward zero
  // Division drops the half, and this step puts it back outward: 1 and 4 give 5, then 2, then 3;
  // -4 and -1 give -5, then -2, then -3.
  if (sum % 2 != 0)
    half += sum > 0 ? 1 : -1; // the half goes away from zero
  return static_cast<int64_t>(half);
}

bool VerifNbreEnt(const QString &text, int16_t last) {
  if (last < 0 || last >= text.size())
    return false;
  // The counter is an int because an int16_t could not step past a last of 32767.
  for (int i = 0; i <= last; ++i) {
    const QChar c = text.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  }
  return true;
}

// A bad sequence costs one byte at a time, so valid text right after it survives. In E2 82 41, the
// third byte is no continuation: E2 is dropped, then 82, which cannot start a sequence, and 41 is
// kept.
QByteArray CleanUtf8(const QByteArray &bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.append(static_cast<char>(b));
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte
    // (which rules out overlong forms, surrogates and values past U+10FFFF).
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0)
        lo = 0xA0;
      else if (b == 0xED)
        hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0)
        lo = 0x90;
      else if (b == 0xF4)
        hi = 0x8F;
    }
    // The length test must come before the reads of s[i + 1], which would otherwise run past the
    // end on a truncated last sequence. A len of 0 marks a byte that cannot lead.
    bool ok = len > 0 && i + len <= n && s[i + 1] >= lo && s[i + 1] <= hi;
    for (int k = 2; ok && k < len; ++k)
      ok = s[i + k] >= 0x80 && s[i + k] <= 0xBF;
    if (ok) {
      out.append(bytes.constData() + i, len);
      i += len;
    } else {
      ++i; // this byte is ill-formed here: dropped; the next one starts afresh
    }
  }
  return out;
}

QString LineEnd() {
  return platform::isWindows() ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString WithLf(QString text) {
  // Pairs go first; replacing lone CRs first would turn each CR LF into two line feeds.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString NettoiBadEncod(const QByteArray &bytes, QStringConverter::Encoding encoding) {
  if (bytes.isEmpty())
    return QString();
  if (encoding == QStringConverter::Utf8)
    return QString::fromUtf8(CleanUtf8(bytes));
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  // Decoding happens when the result is converted to QString, so hasError means something only
  // after this line.
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) {
    beep(3);
    return QString();
  }
  return text;
}

QString FracTexte(const QString &text, int16_t part) {
  // Empty pieces are kept: "a¿%b" gives "b" for part 2, and an empty text still has a part 1,
  // itself empty, with no error reported.
  const QStringList pieces = text.split(QStringLiteral("¿%"));
  if (part < 1 || part > pieces.size()) {
    InternalError(InternalErrorText(QStringLiteral("FracTexte. Partie = %1\n \n%2").arg(part).arg(text)));
    return QString();
  }
  return pieces.at(part - 1);
}

} // namespace Fncts
