/*
 * Pins the two text forms of a colour: the &c form that ColConvEcrire writes and ColConvLire
 * reads, and the &h form of WinModalColor. Both are checked against fixed strings and by a round
 * trip compared through rgba(), which takes in alpha. The two readers refuse bad text differently:
 * ColConvLire returns false and leaves its output colour as it was, ColorFromValueText returns an
 * empty optional.
 */
#include "QtPrint.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourText, WritesRedGreenBlueThenAlphaWithOpaqueAsZero) {
  struct Case {
    // Alpha is QColor's own here, 255 for opaque; the text holds 255 minus it, so 255 - 0x40 is
    // written 40.
    QColor colour;
    const char *text;
  } cases[] = {
      {QColor(0x7F, 0x00, 0x7F, 255), "&c7F007F00"}, // the default shape colour
      {QColor(0, 0, 0, 255), "&c00000000"},          // opaque black
      {QColor(255, 255, 255, 0), "&cFFFFFFFF"},      // every component at 255
      {QColor(0x12, 0xAB, 0xCD, 255 - 0x40), "&c12ABCD40"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Fncts::ColConvEcrire(c.colour), QString::fromLatin1(c.text)) << c.text;
}

TEST(ColourText, ReadsBackWhatItWrote) {
  for (const QColor &c : {QColor(1, 2, 3, 4), QColor(0x7F, 0, 0x7F), QColor(255, 254, 0, 128), QColor(0, 0, 0, 0)}) {
    // Green is none of the inputs, so a read that sets nothing fails the comparison.
    QColor back(Qt::green);
    ASSERT_TRUE(Fncts::ColConvLire(back, Fncts::ColConvEcrire(c)));
    EXPECT_EQ(back.rgba(), c.rgba());
  }
  QColor c;
  ASSERT_TRUE(Fncts::ColConvLire(c, "&c7F007F00"));
  EXPECT_EQ(c.red(), 127);
  EXPECT_EQ(c.green(), 0);
  EXPECT_EQ(c.blue(), 127);
  EXPECT_EQ(c.alpha(), 255); // colour-text alpha 0 = opaque
}

TEST(ColourText, RefusesBadTextAndLeavesTheColourAlone) {
  const QColor before(10, 20, 30, 40);
  for (const char *bad :
       {"&c7F007F", "&c7F007F000", "", "#c7F007F00", "&C7F007F00", "&c7F007G00", "&c7f007f00", "&c 7F007F0"}) {
    QColor c = before;
    EXPECT_FALSE(Fncts::ColConvLire(c, QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(c.rgba(), before.rgba()) << bad;
  }
}

TEST(ColourText, DigitConverters) {
  EXPECT_EQ(Fncts::ColConvDecHex(-1), "--");
  EXPECT_EQ(Fncts::ColConvDecHex(256), "--");
  EXPECT_EQ(Fncts::ColConvDecHex(0), "00");
  EXPECT_EQ(Fncts::ColConvDecHex(10), "0A");
  EXPECT_EQ(Fncts::ColConvDecHex(255), "FF");
  EXPECT_EQ(Fncts::ColConvHexDec(""), 0);
  EXPECT_EQ(Fncts::ColConvHexDec("F"), 15);
  // 1FF is 511 yet gives 255; a bad digit in either place gives -1, kept apart from the 0 of empty
  // text.
  EXPECT_EQ(Fncts::ColConvHexDec("1FF"), 255);
  EXPECT_EQ(Fncts::ColConvHexDec("G1"), -1);
  EXPECT_EQ(Fncts::ColConvHexDec("1G"), -1);
}

TEST(ColourValueText, RoundTripsEveryComponentAlphaIncluded) {
  for (const QColor &c : {QColor(0, 0, 0, 255), QColor(255, 255, 255, 0), QColor(0x7F, 0x00, 0x7F, 200)}) {
    const QString text = WinModalColor::ColorValueText(c);
    EXPECT_TRUE(text.startsWith("&h")) << text.toStdString();
    const auto back = WinModalColor::ColorFromValueText(text);
    // Stops here on an empty optional, which must not be dereferenced below.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rgba(), c.rgba());
  }
  EXPECT_EQ(WinModalColor::ColorValueText(QColor(0x7F, 0, 0x7F, 255)), "&h007F007F");
  EXPECT_FALSE(WinModalColor::ColorFromValueText("").has_value());
  EXPECT_FALSE(WinModalColor::ColorFromValueText("&hXYZ").has_value());
  EXPECT_FALSE(WinModalColor::ColorFromValueText("7F007F").has_value());
}

} // namespace
