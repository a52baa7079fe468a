// The panel's read-outs show their whole text at every value a screen can
// give, in faces of every kind a desktop may have (the test brings its own:
// sans, serif, narrow, wide, fixed-width and one drawn from bitmaps): the
// text takes no more than its label's room, and nothing is drawn past the
// label's left edge.
#include "panel_fixture.h"

#include "measure/ReadOutLabel.h"

#include "LabelInk.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

namespace {

bool anyInk(const QImage &img) {
  for (int x = 0; x < img.width(); ++x)
    if (inkInColumn(img, x))
      return true;
  return false;
}

// The faces of the test, from the font packages the set-up installs
// (scripts/lib/common.sh): a family for each kind of face.
const char *const kOutlineFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/URWBookman-Light.otf",
    "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
    "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf",
    "/usr/share/fonts/opentype/urw-base35/P052-Roman.otf",
};

// A face drawn from bitmaps, made here as a BDF file: one size only (14
// pixels high, 7 wide a character, as desktop bitmap faces are), with the
// printable ASCII characters and the others the read-outs write, each a
// hollow box (the space blank). Its family is kBitmapFamily.
constexpr const char *kBitmapFamily = "Qv Bitmap Probe";
QString writeBitmapFace(const QString &folder) {
  QString chars;
  for (char16_t c = u' '; c <= u'~'; ++c)
    chars += QChar(c);
  chars += QStringLiteral("\u2026\u00B0");
  QByteArray bdf = "STARTFONT 2.1\n"
                   "FONT -qv-Qv Bitmap Probe-Medium-R-Normal--14-140-75-75-C-70-ISO10646-1\n"
                   "SIZE 14 75 75\n"
                   "FONTBOUNDINGBOX 7 14 0 -3\n"
                   "STARTPROPERTIES 11\n"
                   "FOUNDRY \"qv\"\n"
                   "FAMILY_NAME \"Qv Bitmap Probe\"\n"
                   "WEIGHT_NAME \"Medium\"\n"
                   "SLANT \"R\"\n"
                   "SETWIDTH_NAME \"Normal\"\n"
                   "PIXEL_SIZE 14\n"
                   "SPACING \"C\"\n"
                   "AVERAGE_WIDTH 70\n"
                   "CHARSET_REGISTRY \"ISO10646\"\n"
                   "CHARSET_ENCODING \"1\"\n"
                   "FONT_ASCENT 11\n"
                   "ENDPROPERTIES\n";
  bdf += "CHARS " + QByteArray::number(chars.size()) + "\n";
  for (const QChar c : std::as_const(chars)) {
    const QByteArray code = QByteArray::number(c.unicode());
    bdf += "STARTCHAR u" + code + "\nENCODING " + code + "\nSWIDTH 500 0\nDWIDTH 7 0\nBBX 7 14 0 -3\nBITMAP\n";
    for (int row = 0; row < 14; ++row) {
      const char *bits = "00";
      if (c != QLatin1Char(' ') && row >= 2 && row <= 11)
        bits = row == 2 || row == 11 ? "7C" : "44";
      bdf += QByteArray(bits) + "\n";
    }
    bdf += "ENDCHAR\n";
  }
  bdf += "ENDFONT\n";
  const QString path = folder + QStringLiteral("/probe.bdf");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bdf) != bdf.size())
    return QString();
  return path;
}

} // namespace

TEST_F(PanelTest, ReadOutsShowTheirWholeTextAtEveryValueInEveryFont) {
  // Pairs as the pointer and the size read-outs write them, from nothing
  // drawn to the widest an Int16 gives.
  const QStringList pairs = {"…, …",      "0, 0",       "999, 999",     "1919, 1079",
                             "1400, 800", "7680, 4320", "32767, 32767", "-32768, -32768"};
  const QStringList diagonals = {"…", "0", "999", "2201", "8812", "46339"};
  const QStringList angles = {"…°", "0°", "-33°", "90°", "-179°", "-180°", "180°"};
  const QStringList opacities = {"…", "10%", "60%", "99%", "100%"};
  struct Case {
    QLabel *label;
    const QStringList &texts;
    bool besideAnother; // another read-out ends just left of it
  };
  const Case cases[] = {{panel->StTextCoordMouse, pairs, false},
                        {panel->StTextTaillRect, pairs, true},
                        {panel->StTextDiagRect, diagonals, true},
                        {panel->StTextAngRect, angles, false},
                        {panel->StTextPCentTransp, opacities, false}};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The faces are the application's for this test only.
  struct Faces {
    QList<int> ids;
    ~Faces() {
      for (const int id : ids)
        QFontDatabase::removeApplicationFont(id);
    }
  } faces;
  QStringList families;
  for (const char *path : kOutlineFaces) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    ASSERT_NE(id, -1) << path << " (a font package of the set-up is missing)";
    faces.ids += id;
    families += QFontDatabase::applicationFontFamilies(id);
  }
  const QString bitmapFile = writeBitmapFace(folder.path());
  ASSERT_FALSE(bitmapFile.isEmpty());
  const int bitmapId = QFontDatabase::addApplicationFont(bitmapFile);
  faces.ids += bitmapId;
  ASSERT_NE(bitmapId, -1);
  ASSERT_EQ(QFontDatabase::applicationFontFamilies(bitmapId), QStringList{QString::fromLatin1(kBitmapFamily)});
  {
    // The bitmap face is what it should be: smaller sizes asked of it, or
    // a condensed form, draw it as wide.
    QFont large(QString::fromLatin1(kBitmapFamily)), small = large, condensed = large;
    large.setPixelSize(14);
    small.setPixelSize(7);
    condensed.setPixelSize(14);
    condensed.setStretch(QFont::Condensed);
    ASSERT_FALSE(QFontDatabase::isSmoothlyScalable(QString::fromLatin1(kBitmapFamily)));
    ASSERT_EQ(QFontInfo(large).family(), QString::fromLatin1(kBitmapFamily));
    ASSERT_EQ(ReadOutLabel::textWidth(large, QStringLiteral("1919, 1079")), 70);
    ASSERT_EQ(ReadOutLabel::textWidth(small, QStringLiteral("1919, 1079")), 70);
    ASSERT_EQ(ReadOutLabel::textWidth(condensed, QStringLiteral("1919, 1079")), 70);
  }
  families += QString::fromLatin1(kBitmapFamily);
  ASSERT_EQ(families.size(), static_cast<qsizetype>(std::size(kOutlineFaces)) + 1)
      << qPrintable(families.join(QLatin1Char('|')));

  panel->show();
  for (const QString &family : families) {
    // The face itself draws the digits, not a fallback of it.
    ASSERT_TRUE(QFontMetrics(QFont(family)).inFont(QLatin1Char('0'))) << qPrintable(family);
    for (const Case &c : cases) {
      auto *readOut = dynamic_cast<ReadOutLabel *>(c.label);
      EXPECT_NE(readOut, nullptr) << c.label->objectName().toStdString();
      const QFont saved = c.label->font();
      QFont f = saved;
      f.setFamily(family);
      c.label->setFont(f);
      for (const QString &text : c.texts) {
        SCOPED_TRACE(family.toStdString() + " / " + c.label->objectName().toStdString() + " / " + text.toStdString());
        c.label->setText(text);
        EXPECT_EQ(c.label->text(), text);
        // What is drawn: ink, none in the label's first column (a text too
        // wide runs out on the left and is cut off at the edge), and for
        // a read-out beside another, none in the gap that keeps them apart.
        const QImage img = c.label->grab().toImage();
        EXPECT_TRUE(anyInk(img));
        EXPECT_FALSE(inkInColumn(img, 0));
        if (c.besideAnother) {
          EXPECT_FALSE(inkInColumn(img, 1));
        }
        if (!readOut)
          continue;
        const QFont shown = readOut->shownFont();
        EXPECT_LE(ReadOutLabel::textWidth(shown, text), readOut->textRoom());
        EXPECT_LE(readOut->textRoom(), c.label->contentsRect().width());
        if (c.besideAnother) {
          EXPECT_GE(readOut->gap(), 3);
        }
        // Values of screens up to 9999 pixels stay readable.
        if (text.size() <= 10) {
          EXPECT_GE(shown.pixelSize(), 8);
        }
      }
      c.label->setFont(saved);
    }
  }
  // The four measurements never overlap one another and stay in the panel.
  const QList<QLabel *> measurements = {panel->StTextCoordMouse, panel->StTextTaillRect, panel->StTextDiagRect,
                                        panel->StTextAngRect};
  for (QLabel *a : measurements) {
    EXPECT_LE(a->geometry().right(), WinMain::kWidth - 1);
    for (QLabel *b : measurements)
      if (a != b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()));
      }
  }
}
