#include "gallery/generator/FolderNames.h"
#include "gallery/generator/TextWriter.h"
#include "GenFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using gen::WriteOutcome;

namespace {

TEST(GenTextWriter, WritesLineFeedsAndOneFinalLineFeed) {
  const struct {
    QString text;
    QByteArray bytes;
  } rows[] = {
      {QStringLiteral("a\r\nb"), QByteArray("a\nb\n")},
      {QString(), QByteArray("\n")},
      {QStringLiteral("a\rb\n"), QByteArray("a\nb\n")},
      {QStringLiteral("é\n\n"), QByteArray("\xc3\xa9\n\n")},
  };
  QTemporaryDir dir;
  for (const auto &r : rows) {
    EXPECT_EQ(gen::SauvTxt(r.text, dir.path(), QStringLiteral("t.txt")), WriteOutcome::Written);
    EXPECT_EQ(genfix::readFile(dir.filePath(QStringLiteral("t.txt"))), r.bytes);
  }
}

TEST(GenTextWriter, KeepsAFileHoldingTheSameBytesAndRewritesAnyOther) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.html"));
  ASSERT_EQ(gen::SauvTxt(QStringLiteral("<p>x</p>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Written);
  QFile f(path);
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  f.close();
  const auto mtime = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("<p>x</p>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Kept);
  EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), mtime);

  // Same lines with CR LF: other bytes, so rewritten with LF.
  ASSERT_TRUE(genfix::writeFile(path, "<p>x</p>\r\n"));
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("<p>x</p>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Written);
  EXPECT_EQ(genfix::readFile(path), QByteArray("<p>x</p>\n"));
  // Letter case differs: rewritten.
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("<P>X</P>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Written);
  // Invalid UTF-8 that would read back as the same text: other bytes, rewritten.
  ASSERT_TRUE(genfix::writeFile(path, "<P>X\xff</P>\n"));
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("<P>X</P>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Written);
  EXPECT_EQ(genfix::readFile(path), QByteArray("<P>X</P>\n"));
}

TEST(GenTextWriter, GivesAPageTheRequestedLetterCaseOnlyInAGallerySubFolder) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("pages")));
  const QString pages = root.filePath(QStringLiteral("pages"));
  ASSERT_TRUE(genfix::writeFile(pages + QStringLiteral("/Page1.html"), "same\n"));
  gen::FolderNames names;
  names.reset(pages);
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("same"), pages, QStringLiteral("page1.html"), &names), WriteOutcome::Kept);
  EXPECT_EQ(QDir(pages).entryList(QDir::Files), QStringList{QStringLiteral("page1.html")});

  // A gallery folder itself named "pages" holds a "pages" item: no rename.
  ASSERT_TRUE(genfix::writeFile(pages + QStringLiteral("/Other.html"), "x\n"));
  ASSERT_TRUE(QDir(pages).mkdir(QStringLiteral("pages")));
  names.reset(pages);
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("x"), pages, QStringLiteral("other.html"), &names), WriteOutcome::Written);
  EXPECT_TRUE(QFileInfo::exists(pages + QStringLiteral("/Other.html")));
}

TEST(GenTextWriter, ReplacesALinkNeverWritingThroughIt) {
  QTemporaryDir dir, outside;
  const QString victim = outside.filePath(QStringLiteral("victim.txt"));
  ASSERT_TRUE(genfix::writeFile(victim, "keep\n"));
  ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("index.html"))));
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("new"), dir.path(), QStringLiteral("index.html")), WriteOutcome::Written);
  EXPECT_EQ(genfix::readFile(victim), QByteArray("keep\n"));
  EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("index.html"))).isSymLink());
}

} // namespace
