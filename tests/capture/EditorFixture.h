#pragma once

// The fixtures of the editor's tests, over the editor alone (EditorAlone)
// in tests/capture and over the fixture with the shell behind it
// (ShellWindowFixture.h) in tests/shell/capture.

#include "app/App.h"
#include "capture/WinCapt.h"
#include "measure/WinMain.h"
#include "prefs/WinPref.h"
#include "util/Fncts.h"

#include "FakeShell.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// The editor without the shell, on the panel it stands on (built without
// its opening): the tests' own shell enables the editor's controls as the
// program's enabling does.
class EditorAlone : public WindowFixture {
protected:
  testsupport::FakeShell shell{[] {
    if (WinCapt *c = WinCapt::existing())
      c->EnableControls(Fncts::DrapMenu);
  }};
  void SetUp() override {
    WindowFixture::SetUp();
    (void)WinMain::getWithoutOpening();
  }
};

// The editor emptied before and after each test, saving into the scratch
// folder without revealing the file.
template <class Window> class EditorOn : public Window {
protected:
  WinCapt *c = nullptr;
  void SetUp() override {
    Window::SetUp();
    c = &WinCapt::get();
    c->Img.markClean();
    c->DebutCapt(QString(), false, false);
    WinPref::get().CheckBoxAffApEnreg->setChecked(false);
    App::get().DossImg = this->dir.path();
  }
  void TearDown() override {
    Window::TearDown();
    c->Img.markClean();
    c->PopMenuTypImg->setCurrentIndex(0);
    c->DebutCapt(QString(), false, false);
  }
  QString picture(const char *name, int w, int h, int dpi, bool alpha = false) {
    QImage p(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    p.fill(alpha ? QColor(0, 0, 255, 0) : QColor(Qt::blue));
    p.setDotsPerMeterX(qRound(dpi / 0.0254));
    p.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QString file = this->dir.filePath(name);
    EXPECT_TRUE(p.save(file));
    return file;
  }
  // A w x h picture whose pixel (x, y) has red x % 256 and green y % 256.
  static QImage gradient(int w, int h) {
    QImage p(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return p;
  }
};
