// The editor opening and saving pictures at the resolution the file records.
#include "app/App.h"
#include "capture/WinCapt.h"
#include "capture/plain/StoredResolution.h"
#include "prefs/WinPref.h"

#include "EditorFixture.h"
#include "plain/ResolutionCases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace resolutioncases;

namespace {

// Opens each sample file and saves it again in the shared editor window. The window outlives a
// test, so the set-up and the tear-down both clear the unsaved mark, without which the next
// opening would stop on a question.
class EditorResolution : public EditorAlone {
protected:
  WinCapt *c = nullptr;
  void SetUp() override {
    EditorAlone::SetUp();
    c = &WinCapt::get();
    c->Img.markClean();
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    // The quick save writes into this folder, where the loop below looks for its result.
    App::get().DossImg = dir.path();
  }
  void TearDown() override {
    c->Img.markClean();
    c->PopMenuTypImg->setCurrentIndex(0);
    // An empty name empties the editor; it comes before the base's tear-down so that no picture is
    // left for the next test.
    c->DebutCapt(QString(), false, false);
    EditorAlone::TearDown();
  }
};

} // namespace

// Opened at the resolution the file records (72 dpi when it records none),
// and saved in its own format at that resolution again.
TEST_F(EditorResolution, OpensAndSavesEachFormatAtTheResolutionTheFileRecords) {
  const struct {
    const char *ext;
    int row;
  } formats[] = {{".jpg", 1}, {".png", 0}, {".bmp", 2}};
  for (const Case &k : cases()) {
    const QString name = QString::fromLatin1(k.name);
    const auto format = std::find_if(std::begin(formats), std::end(formats),
                                     [&](const auto &f) { return name.endsWith(QLatin1String(f.ext)); });
    if (format == std::end(formats))
      continue; // not a format the editor writes
    const QString file = dir.filePath(name);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(k.bytes);
    out.close();
    c->ActOuvrF(file);
    ASSERT_GT(c->ImgC_W(), 0) << k.name;
    // Turned upright, the sides exchange their resolutions.
    const QSize expected = k.turned ? k.dpi->transposed() : k.dpi.value_or(QSize(72, 72));
    EXPECT_EQ(QSize(c->ImgC_W(), c->ImgC_H()), k.turned ? QSize(6, 8) : QSize(8, 6)) << k.name;
    EXPECT_EQ(QSize(c->ImgC_DpiH(), c->ImgC_DpiV()), expected) << k.name;
    // 300 x 300 gives (4 + 4) / 2 = 4, and anything below 70 dpi is raised to 1.
    const int coeff = std::max(1, (expected.width() / 70 + expected.height() / 70) / 2);
    EXPECT_EQ(c->TxtFieldDpi->text(),
              QStringLiteral("@%1x - %2 x %3").arg(coeff).arg(expected.width()).arg(expected.height()))
        << k.name;
    c->PopMenuTypImg->setCurrentIndex(format->row);
    c->TxtFieldNomSauv->setText(QStringLiteral("saved"));
    const QString saved = dir.filePath(QStringLiteral("saved") + QLatin1String(format->ext));
    // The previous round's file would otherwise bring up the replace question.
    QFile::remove(saved);
    c->ActSauvF(false);
    const std::optional<QSizeF> back = captfiles::storedDpi(saved);
    ASSERT_TRUE(back.has_value()) << k.name;
    // Formats that store dots per metre give 300 dpi back as 299.9994, hence the rounding.
    EXPECT_EQ(QSize(int(std::lround(back->width())), int(std::lround(back->height()))), expected) << k.name;
  }
}
