/*
 * Checks the helpers that create a control and give it its object name, parent and starting state
 * in one call, so that findChild can look it up. The parent passed in owns the result, so the raw
 * pointers stay valid as long as the window in each test.
 */
#include "QtPrint.h"
#include "util/NamedControls.h"

#include <QDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every control is found by its name, as help tags and tests look it up.
TEST(NamedControls, EachIsFoundByItsNameUnderItsParent) {
  QWidget window;
  QPushButton *button = NamedButton(&window, "PushButtCrop", QStringLiteral("✄"), QStringLiteral("Rogner"));
  QCheckBox *box = NamedCheckBox(&window, "CheckBoxImgOrg", QStringLiteral("Originaux"), true);
  QLineEdit *field = NamedField(&window, "TxtFieldEch", QStringLiteral("100"));
  QLabel *label = NamedLabel(&window, "LabelTheme", QStringLiteral("Thème :"), Qt::AlignRight);
  QTimer *timer = NamedTimer(&window, "TimerKeyDown", 200, true);
  // MakeNamed passes the arguments after the name on to the constructor, so the parent stands last
  // here, as QSlider wants it.
  auto *slider = MakeNamed<QSlider>("SliderTransp", Qt::Horizontal, &window);

  const struct {
    const char *name;
    QObject *made;
  } cases[] = {{"PushButtCrop", button}, {"CheckBoxImgOrg", box}, {"TxtFieldEch", field},
               {"LabelTheme", label},    {"TimerKeyDown", timer}, {"SliderTransp", slider}};
  for (const auto &c : cases) {
    // Searched as QObject, since a timer is not a widget.
    EXPECT_EQ(window.findChild<QObject *>(QLatin1String(c.name)), c.made) << c.name;
    EXPECT_EQ(c.made->parent(), &window) << c.name;
  }
  EXPECT_EQ(button->text(), "✄");
  EXPECT_EQ(button->toolTip(), "Rogner");
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(box->text(), "Originaux");
  EXPECT_EQ(field->text(), "100");
  EXPECT_EQ(slider->orientation(), Qt::Horizontal);
  EXPECT_EQ(timer->interval(), 200);
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_FALSE(timer->isActive()) << "made, not started";
}

// Return in a window never presses a named button: none is the default.
TEST(NamedControls, ReturnNeverPressesAButton) {
  QDialog window;
  QPushButton *button = NamedButton(&window, "PushButtSaveFich", QStringLiteral("Enregistrer"));
  QLineEdit *field = NamedField(&window, "TxtFieldNomSauv");
  // Made before the key press, as a spy counts just the signals sent after it connects. The window
  // is a QDialog because push buttons there are autoDefault unless told otherwise, and Return
  // would click one.
  QSignalSpy pressed(button, &QPushButton::clicked);
  window.show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_FALSE(button->isDefault());
  EXPECT_FALSE(button->autoDefault());
}

// A label shows its text as written, never as markup, centred vertically.
TEST(NamedControls, ALabelShowsPlainTextCentredVertically) {
  QWidget window;
  QLabel *label = NamedLabel(&window, "StTextNotes", QStringLiteral("<b>a</b>"), Qt::AlignLeft);
  // Qt's default AutoText would take this text for markup. The call asks for AlignLeft alone;
  // NamedLabel adds the vertical part.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  label->resize(200, 40);
  window.show();
  EXPECT_EQ(label->text(), "<b>a</b>");
}

} // namespace
