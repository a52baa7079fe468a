// The preferences file reader on any bytes: whatever it reads, the writer
// writes it back and the reader reads the same values from what was written,
// with either line end; each value's reader takes any text, and what it reads
// is written and read again unchanged.
#include "FuzzSupport.h"

#include "prefs/file/PrefsFile.h"

#include <QDateTime>

namespace {

// The first four readers only have to return on any text, so their results are dropped. The last
// three must also reach a fixed point: values are compared, not texts, because the input may spell
// a value differently from the writer.
void checkValueReaders(const QString &text) {
  (void)prefs::readBool(text);
  (void)prefs::isColorText(text);
  (void)prefs::readDate(text);
  (void)prefs::readWidths(text, 5);
  const int number = prefs::readInt(text);
  QV_FUZZ_CHECK_SAID(prefs::readInt(prefs::intText(number)) == number, text);
  const QPoint point = prefs::readPoint(text);
  QV_FUZZ_CHECK_SAID(prefs::readPoint(prefs::pointText(point)) == point, text);
  const QRect rect = prefs::readRect(text);
  QV_FUZZ_CHECK_SAID(prefs::readRect(prefs::rectText(rect)) == rect, text);
}

void checkRoundTrip(const prefs::Values &read, const QString &lineEnd) {
  // The expected text is the cleaned one, since a value read from arbitrary bytes need not survive
  // writing character for character.
  const QByteArray written = prefs::compose(read, lineEnd);
  const prefs::Parsed again = prefs::parse(written);
  QV_FUZZ_CHECK(!again.damaged);
  for (int i = 0; i < prefs::KeyCount; ++i) {
    const prefs::Key key = prefs::keyAt(i);
    // Holds for keys the input lacked too, so compose has to write a row for every key, even from
    // an empty file.
    QV_FUZZ_CHECK_SAID(again.values.has(key), prefs::keyText(key));
    QV_FUZZ_CHECK_SAID(again.values.text(key) == prefs::cleanValue(read.text(key)), prefs::keyText(key));
  }
  // Composing again must give identical bytes, which also covers row order and line ends that the
  // loop above cannot see.
  QV_FUZZ_CHECK(prefs::compose(again.values, lineEnd) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The damaged flag is not looked at here: values from a damaged input go through the same
  // checks.
  const prefs::Parsed parsed = prefs::parse(qvfuzz::bytes(data, size));
  checkRoundTrip(parsed.values, QStringLiteral("\n"));
  checkRoundTrip(parsed.values, QStringLiteral("\r\n"));
  // Each text goes to all the readers whatever its key, so a colour also reaches the point reader.
  for (int i = 0; i < prefs::KeyCount; ++i)
    checkValueReaders(parsed.values.text(prefs::keyAt(i)));
  return 0;
}

void qvfuzz::writeSeeds(const SeedSink &put) {
  prefs::Values values;
  values.set(prefs::Key::DateLaunch, prefs::dateText(QDateTime(QDate(2026, 3, 1), QTime(9, 30))));
  values.set(prefs::Key::AutoCheckUpdate, prefs::boolText(true));
  values.set(prefs::Key::VolumeSonore, prefs::intText(-12));
  // QRect takes left, top, width and height, so this one's right() is 10 + 170 - 1 = 179.
  values.set(prefs::Key::FenetreWinMain, prefs::rectText(QRect(10, 20, 170, 400)));
  values.set(prefs::Key::DisclosTriangle, prefs::pointText(QPoint(-3, 7)));
  values.set(prefs::Key::CouleurWTRect, QStringLiteral("&cFF00FF80"));
  values.set(prefs::Key::CheminDossImgCapt, prefs::pathRowText(QStringLiteral("/home/léa/Captures:"), true));
  values.set(prefs::Key::LargeurColListFimg, QStringLiteral("120,80,80,60,200"));
  values.set(prefs::Key::DerThemeSelect, QStringLiteral("GridG"));
  put(QStringLiteral("lf"), prefs::compose(values, QStringLiteral("\n")));
  put(QStringLiteral("crlf"), prefs::compose(values, QStringLiteral("\r\n")));
  // Only this seed has bare CR line ends. The bytes FF and FE never occur in valid UTF-8, and 1e99
  // is far beyond an int.
  put(QStringLiteral("cr-bom-damaged"),
      "\xEF\xBB\xBF" + prefs::compose(values, QStringLiteral("\r")) + "Volume Sonore :@: \xFF\xFE 1e99\r");
  put(QStringLiteral("empty"), QByteArray());
}
