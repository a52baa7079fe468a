/*
 * Checks the limits put on numeric parameters, first as numbers and then as the text typed into a
 * field. A kind from 0 to 5 selects the range, and a field's text is turned into a number before
 * it is held to that range.
 */
#include "gallery/generator/ParamLimits.h"
#include "platform/fakes/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

struct Clamp {
  int kind, value, expected;
};

TEST(GenParamLimits, ClampsEachKindToItsRange) {
  // The cases sit on and just past the bounds: kind 2 turns 9 into 10 and leaves 1000 alone.
  const Clamp rows[] = {{0, 0, 1},        {0, 1, 1},  {0, 999, 999},   {0, 1000, 999},  {0, -5, 1},
                        {1, 1200, 999},   {2, 9, 10}, {2, 1000, 1000}, {3, 1001, 1000}, {4, 4000, 4000},
                        {4, 99999, 4000}, {5, 9, 10}, {5, 4001, 4000}};
  for (const Clamp &c : rows)
    EXPECT_EQ(gen::RetNbreCtrl(c.value, int8_t(c.kind)), c.expected) << "kind " << c.kind << " value " << c.value;
}

TEST(GenParamLimits, AnotherKindIsAnInternalErrorAndKeepsTheValue) {
  // The fake must exist before the calls, because the error messages are read back from its
  // dialogs.
  platform::fakes::FakePlatform fake;
  EXPECT_EQ(gen::RetNbreCtrl(12345, 6), 12345);
  EXPECT_EQ(gen::RetNbreCtrl(-7, -1), -7);
  ASSERT_EQ(fake.dialogs.texts().size(), 2);
  EXPECT_EQ(fake.dialogs.texts().at(0), QStringLiteral("Error ! Please contact the authors.\nRetValCtrl, CeCtrl = 6"));
  EXPECT_TRUE(fake.dialogs.texts().at(1).endsWith(QStringLiteral("CeCtrl = -1")));
}

struct FieldCase {
  const char *text;
  int kind;
  const char *canonical; // what the field must hold; a beep when it differs
};

TEST(GenParamLimits, FieldTextsTurnIntoTheirCanonicalClampedForm) {
  // Leading digits count and the rest is dropped, so "12px" gives 12 and "7.9" gives 7. Text
  // without leading digits, or empty, ends at the kind's minimum: 1 for kind 0, 10 for kind 2.
  const FieldCase rows[] = {
      {"", 0, "1"},         {"", 2, "10"},        {"0", 0, "1"},      {"1000", 0, "999"},
      {"99999", 4, "4000"}, {"99999", 2, "1000"}, {"0050", 2, "50"},  {"50", 2, "50"},
      {"5", 3, "10"},       {"007", 0, "7"},      {"1200", 1, "999"}, {"250", 2, "250"},
      {"12px", 0, "12"},    {"x12", 0, "1"},      {"-5", 0, "1"},     {"7.9", 0, "7"},
  };
  for (const FieldCase &c : rows) {
    const QString text = QString::fromLatin1(c.text);
    const QString want = QString::fromLatin1(c.canonical);
    EXPECT_EQ(gen::FieldCorrection(text, int8_t(c.kind)), want) << "'" << c.text << "' kind " << c.kind;
  }
  // A field already in order gives itself back (no beep, no rewrite).
  EXPECT_EQ(gen::FieldCorrection(QStringLiteral("250"), 2), QStringLiteral("250"));
  // The last value is too large for 32 bits and must still end at the maximum, not at a wrapped
  // number.
  EXPECT_EQ(gen::FieldParam(QStringLiteral(""), 0), 1);
  EXPECT_EQ(gen::FieldParam(QStringLiteral("99999999999"), 5), 4000);
}

} // namespace
