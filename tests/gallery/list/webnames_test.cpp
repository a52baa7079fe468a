#include "gallery/list/WebNames.h"

#include <QSet>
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
    ::testing::Values(
        PurgeCase{"Été 2024 à Paris", true, "Ete_2024_a_Paris"}, PurgeCase{"Été 2024 à Paris", false, "t2024Paris"},
        PurgeCase{"My Gallery", true, "My_Gallery"}, PurgeCase{"Œuvre d'art", true, "OEuvre_dart"},
        PurgeCase{"l’été", true, "lete"}, PurgeCase{"Straße", true, "Strasse"}, PurgeCase{"Mañana", true, "Maana"},
        PurgeCase{"ŸES", true, "ES"}, PurgeCase{"photo#1?.jpg", true, "photo1.jpg"}, PurgeCase{"a*b", true, "ab"},
        PurgeCase{"Tom & Jerry", true, "Tom__Jerry"}, PurgeCase{"<b>\"x\"|y:z/w\\v", true, "bxyzwv"},
        PurgeCase{"[1](2)~!;@=+$,-_.", true, "1(2)~!;@=+$,-_."}, PurgeCase{"#%?", true, ""}, PurgeCase{"", true, ""},
        PurgeCase{"ıstanbul", true, "stanbul"}, PurgeCase{"ÆæœŒÿÇç", true, "AEaeoeOEyCc"},
        PurgeCase{"ÀÁÂÄÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜ", true, "AAAAEEEEIIIIOOOOUUUU"}),
    [](const auto &info) { return std::to_string(info.index); });

// The web name of a picture: the purge's own result where it is usable, a
// spelling in Latin letters where the purge lost letters, the name's hash
// for what has no spelling; never empty, never beginning with ".".
TEST(GalPictureWebNames, EveryScriptGivesAUsableName) {
  const QString jp = NameHash(QStringLiteral("日本語")), zh = NameHash(QStringLiteral("中文"));
  const struct {
    const char *name;
    QString expected;
  } cases[] = {
      // The purge already gives a usable name: kept as it is.
      {"Été 2024 à Paris", "Ete_2024_a_Paris"},
      {"vacances 1", "vacances_1"},
      {"photo#1?", "photo1"},
      {"l’été", "lete"},
      {"DSC_0001", "DSC_0001"},
      // Letters the purge would lose: spelt in Latin letters.
      {"Ελληνικά", "Ellinika"},
      {"Русский", "Russkii"},
      {"Жёлтый дом", "Zheltyi_dom"},
      {"Учитель", "Uchitel"},
      {"Київ", "Kiiv"},
      {"Mañana", "Manana"},
      {"Łódź", "Lodz"},
      {"ıstanbul", "istanbul"},
      {"ﬁlm", "film"},
      // Nothing to spell: the hash, after what could be spelt.
      {"日本語", jp},
      {"中文", zh},
      {"한국어", NameHash(QStringLiteral("한국어"))},
      {"العربية", NameHash(QStringLiteral("العربية"))},
      {"東京 2024", QStringLiteral("_2024-") + NameHash(QStringLiteral("東京 2024"))},
      {"sunset 🌅", QStringLiteral("sunset_-") + NameHash(QStringLiteral("sunset 🌅"))},
      // Never hidden, never empty.
      {".hidden", "hidden"},
      {"..", NameHash(QStringLiteral(".."))},
      {"#%?", NameHash(QStringLiteral("#%?"))},
  };
  QSet<QString> seen;
  for (const auto &c : cases) {
    const QString name = QString::fromUtf8(c.name);
    const QString out = PictureWebName(name);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_FALSE(out.isEmpty()) << c.name;
    EXPECT_FALSE(out.startsWith(QLatin1Char('.'))) << c.name;
    for (const QChar ch : out)
      EXPECT_TRUE(AllowedWebChars().contains(ch)) << c.name;
    EXPECT_EQ(PictureWebName(name), out) << c.name << ": the same name twice";
    EXPECT_FALSE(seen.contains(out.toCaseFolded())) << c.name;
    seen.insert(out.toCaseFolded());
    // The hashed form: the plain one with the name's hash, still web-safe.
    const QString hashed = PictureWebName(name, true);
    EXPECT_TRUE(hashed.endsWith(NameHash(name))) << c.name;
    EXPECT_FALSE(hashed.startsWith(QLatin1Char('.'))) << c.name;
  }
  EXPECT_EQ(jp.size(), 8);
  EXPECT_NE(jp, zh);
  // The decomposed and the composed spelling of a name are one name.
  EXPECT_EQ(NameHash(QString::fromUtf8("\u0401")), NameHash(QString::fromUtf8("\u0415\u0308")));
}

// A name whose web form would not fit in a file name (with ".html" after
// it) is cut and ends with its hash; one that fits is kept whole.
TEST(GalPictureWebNames, LongNamesAreCutAndEndWithTheirHash) {
  const QString a200(200, u'a'), a251(251, u'a'), shch = QString(100, QChar(0x0449)); // "щ"
  const struct {
    QString name, expected;
  } cases[] = {
      {a200, a200},
      {a251, QString(191, u'a') + u'-' + NameHash(a251)},
      {shch, QStringLiteral("shch").repeated(48).left(191) + u'-' + NameHash(shch)},
      {QStringLiteral("日本語") + a251, QString(191, u'a') + u'-' + NameHash(QStringLiteral("日本語") + a251)},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(PictureWebName(c.name), c.expected) << c.name.size();
    EXPECT_LE(PictureWebName(c.name, true).size(), kMaxWebName) << c.name.size();
  }
  EXPECT_LE(kMaxWebName + int(qstrlen(".html.XXXXXX")), 255);
}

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
