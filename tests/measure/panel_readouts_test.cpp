// The panel's read-outs show their whole text at every value a screen can
// give, in every font of this desktop: the text takes no more than its
// label's room, and nothing is drawn past the label's left edge.
#include "panel_fixture.h"
#include "panel_startup.h"

#include "measure/ReadOutLabel.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {

bool anyInk(const QImage &img) {
  for (int x = 0; x < img.width(); ++x)
    if (inkInColumn(img, x))
      return true;
  return false;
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
  panel->show();
  int fontsTried = 0;
  for (const QString &family : QFontDatabase::families()) {
    QFont probe;
    probe.setFamily(family);
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    if (!systems.contains(QFontDatabase::Latin) || systems.contains(QFontDatabase::Symbol) ||
        !QFontMetrics(probe).inFont(QLatin1Char('0')))
      continue; // a symbol font: its digits would come from another font
    ++fontsTried;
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
  EXPECT_GT(fontsTried, 0);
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
