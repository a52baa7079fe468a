/*
 * Turns a parameter field's text into a number within its kind's limits, and back into text.
 * Reading never fails: a text without a number counts as 0, which the clamp then raises to the
 * lower limit.
 */
#include "gallery/generator/ParamLimits.h"

#include "gallery/models/ThemeLoad.h"
#include "util/plain/FnctsPlain.h"

#include <cmath>
#include <limits>

namespace gen {

int32_t RetNbreCtrl(int32_t value, int8_t kind) {
  if (kind < 0 || kind > 5) {
    Fncts::InternalError(Fncts::InternalErrorText(QStringLiteral("RetValCtrl, CeCtrl = ") + QString::number(kind)));
    return value;
  }
  return GalrModels::ClampParam(value, kind); // the one table of the six limits
}

int32_t FieldNumber(const QString &text) {
  const QString t = text.trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
    negative = t[i++] == u'-';
  // A double takes any run of digits without integer overflow, so "99999999999" reaches the limit
  // test and gives 2147483647.
  double v = 0;
  bool digits = false;
  // isDigit also accepts digits of other scripts, for which subtracting '0' would give wrong
  // values.
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
    v = v * 10 + (t[i].unicode() - '0');
    digits = true;
  }
  if (!digits)
    return 0;
  v = std::trunc(negative ? -v : v);
  if (v > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

QString CanonicalNumber(int32_t value) {
  return QString::number(value);
}

QString FieldCorrection(const QString &text, int8_t kind) {
  return CanonicalNumber(RetNbreCtrl(FieldNumber(text), kind));
}

} // namespace gen
