#include "gallery/list/WebNames.h"

#include <gtest/gtest.h>

using namespace GalrList;

namespace {

struct PurgeCase {
  const char *name;
  bool fold;
  const char *expected;
};

class GalWebNames : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(GalWebNames, PurgeGivesTheWebSafeName) {
  const PurgeCase &c = GetParam();
  const QString out = EpurSaufCarAutoris(QString::fromUtf8(c.name), c.fold);
  EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.name;
  // Stable: a purged name purges to itself, folded or not.
  EXPECT_EQ(EpurSaufCarAutoris(out, true), out);
  EXPECT_EQ(EpurSaufCarAutoris(out, false), out);
  for (const QChar ch : out)
    EXPECT_TRUE(AllowedWebChars().contains(ch)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GalWebNames,
    ::testing::Values(PurgeCase{"Été 2024 à Paris", true, "Ete_2024_a_Paris"},
                      PurgeCase{"Été 2024 à Paris", false, "t2024Paris"}, PurgeCase{"My Gallery", true, "My_Gallery"},
                      PurgeCase{"Œuvre d'art", true, "OEuvre_dart"}, PurgeCase{"l’été", true, "lete"},
                      PurgeCase{"Straße", true, "Strasse"}, PurgeCase{"Mañana", true, "Maana"},
                      PurgeCase{"ŸES", true, "ES"}, PurgeCase{"photo#1?.jpg", true, "photo1.jpg"},
                      PurgeCase{"a*b", true, "ab"}, PurgeCase{"Tom & Jerry", true, "Tom__Jerry"},
                      PurgeCase{"<b>\"x\"|y:z/w\\v", true, "bxyzwv"}, PurgeCase{"[1](2)~!;@=+$,-_.", true, "1(2)~!;@=+$,-_."},
                      PurgeCase{"#%?", true, ""}, PurgeCase{"", true, ""}, PurgeCase{"ıstanbul", true, "stanbul"},
                      PurgeCase{"ÆæœŒÿÇç", true, "AEaeoeOEyCc"}, PurgeCase{"ÀÁÂÄÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜ", true,
                                                                         "AAAAEEEEIIIIOOOOUUUU"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(GalKeywordMaps, DensityAndNamingKeywords) {
  const struct {
    const char *text;
    int dpi;
    int form;
  } cases[] = {
      {"@1x", 0, -1},
      {"@2x", 1, -1},
      {"@3X", 2, -1},
      {"@4x", -1, -1},
      {"", -1, -1},
      {"FileNameAsIs", -1, 0},
      {"FileNameLowercase", -1, 1},
      {"Number1,2,3", -1, 2},
      {"Number001,002,003", -1, 3},
      {"Number 1,2,3", -1, -1},
      {"filenameasis", -1, -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RetDpiInd(QString::fromUtf8(c.text)), c.dpi) << c.text;
    EXPECT_EQ(RetFormNomInd(QString::fromUtf8(c.text)), c.form) << c.text;
  }
}

} // namespace
