/*
 * Checks how gallery text files reach the disk through gen::SauvTxt: which bytes are written, when
 * an existing file is kept, and what happens to names that differ in letter case or are links.
 * Each test prepares a temporary folder, calls the writer and compares both the returned outcome
 * and the disk. To tell a kept file from one rewritten with equal bytes, tests set its
 * modification time back an hour first.
 */
#include "GenFixtures.h"
#include "gallery/generator/FolderNames.h"
#include "gallery/generator/TextWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using gen::WriteOutcome;

namespace {

TEST(GenTextWriter, WritesLineFeedsAndOneFinalLineFeed) {
  // A final line feed is added only when the text has none: "a\r\nb" gains one, while the two
  // ending "é\n\n" both stay. Empty text still gives a file of one line feed.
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
  // An hour is far more than any timestamp rounding, so a rewrite is sure to show as a changed
  // time.
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  f.close();
  const auto mtime = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("<p>x</p>"), dir.path(), QStringLiteral("p.html")), WriteOutcome::Kept);
  EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), mtime);
}

// The file is compared as the text it reads back as: line ends and bytes
// that are not UTF-8 do not make a difference, letter case and any other
// character do.
TEST(GenTextWriter, KeepsAFileThatReadsBackAsTheSameText) {
  // The comparison includes the final line feed the writer adds: "a\nb" on disk differs from the
  // wanted "a\nb\n" and is rewritten, and so is an empty file against "\n". For kept rows, after
  // equals existing, odd bytes included.
  const struct {
    const char *what;
    QByteArray existing;
    QString text;
    WriteOutcome outcome;
    QByteArray after;
  } rows[] = {
      {"CR LF line ends", "<p>x</p>\r\n<p>y</p>\r\n", QStringLiteral("<p>x</p>\n<p>y</p>"), WriteOutcome::Kept,
       "<p>x</p>\r\n<p>y</p>\r\n"},
      {"CR line ends", "a\rb\r", QStringLiteral("a\nb"), WriteOutcome::Kept, "a\rb\r"},
      {"no final line end", "a\nb", QStringLiteral("a\nb"), WriteOutcome::Written, "a\nb\n"},
      {"invalid UTF-8 dropped on reading", "<P>X\xff</P>\n", QStringLiteral("<P>X</P>"), WriteOutcome::Kept,
       "<P>X\xff</P>\n"},
      {"a truncated sequence", "caf\xc3\n", QStringLiteral("caf"), WriteOutcome::Kept, "caf\xc3\n"},
      {"letter case", "<p>x</p>\r\n", QStringLiteral("<P>X</P>"), WriteOutcome::Written, "<P>X</P>\n"},
      {"one more line end", "a\n\n", QStringLiteral("a"), WriteOutcome::Written, "a\n"},
      {"an accent", "e\n", QStringLiteral("é"), WriteOutcome::Written, "\xc3\xa9\n"},
      {"empty file", "", QString(), WriteOutcome::Written, "\n"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.html"));
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    // Every row replaces the same file, so no row depends on what the one before it left.
    ASSERT_TRUE(genfix::writeFile(path, r.existing));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(gen::SauvTxt(r.text, dir.path(), QStringLiteral("p.html")), r.outcome);
    EXPECT_EQ(genfix::readFile(path), r.after);
    const bool untouched = QFileInfo(path).fileTime(QFileDevice::FileModificationTime) == old;
    // Ties the reported outcome to the disk: Kept must leave the old time, and Written must not.
    EXPECT_EQ(untouched, r.outcome == WriteOutcome::Kept);
  }
}

TEST(GenTextWriter, GivesAPageTheRequestedLetterCaseOnlyInAGallerySubFolder) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("pages")));
  const QString pages = root.filePath(QStringLiteral("pages"));
  ASSERT_TRUE(genfix::writeFile(pages + QStringLiteral("/Page1.html"), "same\n"));
  gen::FolderNames names;
  names.reset(pages);
  // The text already matches, so the outcome is Kept even though the file is renamed; changing the
  // letter case does not count as writing.
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("same"), pages, QStringLiteral("page1.html"), &names), WriteOutcome::Kept);
  EXPECT_EQ(QDir(pages).entryList(QDir::Files), QStringList{QStringLiteral("page1.html")});

  // A gallery folder itself named "pages" holds a "pages" item: no rename.
  ASSERT_TRUE(genfix::writeFile(pages + QStringLiteral("/Other.html"), "x\n"));
  ASSERT_TRUE(QDir(pages).mkdir(QStringLiteral("pages")));
  // The folder was changed outside the writer since the last reset, so the names are reset before
  // the next call.
  names.reset(pages);
  // The existing Other.html holds the same text, yet the outcome is Written: without the rename,
  // other.html is a new file beside it.
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("x"), pages, QStringLiteral("other.html"), &names), WriteOutcome::Written);
  EXPECT_TRUE(QFileInfo::exists(pages + QStringLiteral("/Other.html")));
}

TEST(GenTextWriter, ReplacesALinkNeverWritingThroughIt) {
  // The link's target lies in a separate folder, so a write that followed the link would show
  // there as changed bytes.
  QTemporaryDir dir, outside;
  const QString victim = outside.filePath(QStringLiteral("victim.txt"));
  ASSERT_TRUE(genfix::writeFile(victim, "keep\n"));
  ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("index.html"))));
  EXPECT_EQ(gen::SauvTxt(QStringLiteral("new"), dir.path(), QStringLiteral("index.html")), WriteOutcome::Written);
  EXPECT_EQ(genfix::readFile(victim), QByteArray("keep\n"));
  // The new page must be a file of its own in place of the link; the unchanged target alone would
  // not show that.
  EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("index.html"))).isSymLink());
}

} // namespace
