#pragma once

// The fixture of the key viewer's tests (here and in tests/shell).

#include "app/App.h"
#include "keyviewer/WinKey.h"
#include "platform/fakes/FakePlatform.h"

#include "TestSupport.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

class WinKeyTest : public ::testing::Test {
protected:
  void SetUp() override {
    App::get().WinKeyC = {-1, -1};
    App::get().WKeyAff = false;
  }
  void TearDown() override {
    if (WinKey *w = WinKey::existing())
      w->close();
    testsupport::waitUntil([] { return WinKey::existing() == nullptr; }, 2000);
  }

  // The character format at a position of the text area (the character
  // that follows it).
  static QTextCharFormat formatAt(QTextEdit *area, int pos) {
    QTextCursor c(area->document());
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
  }

  platform::fakes::FakePlatform fake;
};
