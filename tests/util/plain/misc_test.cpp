/*
 * Checks small text, number, drop and date helpers by calling them directly and comparing the
 * results. Two tests also set the surroundings first: one plays another operating system through
 * ScopedOs, the other reads the keyboard state from a FakePlatform. The cases sit mostly at edges:
 * ill-formed bytes, empty text, halves that need rounding and the largest 64-bit value.
 */
#include "QtPrint.h"
#include "platform/Os.h"
#include "platform/fakes/FakePlatform.h"
#include "util/plain/FnctsPlain.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(Utf8Cleaner, KeepsEveryValidCharacter) {
  const QString text = QStringLiteral("Été à Noël — 日本 🎉 plain ASCII\tand ß");
  EXPECT_EQ(Fncts::NettoiBadEncod(text.toUtf8()), text);
  EXPECT_EQ(Fncts::NettoiBadEncod(QByteArray()), QString());
}

TEST(Utf8Cleaner, DropsOnlyIllFormedBytes) {
  // Lengths are passed by hand, and literals are split where a letter such as b or A follows an
  // escape, because a hex escape would otherwise take that letter as one more digit.
  struct Case {
    QByteArray in;
    QString out;
  } cases[] = {
      {QByteArray("caf\xC3", 4), "caf"}, // truncated at the end
      {QByteArray("a\xE2\x82"
                  "b",
                  4),
       "ab"},                              // truncated in the middle
      {QByteArray("x\xFFy\xFE", 4), "xy"}, // never valid
      {QByteArray("\x80\xBF"
                  "A",
                  3),
       "A"}, // stray continuation bytes
      {QByteArray("\xC0\xAF"
                  "B",
                  3),
       "B"}, // overlong "/"
      {QByteArray("\xED\xA0\x80"
                  "C",
                  4),
       "C"}, // a surrogate
      {QByteArray("\xF4\x90\x80\x80"
                  "D",
                  5),
       "D"},                                                         // past U+10FFFF
      {QByteArray("\xC3\xA9\xC3\xC3\xA9", 5), QStringLiteral("éé")}, // a broken one between two good ones
      {QByteArray("\xF0\x9F\x8E\x89\xF0\x9F", 6), QStringLiteral("🎉")},
  };
  // A failing input is printed in hex, since its broken bytes would not print as text.
  for (const Case &c : cases)
    EXPECT_EQ(Fncts::NettoiBadEncod(c.in), c.out) << c.in.toHex().toStdString();
}

TEST(Utf8Cleaner, OneLinearPassOverALargeText) {
  QByteArray big;
  // Each round adds three bytes, two for the accented letter and one that is not valid UTF-8. Of
  // 600000 bytes, 400000 remain in CleanUtf8, which are 200000 characters once decoded.
  for (int i = 0; i < 200000; ++i)
    big += "é\xFF";
  const QString out = Fncts::NettoiBadEncod(big);
  EXPECT_EQ(out.size(), 200000);
  EXPECT_EQ(Fncts::CleanUtf8(big).size(), 400000);
}

// The line end the program writes follows the system it runs on (played
// here), and every form of line end reads as a line feed.
TEST(SmallHelpers, LineEnds) {
  EXPECT_EQ(Fncts::LineEnd(), QStringLiteral("\n"));
  {
    platform::ScopedOs windows(platform::Os::Windows);
    EXPECT_EQ(Fncts::LineEnd(), QStringLiteral("\r\n"));
  }
  // The last group reads as two line feeds: the first \r stands alone and the second pairs with
  // the \n.
  EXPECT_EQ(Fncts::WithLf(QStringLiteral("a\r\nb\rc\nd\r\r\n")), QStringLiteral("a\nb\nc\nd\n\n"));
}

TEST(SmallHelpers, DigitsCheck) {
  // The second argument is the last index looked at, not a length: in "12x", index 1 stops before
  // the x and index 2 reaches it. Empty text and an index past the end are both refused.
  EXPECT_TRUE(Fncts::VerifNbreEnt("123", 2));
  EXPECT_TRUE(Fncts::VerifNbreEnt("12x", 1));
  EXPECT_FALSE(Fncts::VerifNbreEnt("12x", 2));
  EXPECT_FALSE(Fncts::VerifNbreEnt("", -1));
  EXPECT_FALSE(Fncts::VerifNbreEnt("12", 5));
  EXPECT_FALSE(Fncts::VerifNbreEnt(QStringLiteral("١٢"), 1)); // other scripts' digits are not digits here
}

TEST(SmallHelpers, Interval) {
  EXPECT_EQ(Fncts::RetDsInterval(false, 5, 0, 10), 5);
  EXPECT_EQ(Fncts::RetDsInterval(false, -5, 0, 10), 0);
  EXPECT_EQ(Fncts::RetDsInterval(false, 50, 0, 10), 10);
  // With true, a value inside the interval gives the middle of it, halves rounded away from zero;
  // 20 lies outside 0 to 9 and comes back as it is.
  EXPECT_EQ(Fncts::RetDsInterval(true, 2, 0, 10), 5);
  EXPECT_EQ(Fncts::RetDsInterval(true, 2, 0, 9), 5);    // 4.5 goes up
  EXPECT_EQ(Fncts::RetDsInterval(true, -2, -9, 0), -5); // -4.5 goes down
  EXPECT_EQ(Fncts::RetDsInterval(true, 20, 0, 9), 20);
  // Adding the two bounds to find the middle would pass the 64-bit limit.
  EXPECT_EQ(Fncts::RetDsInterval(true, INT64_MAX, INT64_MAX - 1, INT64_MAX), INT64_MAX); // no overflow
}

TEST(SmallHelpers, DropAcceptance) {
  const QStringList list{".png", ".JPG"};
  // This call and the next differ only in the second argument, so it alone decides here; having
  // .png in the list does not save the second one.
  EXPECT_TRUE(Fncts::RetAcceptFilDrop(true, true, ".png", false, true, list));   // alias answer first
  EXPECT_FALSE(Fncts::RetAcceptFilDrop(true, false, ".png", false, true, list)); // then the folder answer
  // From here the list decides, and letter case is ignored on both sides: .jpg matches .JPG and
  // .PNG matches .png. No extension is refused unless the list holds ".*".
  EXPECT_TRUE(Fncts::RetAcceptFilDrop(false, false, ".jpg", false, false, list));
  EXPECT_TRUE(Fncts::RetAcceptFilDrop(false, false, ".PNG", false, false, list));
  EXPECT_FALSE(Fncts::RetAcceptFilDrop(false, false, ".gif", false, false, list));
  EXPECT_FALSE(Fncts::RetAcceptFilDrop(false, false, "", false, false, list));
  EXPECT_TRUE(Fncts::RetAcceptFilDrop(false, false, "", false, false, {".*"}));
}

TEST(SmallHelpers, BooleanText) {
  EXPECT_EQ(Fncts::MyCstr(true, 0), "True");
  EXPECT_EQ(Fncts::MyCstr(false, 0), "False");
  EXPECT_EQ(Fncts::MyCstr(true, 1), "1");
  EXPECT_EQ(Fncts::MyCstr(false, 2), "N");
  // A form number without a text of its own gives an empty string.
  EXPECT_EQ(Fncts::MyCstr(true, 3), "");
  for (const char *yes : {"True", "1", "Y", "Yes"})
    EXPECT_TRUE(Fncts::BoolFromText(yes)) << yes;
  // Matching is exact, so "true" and "y" read as false although "True" and "Y" read as true.
  for (const char *no : {"", "False", "0", "true", "y", "11", "N"})
    EXPECT_FALSE(Fncts::BoolFromText(no)) << no;
}

TEST(SmallHelpers, UnchangedTextsDatesAndKeys) {
  // Has to exist before the key check below, which answers from the fake's controlDown.
  platform::fakes::FakePlatform fake;
  EXPECT_EQ(Fncts::NrmStgEnc(QStringLiteral("é"), 3), QStringLiteral("é"));
  EXPECT_EQ(Fncts::Naff("a\\b", true, true), "a\\b");
  EXPECT_FALSE(Fncts::MemeDate(std::nullopt).has_value());
  const QDateTime d(QDate(2026, 3, 4), QTime(5, 6));
  EXPECT_EQ(*Fncts::MemeDate(d), d);
  EXPECT_FALSE(Fncts::KbAsyncShCutKey());
  fake.keys.controlDown = true;
  EXPECT_TRUE(Fncts::KbAsyncShCutKey());
}

} // namespace
