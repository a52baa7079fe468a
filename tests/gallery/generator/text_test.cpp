#include "gallery/generator/GalleryText.h"
#include "text/Localisation.h"

#include <gtest/gtest.h>

namespace {

TEST(GenText, PurgesNamesForWebPaths) {
  const struct {
    QString in, out;
  } rows[] = {
      {QStringLiteral("My Gallery"), QStringLiteral("My_Gallery")},
      {QStringLiteral("Œuvre cœur Æ æ ß"), QStringLiteral("OEuvre_coeur_AE_ae_ss")},
      {QStringLiteral("Été à Noël, Ça"), QStringLiteral("Ete_a_Noel,_Ca")},
      {QStringLiteral("a/b\\c<d>\"e#f%g?h"), QStringLiteral("abcdefgh")},
      {QStringLiteral("~!'();@&=+$,[]*-_."), QStringLiteral("~!'();@&=+$,[]*-_.")},
      {QStringLiteral("日本"), QString()},
  };
  for (const auto &r : rows) {
    EXPECT_EQ(gen::EpurSaufCarAutoris(r.in), r.out) << r.in.toStdString();
    EXPECT_EQ(gen::EpurSaufCarAutoris(r.out), r.out) << "a purged text purges to itself";
  }
  EXPECT_EQ(gen::PurgeFolderName(QString(60, u'a')).size(), 50);
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral(".."), QStringLiteral("?")), QStringLiteral("My_Gallery"));
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral("/"), QStringLiteral("Été")), QStringLiteral("Ete"));
}

TEST(GenText, EscapesValuesAndEncodesLinks) {
  EXPECT_EQ(gen::HtmlEscape(QStringLiteral("<b>&'\"")), QStringLiteral("&lt;b&gt;&amp;&#39;&quot;"));
  EXPECT_EQ(gen::LinkName(QStringLiteral("b&'(1) é")), QStringLiteral("b%26%27%281%29%20%C3%A9"));
}

TEST(GenText, FillsMarkersInOnePassIgnoringLetterCase) {
  const QHash<QString, QString> v{{QStringLiteral("titlegal"), QStringLiteral("{Vlmr-Kit:GalCreated}")},
                                  {QStringLiteral("galcreated"), QStringLiteral("2026-01-01 12:00")}};
  EXPECT_EQ(gen::FillMarkers(QStringLiteral("<h1>{vlmr-kit:TITLEGAL}</h1>{Vlmr-Kit:GalCreated}|{Vlmr-Kit:GalCreated}"), v),
            QStringLiteral("<h1>{Vlmr-Kit:GalCreated}</h1>2026-01-01 12:00|2026-01-01 12:00"));
  EXPECT_EQ(gen::FillMarkers(QStringLiteral("{Vlmr-Kit:Other} {Vlmr-Kit:TitleGal"), v),
            QStringLiteral("{Vlmr-Kit:Other} {Vlmr-Kit:TitleGal"));
}

TEST(GenText, JoinsTheFailureListAndCutsItAt500) {
  EXPECT_EQ(gen::JoinFailures({}, true), QString());
  EXPECT_EQ(gen::JoinFailures({QStringLiteral("a.jpg"), QStringLiteral("pages/b.html")}, true),
            QStringLiteral("a.jpg, pages/b.html"));
  const QStringList many(100, QStringLiteral("abcdefgh.jpg"));
  const QString cut = gen::JoinFailures(many, true);
  EXPECT_EQ(cut.size(), 501 + Localisation::Txt_Attente().size());
  EXPECT_TRUE(cut.endsWith(u' ' + Localisation::Txt_Attente()));
  EXPECT_GT(gen::JoinFailures(many, false).size(), 1000);
}

} // namespace
