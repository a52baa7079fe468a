// Marker reading and the cut of an index template into its five pieces.

#include "gallery/models/Theme.h"

#include <gtest/gtest.h>

using namespace GalrModels;

namespace {

// One call of RetTxtEntre: the text, the two marks around the wanted part, the mode that decides
// where reading stops, and the expected result.
struct Entre {
  const char *name, *text, *start, *end;
  int mode;
  const char *want;
};

class RetTxtEntreTable : public testing::TestWithParam<Entre> {};

TEST_P(RetTxtEntreTable, Reads) {
  const Entre &e = GetParam();
  bool bad = false;
  EXPECT_EQ(RetTxtEntre(QString::fromUtf8(e.text), QString::fromUtf8(e.start), QString::fromUtf8(e.end),
                        static_cast<int8_t>(e.mode), &bad),
            QString::fromUtf8(e.want));
  // The flag is expected only if the mode is above 3, the start mark is found and an end mark is
  // given. This search respects letter case, so a row with a bad mode must spell its start mark
  // exactly as in its text.
  EXPECT_EQ(bad, e.mode > 3 && QString::fromUtf8(e.text).contains(QString::fromUtf8(e.start)) && *e.end != '\0');
}

// After the start mark, mode 0 reads to the end mark, across lines, and gives nothing if that is
// missing. Mode 1 reads to the line feed and needs one. Mode 2 takes all the rest. Mode 3 stops at
// the end mark, a line feed or the end of the text, whichever comes first. An empty end mark
// returns the rest whatever the mode, so 7 and 9 work there.
INSTANTIATE_TEST_SUITE_P(
    Marker, RetTxtEntreTable,
    testing::Values(
        Entre{"EmptyEndAnyMode", "abc{x}def", "{x}", "", 7, "def"}, Entre{"StartMissing", "abc", "{x}", "c", 0, ""},
        Entre{"Mode0", "a{s}bc\nd{e}", "{s}", "{e}", 0, "bc\nd"}, Entre{"Mode1", "a{s}bc\nd{e}", "{s}", "{e}", 1, "bc"},
        Entre{"Mode2", "a{s}bc\nd{e}", "{s}", "{e}", 2, "bc\nd{e}"},
        Entre{"Mode3", "a{s}bc\nd{e}", "{s}", "{e}", 3, "bc"}, Entre{"Mode3Space", "{s}12 34", "{s}", " ", 3, "12"},
        Entre{"Mode3EndOfText", "{s}12", "{s}", " ", 3, "12"}, Entre{"Mode0EndMissing", "{s}12", "{s}", "{e}", 0, ""},
        Entre{"Mode1NoLineFeed", "{s}ab{e}", "{s}", "{e}", 1, ""},
        Entre{"CaseIgnored", "{VLMR-KIT:GALTYPE}=ListV\n", "{Vlmr-Kit:GalType}=", " ", 3, "ListV"},
        Entre{"StartAtEnd", "ab{s}", "{s}", "{e}", 0, ""}, Entre{"BadMode", "a{s}b", "{s}", "b", 4, ""},
        Entre{"BadModeEmptyEnd", "a{s}b", "{s}", "", 9, "b"}),
    [](const testing::TestParamInfo<Entre> &i) { return std::string(i.param.name); });

struct KeyCase {
  const char *name, *text, *want;
};

class KeyLines : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyLines, GalType) {
  EXPECT_EQ(KeyValue(QString::fromUtf8(GetParam().text), "GalType"), QString::fromUtf8(GetParam().want));
}

// A value runs to the first space or line feed, so a space right after the equals sign gives an
// empty value. A carriage return is not a stop and stays in the result. The first of two equal
// keys counts.
INSTANTIATE_TEST_SUITE_P(
    Key, KeyLines,
    testing::Values(KeyCase{"LineFeed", "x\n{Vlmr-Kit:GalType}=GridG\ny", "GridG"},
                    KeyCase{"SpaceThenComment", "{Vlmr-Kit:GalType}=GridG -- grid", "GridG"},
                    KeyCase{"EndOfText", "{Vlmr-Kit:GalType}=GridG", "GridG"},
                    KeyCase{"CharactersFollow", "{Vlmr-Kit:GalType}=GridG-->", "GridG-->"},
                    KeyCase{"SpaceRightAfter", "{Vlmr-Kit:GalType}= GridG", ""}, KeyCase{"Absent", "<html>", ""},
                    KeyCase{"FirstCounts", "{Vlmr-Kit:GalType}=ListV\n{Vlmr-Kit:GalType}=ListH\n", "ListV"},
                    KeyCase{"SmallLetters", "{vlmr-kit:galtype}=ListH\n", "ListH"},
                    KeyCase{"CrLfKeepsCarriageReturn", "{Vlmr-Kit:GalType}=GridG\r\n", "GridG\r"},
                    KeyCase{"Truncated", "{Vlmr-Kit:GalTy", ""}),
    [](const testing::TestParamInfo<KeyCase> &i) { return std::string(i.param.name); });

// A template and its five expected pieces, in the order in which they follow each other in the
// text.
struct Cut {
  const char *name, *text;
  const char *gdeb, *ldeb, *lign, *lfin, *gfin;
};

class CutTable : public testing::TestWithParam<Cut> {};

TEST_P(CutTable, Pieces) {
  const Cut &c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  const IndexPieces p = CreerTxtG(text);
  EXPECT_EQ(p.TxtGdeb, QString::fromUtf8(c.gdeb));
  EXPECT_EQ(p.TxtLdeb, QString::fromUtf8(c.ldeb));
  EXPECT_EQ(p.TxtLign, QString::fromUtf8(c.lign));
  EXPECT_EQ(p.TxtLfin, QString::fromUtf8(c.lfin));
  EXPECT_EQ(p.TxtGfin, QString::fromUtf8(c.gfin));
  // Whatever the cut does with absent or misplaced markers, no character may be lost or doubled.
  EXPECT_EQ(p.joined(), text) << "the pieces give the template back";
}

// These are macros because the compiler joins only neighbouring string literals, which named
// constants would not allow.
#define RB "{Vlmr-Kit:RowBegin}"
#define RE "{Vlmr-Kit:RowEnd}"
#define CB "{Vlmr-Kit:ColumnBegin}"
#define CE "{Vlmr-Kit:ColumnEnd}"

// A begin marker closes its piece at the end of its line, and the line feed after it opens the
// next. An end marker's line, with the line feed before it, opens the following piece. Without a
// row end, everything after the row begin line goes to the last piece; without any markers the
// whole text does. A row without columns lands in TxtLfin.
INSTANTIATE_TEST_SUITE_P(
    Index, CutTable,
    testing::Values(
        Cut{"Usual",
            "head\n<!--" RB "-->\n<tr>\n<!--" CB "-->\n<td>x</td>\n<!--" CE "-->\n</tr>\n<!--" RE "-->\nfoot\n",
            "head\n<!--" RB "-->", "\n<tr>\n<!--" CB "-->", "\n<td>x</td>", "\n<!--" CE "-->\n</tr>",
            "\n<!--" RE "-->\nfoot\n"},
        Cut{"NoMarkers", "just\ntext\n", "", "", "", "", "just\ntext\n"},
        Cut{"RowEndMissing", "h\n" RB "\nrow\n" CB "\n", "h\n" RB, "", "", "", "\nrow\n" CB "\n"},
        Cut{"RowEndRightAfter", "h\n" RB "\n" RE "\nf", "h\n" RB, "", "", "", "\n" RE "\nf"},
        Cut{"NoColumnsInRow", "h\n" RB "\nrow\n" RE "\nf", "h\n" RB, "", "", "\nrow", "\n" RE "\nf"},
        Cut{"RowBeginLastLine", "h\n" RB, "h\n" RB, "", "", "", ""},
        Cut{"CapitalMarkers", "h\n{VLMR-KIT:ROWBEGIN}\nr\n{vlmr-kit:columnbegin}\nc\n{Vlmr-Kit:COLUMNEND}\ne\n" RE "\n",
            "h\n{VLMR-KIT:ROWBEGIN}", "\nr\n{vlmr-kit:columnbegin}", "\nc", "\n{Vlmr-Kit:COLUMNEND}\ne", "\n" RE "\n"},
        Cut{"TruncatedInsideCell", "h\n" RB "\n<tr>\n" CB "\n<td>", "h\n" RB, "", "", "", "\n<tr>\n" CB "\n<td>"},
        Cut{"EmptyText", "", "", "", "", "", ""}),
    [](const testing::TestParamInfo<Cut> &i) { return std::string(i.param.name); });

TEST(ThemeMarks, FailedThemeIsNotUsable) {
  const Theme t = Theme::failed();
  EXPECT_FALSE(t.usable());
  EXPECT_EQ(t.TxtGtypGal, "#");
  EXPECT_EQ(t.TxtGdeb, "#");
  EXPECT_EQ(t.TxtPage, "#");
  Theme ok;
  ok.TxtGtypGal = "GridG";
  ok.TxtGdeb = "<html>";
  ok.TxtPage = "<html>";
  EXPECT_TRUE(ok.usable());
  // A single mark is enough: the type and the index are still good, yet the theme can no longer be
  // used.
  ok.TxtPage = "#";
  EXPECT_FALSE(ok.usable());
}

} // namespace
