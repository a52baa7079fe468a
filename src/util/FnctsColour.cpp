// Colour text: "&c" and red, green, blue and alpha as two digits each.
#include "util/Fncts.h"

namespace Fncts {
namespace {
constexpr QLatin1StringView kDigits("0123456789ABCDEF");
}

// Outside 0 to 255 the result is "--", which ColConvHexDec turns into -1. Inside, 202 gives high
// 12 and low 202 - 192 = 10, so "CA".
QString ColConvDecHex(int64_t value) {
  if (value < 0 || value > 255)
    return QStringLiteral("--");
  const int high = static_cast<int>(value / 16);
  const int low = static_cast<int>(value - 16 * high);
  return QString(kDigits.at(high)) + kDigits.at(low);
}

// Only the last two characters count, so "12FF" gives 255. Empty text reads as "00" and "A" as
// "0A". Lowercase digits are not in kDigits and give -1.
int16_t ColConvHexDec(const QString &text) {
  QString t = text;
  if (t.isEmpty())
    t = QStringLiteral("00");
  else if (t.size() == 1)
    t.prepend(QLatin1Char('0'));
  const qsizetype high = kDigits.indexOf(t.at(t.size() - 2));
  const qsizetype low = kDigits.indexOf(t.at(t.size() - 1));
  if (high < 0 || low < 0)
    return -1;
  return static_cast<int16_t>(16 * high + low);
}

QString ColConvEcrire(const QColor &colour) {
  const QColor c = colour.toRgb();
  // The last pair holds 255 - alpha, so opaque red is written "&cFF000000"; ColConvLire inverts it
  // back.
  return QStringLiteral("&c") + ColConvDecHex(c.red()) + ColConvDecHex(c.green()) + ColConvDecHex(c.blue()) +
         ColConvDecHex(255 - c.alpha());
}

bool ColConvLire(QColor &colour, const QString &text) {
  if (text.size() != 10 || !text.startsWith(QLatin1String("&c")))
    return false;
  // All eight digits are checked before any is converted, so no pair can yield -1 and the caller's
  // colour stays untouched on failure.
  for (qsizetype i = 2; i < 10; ++i)
    if (!kDigits.contains(text.at(i)))
      return false;
  const int red = ColConvHexDec(text.mid(2, 2));
  const int green = ColConvHexDec(text.mid(4, 2));
  const int blue = ColConvHexDec(text.mid(6, 2));
  const int alpha = ColConvHexDec(text.mid(8, 2));
  colour = QColor(red, green, blue, 255 - alpha);
  return true;
}

} // namespace Fncts
