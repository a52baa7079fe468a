/*
 * Checks how the generator turns user text into folder names, page text, links and filled
 * templates. The tests compare returned strings, so no gallery is written.
 */
#include "gallery/generator/GalleryText.h"
#include "gallery/list/WebNames.h"

#include <gtest/gtest.h>

namespace {

// The purge itself is GalrList::EpurSaufCarAutoris (tests/gallery/list).
TEST(GenText, GalleryFolderNames) {
  EXPECT_EQ(gen::PurgeFolderName(QString(60, u'a')).size(), 50);
  // Both candidates purge to nothing usable, so the fixed default name is returned; on the next
  // line only the first does, and the second is used without its accents.
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral(".."), QStringLiteral("?")), QStringLiteral("My_Gallery"));
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral("/"), QStringLiteral("Été")), QStringLiteral("Ete"));
  // Another script than Latin is spelt, or hashed, as picture names are.
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral("Отпуск 2024"), QString()), QStringLiteral("Otpusk_2024"));
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral("?"), QStringLiteral("Ελληνικά")), QStringLiteral("Ellinika"));
  EXPECT_EQ(gen::GalleryFolderName(QStringLiteral("東京"), QString()), GalrList::NameHash(QStringLiteral("東京")));
}

TEST(GenText, EscapesValuesAndEncodesLinks) {
  EXPECT_EQ(gen::HtmlEscape(QStringLiteral("<b>&'\"")), QStringLiteral("&lt;b&gt;&amp;&#39;&quot;"));
  // The apostrophe and parentheses are encoded as well, and é becomes its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(gen::LinkName(QStringLiteral("b&'(1) é")), QStringLiteral("b%26%27%281%29%20%C3%A9"));
}

TEST(GenText, FillsMarkersInOnePassIgnoringLetterCase) {
  // The first value itself looks like a marker; a second pass would replace it with the date.
  const QHash<QString, QString> v{{QStringLiteral("titlegal"), QStringLiteral("{Vlmr-Kit:GalCreated}")},
                                  {QStringLiteral("galcreated"), QStringLiteral("2026-01-01 12:00")}};
  EXPECT_EQ(
      gen::FillMarkers(QStringLiteral("<h1>{vlmr-kit:TITLEGAL}</h1>{Vlmr-Kit:GalCreated}|{Vlmr-Kit:GalCreated}"), v),
      QStringLiteral("<h1>{Vlmr-Kit:GalCreated}</h1>2026-01-01 12:00|2026-01-01 12:00"));
  // An unknown marker and one lacking its closing brace stay as they are.
  EXPECT_EQ(gen::FillMarkers(QStringLiteral("{Vlmr-Kit:Other} {Vlmr-Kit:TitleGal"), v),
            QStringLiteral("{Vlmr-Kit:Other} {Vlmr-Kit:TitleGal"));
}

} // namespace
