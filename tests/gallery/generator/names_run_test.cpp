// A whole run over pictures named in several scripts, added through the
// list's add rule and written with the built-in grid layout.
#include "GenFixtures.h"
#include "TestSupport.h"
#include "gallery/generator/GalleryRun.h"
#include "gallery/list/PictureList.h"
#include "gallery/list/WebNames.h"
#include "gallery/models/ThemeLoad.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(GenRunNames, EveryScriptGivesVisibleFilesAndKeepsItsNameAsCaption) {
  platform::fakes::FakePlatform fake;
  QTemporaryDir tmp;
  const QString src = tmp.filePath(QStringLiteral("src")), dest = tmp.filePath(QStringLiteral("gal"));
  QDir().mkpath(src);
  genfix::makeGalleryFolders(dest);
  // The last two are as long as a file name allows (255 bytes with ".jpg"),
  // and longer once spelt.
  const QStringList names = {QStringLiteral("日本語"),  QStringLiteral("中文"),     QStringLiteral("한국어"),
                             QStringLiteral("Русский"), QStringLiteral("Ελληνικά"), QStringLiteral("Tom & Jerry <3>"),
                             QString(251, u'a'),        QString(125, QChar(0x0449))};
  for (const QString &n : names)
    ASSERT_TRUE(genfix::writeFile(src + u'/' + n + QStringLiteral(".jpg"), genfix::jpeg(120, 80)));

  GalrList::PictureList list;
  EXPECT_FALSE(GalrList::ContentDoss(list, src));
  EXPECT_TRUE(list.ThTabErr.isEmpty()) << list.ThTabErr.join(u',').toStdString();
  ASSERT_EQ(list.NoElt(), names.size());

  GalrModels::BuiltInLayouts res{testsupport::resourcesDir()};
  gen::RunSnapshot snap;
  snap.dest = dest;
  snap.title = QStringLiteral("Noms");
  snap.theme = GalrModels::LoadBuiltIn(res, 0).theme;
  ASSERT_EQ(snap.theme.TxtGtypGal, QStringLiteral("GridG"));
  snap.params.thbW = 60, snap.params.thbH = 45;
  snap.params.pctW = 200, snap.params.pctH = 200;
  snap.workers = 2;
  snap.pictures = genfix::picturesOf(list);
  gen::RunProgress progress;
  const gen::RunResult out = gen::RunGallery(snap, progress);
  EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join(u',').toStdString();
  EXPECT_EQ(out.processed, names.size());

  // One visible file per picture in each folder, none hidden or unnamed.
  for (const char *sub : {"pages", "picts", "thumbs"}) {
    const QDir d(dest + u'/' + QLatin1String(sub));
    const QStringList all = d.entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(all.size(), names.size()) << sub << ": " << all.join(u',').toStdString();
    for (const QString &f : all)
      EXPECT_FALSE(f.startsWith(u'.')) << sub << '/' << f.toStdString();
  }
  // The captions and the alternative texts are the names as the user wrote
  // them, escaped.
  const QString index = QString::fromUtf8(genfix::readFile(dest + QStringLiteral("/index.html")));
  for (const QString &n : names) {
    const QString escaped = QString(n)
                                .replace(u'&', QStringLiteral("&amp;"))
                                .replace(u'<', QStringLiteral("&lt;"))
                                .replace(u'>', QStringLiteral("&gt;"));
    EXPECT_TRUE(index.contains(QStringLiteral("alt=\"") + escaped + u'"')) << n.toStdString();
    EXPECT_TRUE(index.contains(QStringLiteral("<figcaption>") + escaped)) << n.toStdString();
    const int k = int(list.TabEltImg().indexOf(src + u'/' + n + QStringLiteral(".jpg")));
    const QString page =
        QString::fromUtf8(genfix::readFile(dest + QStringLiteral("/pages/") + list.TabNomPurg()[k] + ".html"));
    EXPECT_TRUE(page.contains(QStringLiteral("alt=\"") + escaped + u'"')) << n.toStdString();
  }
  EXPECT_FALSE(index.contains(QStringLiteral("<3>")));
}

} // namespace
