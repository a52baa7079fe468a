#pragma once

#include <QString>
#include <cstdint>

// The limits of the six numeric gallery parameters and the reading of the
// parameter fields' texts. Plain code; any thread except where noted.
namespace gen {

// Kinds: 0 grid rows, 1 grid columns (1..999); 2 thumbnail width,
// 3 thumbnail height (10..1000); 4 picture width, 5 picture height (10..4000).
// Another kind shows the internal error box (user-interface thread) and
// gives the value back unchanged.
int32_t RetNbreCtrl(int32_t value, int8_t kind);

// The number a field's text stands for: its leading number (optional sign,
// digits, an optional fraction), truncated toward zero and held in 32 bits;
// 0 when the text does not begin with a number.
int32_t FieldNumber(const QString &text);

// The canonical text of a number: plain decimal digits, a "-" first for a
// negative value, no grouping, no leading zeros.
QString CanonicalNumber(int32_t value);

// The text a parameter field must hold for its present text: the canonical
// form of its clamped number. The field handler beeps once and writes it
// when it differs from the text (letter case ignored).
QString FieldCorrection(const QString &text, int8_t kind);

// The run parameter read from a field's text (no beep; the field is left
// as it is).
inline int32_t FieldParam(const QString &text, int8_t kind) {
  return RetNbreCtrl(FieldNumber(text), kind);
}

} // namespace gen
