/*
 * Checks the table of file types: the order and fields of its entries, which file names a type
 * matches, and how lists of type names turn into Qt dialog filters. Each test calls Initialize()
 * itself, so it can run alone or after the others, since a repeated call adds nothing. The getters
 * such as QuePng() are compared with the entries of All() by address, so both must hand out the
 * same objects.
 */
#include "app/FileTypes.h"
#include "util/plain/PictureExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, TwelveTypesInOrderWithTheirFields) {
  FileTypes::Initialize();
  FileTypes::Initialize(); // a second call makes nothing new
  const auto all = FileTypes::All();
  // Stops the test on a wrong count, because the loop below indexes the list up to 11.
  ASSERT_EQ(all.size(), 12);
  struct Row {
    const FileTypes::FileType *type;
    const char *name, *ext, *typeCode, *creator, *conforms, *id;
  };
  // The rows stand in the order All() must return, so moving a type in the table means moving its
  // row too.
  const Row rows[] = {
      {FileTypes::QueApp(), "app/exe", ".app;.exe", "", "????", "", ""},
      {FileTypes::Images(), "Pictures", ".jpg;.jpeg;.tif;.tiff;.gif;.bmp;.png;.webp", "", "????", "public.image", ""},
      {FileTypes::QuePng(), "png", ".png", "", "", "public.image", "public.png"},
      {FileTypes::QueJpg(), "jpg", ".jpg", "", "", "public.image", "public.jpeg"},
      {FileTypes::QueBmp(), "bmp", ".bmp", "", "", "public.image", "com.microsoft.bmp"},
      {FileTypes::QueTiff(), "tiff", ".tiff", "", "", "public.image", "public.tiff"},
      {FileTypes::QueGif(), "gif", ".gif", "", "", "public.image", "com.compuserve.gif"},
      {FileTypes::Folder(), "folder", "", "fold", "", "", ""},
      {FileTypes::XnViewAlbum(), "XnView-Album", ".filelist", "", "", "public.text", ""},
      {FileTypes::XnViewCatalog(), "XnView-Catalog", ".xml", "", "", "public.text", ""},
      {FileTypes::QueText(), "text", ".txt", "", "", "public.text", ""},
      {FileTypes::AcceptDrop(), "acceptdrop", "", "", "", "", ""},
  };
  for (int i = 0; i < 12; ++i) {
    const Row &r = rows[i];
    ASSERT_NE(r.type, nullptr);
    EXPECT_EQ(all[i], r.type) << r.name;
    EXPECT_EQ(r.type->name, QString(r.name));
    EXPECT_EQ(r.type->extensions, QString(r.ext)) << r.name;
    EXPECT_EQ(r.type->typeCode, QString(r.typeCode)) << r.name;
    EXPECT_EQ(r.type->creatorCode, QString(r.creator)) << r.name;
    EXPECT_EQ(r.type->conformsTo, QString(r.conforms)) << r.name;
    EXPECT_EQ(r.type->identifier, QString(r.id)) << r.name;
    EXPECT_TRUE(r.type->mimeType.isEmpty());
    EXPECT_TRUE(r.type->imported);
  }
  EXPECT_EQ(FileTypes::Images(), FileTypes::Images());
}

// The "Pictures" type is the one list that the gallery list's add rule and
// drops use too.
TEST(FileTypes, ThePicturesTypeHasTheProgramsOnePictureList) {
  FileTypes::Initialize();
  EXPECT_EQ(FileTypes::Images()->extensionList(), Fncts::PictureExtensions());
  // The upper-case form shows that matching ignores case: .jpg is tried as a.JPG.
  for (const QString &e : Fncts::PictureExtensions())
    EXPECT_TRUE(FileTypes::Images()->matches(QStringLiteral("a") + e.toUpper())) << e.toStdString();
}

TEST(FileTypes, PictureTypeAcceptsBothSpellingsSaveTypesOne) {
  FileTypes::Initialize();
  for (const char *name : {"a.jpeg", "b.TIF", "c.jpg", "d.tiff", "e.Png", "f.WebP"})
    EXPECT_TRUE(FileTypes::Images()->matches(name)) << name;
  EXPECT_FALSE(FileTypes::Images()->matches("f.pict")) << "no reader opens it";
  EXPECT_FALSE(FileTypes::Images()->matches("notes.txt"));
  // A name that is just the letters of an extension, with no dot, does not match.
  EXPECT_FALSE(FileTypes::Images()->matches("png"));
  EXPECT_EQ(FileTypes::QueJpg()->extensionList(), QStringList{".jpg"});
  EXPECT_EQ(FileTypes::QueTiff()->extensionList(), QStringList{".tiff"});
  EXPECT_TRUE(FileTypes::Folder()->extensionList().isEmpty());
  EXPECT_TRUE(FileTypes::AcceptDrop()->extensions.isEmpty());
}

TEST(FileTypes, FiltersJoinNamesAndBecomeQtFilters) {
  FileTypes::Initialize();
  const QString album =
      FileTypes::FilterOf({FileTypes::XnViewAlbum(), FileTypes::XnViewCatalog(), FileTypes::QueText()});
  EXPECT_EQ(album, "XnView-Album;XnView-Catalog;text");
  // Join() leaves one semicolon between its parts even where both bring their own: "png;" and
  // ";jpg" give "png;jpg".
  EXPECT_EQ(FileTypes::Join("png;", ";jpg"), "png;jpg");
  EXPECT_EQ(FileTypes::QtNameFilters(album),
            (QStringList{"XnView-Album (*.filelist)", "XnView-Catalog (*.xml)", "text (*.txt)"}));
  // One type with two extensions gives one filter: ".app;.exe" becomes "*.app *.exe" inside the
  // parentheses.
  EXPECT_EQ(FileTypes::QtNameFilters("app/exe"), QStringList{"app/exe (*.app *.exe)"});
  // Types without extensions and unknown names let every file through.
  EXPECT_TRUE(FileTypes::QtNameFilters("folder;nothing").isEmpty());
  EXPECT_EQ(FileTypes::ExtensionsOf("png;jpg"), (QStringList{".png", ".jpg"}));
}

} // namespace
