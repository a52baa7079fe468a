/*
 * Sends key events to the viewer's text area and checks the three displays that answer: the key's
 * name, its character code and the quoted text. For a letter, the fake platform is first told
 * which key numbers and modifiers are held, since the name follows those while the code follows
 * the character in the event. WinKey::get() makes and opens the viewer at once, so a stored place
 * or a screen size has to be set before it. Closing writes the place back to App, and the viewer
 * itself goes away a little later.
 */
#include "keyviewer/WinKey.h"

#include "TestSupport.h"
#include "WinKeyFixture.h"
#include "app/App.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "platform/fakes/FakePlatform.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using platform::fakes::FakeDialogs;
using platform::fakes::FakePlatform;

namespace {

TEST_F(WinKeyTest, OpensAtTheDefaultPlaceAndShowsTheLineFeed) {
  // Set before get(), because the opening works out its default place and stores it straight away.
  fake.screens.geometry = QRect(0, 0, 1920, 1080);
  WinKey &w = WinKey::get();
  EXPECT_TRUE(w.isVisible());
  // WKeyAff follows the window: true once the viewer is open, false again after close().
  EXPECT_TRUE(App::get().WKeyAff);
  EXPECT_EQ(w.windowTitle(), Localisation::Menu_WinKey());
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(w.StTextNotes->text(), Localisation::Txt_NotesKey());
  EXPECT_EQ(w.StTextNomsTouchs->toolTip(), Localisation::StTxtNomsTouchs_HT());
  // Its place was stored at once, and is where it stands.
  EXPECT_GE(App::get().WinKeyC[0], 20);
  EXPECT_EQ(w.geometry().topLeft(), QPoint(App::get().WinKeyC[0], App::get().WinKeyC[1]));
  // The opening display: code 10, a quote, a line break and a quote.
  EXPECT_EQ(w.StTextCodeAsc->text(), "10");
  EXPECT_EQ(w.StTextNomsTouchs->text(), "");
  // toPlainText() gives a paragraph break as '\n', so this is three characters although the area
  // shows two lines.
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "'\n'");
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  // The blocking-label pair.
  ASSERT_NE(w.LabBlockUI(0), nullptr);
  ASSERT_NE(w.LabBlockUI(1), nullptr);
  // There are two labels, 0 and 1; an index past them gives null and does not make a third.
  EXPECT_EQ(w.LabBlockUI(2), nullptr);
  EXPECT_EQ(w.LabBlockUI(1)->objectName(), "LabBlockUI1");
  for (int i : {0, 1}) {
    EXPECT_TRUE(w.LabBlockUI(i)->isHidden());
    EXPECT_EQ(w.LabBlockUI(i)->text(), " ");
    EXPECT_EQ(w.LabBlockUI(i)->geometry(), QRect(0, 0, 16, 16));
  }
}

TEST_F(WinKeyTest, StoredPlaceIsUsedAndClosingStoresThePlace) {
  App::get().WinKeyC = {300, 200};
  WinKey &w = WinKey::get();
  EXPECT_EQ(w.geometry().topLeft(), QPoint(300, 200));
  // move() and pos() both count the window frame, so the offset is exact. The stored place is
  // compared with geometry(), which leaves the frame out; mixing the two would be wrong by the
  // frame's size under a window manager.
  w.move(w.pos() + QPoint(17, 23));
  const QPoint moved = w.geometry().topLeft();
  w.close();
  EXPECT_FALSE(App::get().WKeyAff);
  EXPECT_EQ(QPoint(App::get().WinKeyC[0], App::get().WinKeyC[1]), moved);
  // The closed viewer is not gone until events have run. Without this wait, get() below could hand
  // back the old one and the fresh display would not be tested.
  ASSERT_TRUE(testsupport::waitUntil([] { return WinKey::existing() == nullptr; }));
  // A new viewer reopens there, with a fresh display.
  WinKey &again = WinKey::get();
  EXPECT_EQ(again.geometry().topLeft(), moved);
  EXPECT_EQ(again.StTextCodeAsc->text(), "10");
}

TEST_F(WinKeyTest, TypedKeyIsNamedCodedAndQuotedInGrey) {
  WinKey &w = WinKey::get();
  // Key number 0 is the one named "a". The event below carries the text "a", hence the code 97.
  fake.keys.keysDown = {0};
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_A);
  EXPECT_EQ(w.StTextNomsTouchs->text(), "a");
  EXPECT_EQ(w.StTextCodeAsc->text(), "97");
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "'a'");
  const QColor grey(170, 170, 170), black(0, 0, 0);
  // In 'a' the positions 0 and 2 are the quotes and 1 is the character, so each of the three has
  // its own colour check.
  EXPECT_EQ(formatAt(w.TxtAreaTouch, 0).foreground().color(), grey);
  EXPECT_EQ(formatAt(w.TxtAreaTouch, 1).foreground().color(), black);
  EXPECT_EQ(formatAt(w.TxtAreaTouch, 2).foreground().color(), grey);
  EXPECT_EQ(w.TxtAreaTouch->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // The caret sits before the closing quote, nothing selected.
  EXPECT_EQ(w.TxtAreaTouch->textCursor().position(), 2);
  EXPECT_FALSE(w.TxtAreaTouch->textCursor().hasSelection());
  // Shift held: the capital letter's code, the Shift prefix.
  fake.keys.shiftDown = true;
  // The character 'A' is passed rather than Qt::Key_A so that the event's text is the capital,
  // code 65. The name still comes from key number 0, so it stays a small "a" behind the Shift
  // sign.
  QTest::keyClick(w.TxtAreaTouch, 'A', Qt::ShiftModifier);
  EXPECT_EQ(w.StTextNomsTouchs->text(), QString(QChar(0x21E7)) + " a");
  EXPECT_EQ(w.StTextCodeAsc->text(), "65");
  EXPECT_EQ(fake.sounds.beeps.load(), 0);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(WinKeyTest, TwoKeysHeldShowHashesWithOneBeep) {
  WinKey &w = WinKey::get();
  // Two key numbers at once leave no single key to name. All three displays then show ## without
  // quotes, and the held Shift adds no prefix.
  fake.keys.keysDown = {0, 1};
  fake.keys.shiftDown = true;
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_S, Qt::ShiftModifier);
  EXPECT_EQ(w.StTextNomsTouchs->text(), "##");
  EXPECT_EQ(w.StTextCodeAsc->text(), "##");
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "##");
  // One beep for the key event, not one for each display that shows ##.
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
}

// Keys that type no character: no error box, and what stands between the
// quotes is drawn by the text area's font (a control character as its
// code's name, never an empty box).
TEST_F(WinKeyTest, ReturnAndKeysWithoutTextShowNoErrorBox) {
  WinKey &w = WinKey::get();
  // One key with what is held while it is sent and what each of the three displays must then show.
  struct Case {
    Qt::Key key;
    int number; // key number held down, -1 for none
    QString name;
    QString code;
    QString shown;
  };
  // Codes that are control characters appear by their ASCII names: Left gives 28, which is FS, and
  // Delete gives 127, which is DEL. Return is the exception and stays a real line break. F1 and F5
  // share code 16, so only the name display tells them apart.
  const Case cases[] = {
      {Qt::Key_Return, -1, QString(QChar(0x23CE)), "13", "'\n'"},
      {Qt::Key_Left, 123, QString(QChar(0x2190)), "28", "'FS'"},
      {Qt::Key_Right, 124, QString(QChar(0x2192)), "29", "'GS'"},
      {Qt::Key_Up, 126, QString(QChar(0x2191)), "30", "'RS'"},
      {Qt::Key_Down, 125, QString(QChar(0x2193)), "31", "'US'"},
      {Qt::Key_F1, 122, "F1", "16", "'DLE'"},
      {Qt::Key_F5, 96, "F5", "16", "'DLE'"},
      {Qt::Key_Home, 115, "Home", "1", "'SOH'"},
      {Qt::Key_End, 119, "End", "4", "'EOT'"},
      {Qt::Key_PageUp, 116, "Page Up", "11", "'VT'"},
      {Qt::Key_PageDown, 121, "Page Down", "12", "'FF'"},
      {Qt::Key_Escape, 53, "ESC", "27", "'ESC'"},
      {Qt::Key_Delete, 117, "Delete", "127", "'DEL'"},
  };
  // Taken from the text area's own font, so inFont() answers for the font that draws the name.
  const QFontMetrics fm(w.TxtAreaTouch->font());
  const QColor grey(170, 170, 170), black(0, 0, 0);
  for (const Case &c : cases) {
    // Emptied for each case; a number left from the case before would count as a second held key
    // and turn the displays to ##.
    fake.keys.keysDown.clear();
    if (c.number >= 0)
      fake.keys.keysDown.insert(c.number);
    QTest::keyClick(w.TxtAreaTouch, c.key);
    EXPECT_EQ(w.StTextNomsTouchs->text(), c.name) << c.key;
    EXPECT_EQ(w.StTextCodeAsc->text(), c.code) << c.key;
    const QString text = w.TxtAreaTouch->toPlainText();
    EXPECT_EQ(text, c.shown) << c.key;
    for (const QChar ch : text) {
      // A line break is laid out, not drawn, so the font needs no glyph for it.
      if (ch != QLatin1Char('\n')) {
        EXPECT_TRUE(fm.inFont(ch)) << c.key << ": U+" << QString::number(ch.unicode(), 16).toStdString();
      }
    }
    // The quotes grey, the name black, the caret before the closing quote.
    const int closing = static_cast<int>(text.size()) - 1;
    // For 'DLE' the text has five characters, so closing is 4. A line break counts as one position
    // in the document too, so the same index serves for Return, where closing is 2.
    EXPECT_EQ(formatAt(w.TxtAreaTouch, 0).foreground().color(), grey) << c.key;
    EXPECT_EQ(formatAt(w.TxtAreaTouch, closing).foreground().color(), grey) << c.key;
    // After Return, position 1 is the paragraph break, which has no visible colour to check.
    if (text.at(1) != QLatin1Char('\n')) {
      EXPECT_EQ(formatAt(w.TxtAreaTouch, 1).foreground().color(), black) << c.key;
    }
    EXPECT_EQ(w.TxtAreaTouch->textCursor().position(), closing) << c.key;
    // The whole name fits the text area.
    EXPECT_LE(fm.horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0)), w.TxtAreaTouch->viewport()->width())
        << c.key;
  }
  // The fakes add up over the whole loop, so these two checks cover every case above.
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_EQ(fake.sounds.beeps.load(), 0);
  EXPECT_TRUE(w.isVisible()); // Escape does not close the viewer
}

TEST_F(WinKeyTest, TabIsConsumedAndModifierAloneIgnored) {
  WinKey &w = WinKey::get();
  // Keyboard focus needs an active window. Without this, focusWidget() would not be the text area
  // and the focus check after Tab would prove nothing.
  QApplication::setActiveWindow(&w);
  w.TxtAreaTouch->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), w.TxtAreaTouch);
  fake.keys.keysDown = {48};
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_Tab);
  EXPECT_EQ(w.StTextNomsTouchs->text(), QString(QChar(0x21E5)));
  EXPECT_EQ(w.StTextCodeAsc->text(), "9");
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "'\t'");
  // Tab would normally move the focus on; the text area still having it shows that the viewer used
  // the key up.
  EXPECT_EQ(QApplication::focusWidget(), w.TxtAreaTouch);

  fake.keys.keysDown.clear();
  fake.keys.shiftDown = true;
  // A modifier pressed alone has no character to show, so the displays keep what Tab left there:
  // code 9 and the quoted tab.
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(w.StTextCodeAsc->text(), "9");
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "'\t'");
}

TEST_F(WinKeyTest, MenuShortcutsAreNotTakenByTheTextArea) {
  WinKey &w = WinKey::get();
  // Qt sends this event to the focused widget before it looks for a shortcut; accepting it would
  // turn Ctrl+K into plain typing and the menu would never see it. The text is code 11, as K is
  // the eleventh letter.
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
  // A new event starts out accepted, so it is cleared first; otherwise the check below could not
  // tell whether the text area took it.
  over.ignore();
  QCoreApplication::sendEvent(w.TxtAreaTouch, &over);
  EXPECT_FALSE(over.isAccepted());
}

TEST_F(WinKeyTest, KeyOfTwoCharactersShowsTheInternalErrorThenGoesOn) {
  WinKey &w = WinKey::get();
  fake.keys.keysDown = {0};
  // Called directly, to pass a text of two characters whatever the key state. The message does not
  // stop the display: both characters are shown, and the code is that of the first, 97.
  w.AffichTouch("ab");
  ASSERT_EQ(fake.dialogs.count(FakeDialogs::Kind::Plain), 1);
  EXPECT_EQ(fake.dialogs.texts().value(0),
            "Error ! Please contact the authors.\nAffichTouch\nTouch = 'ab'\nTouch.Length = 4");
  EXPECT_EQ(w.TxtAreaTouch->toPlainText(), "'ab'");
  EXPECT_EQ(w.StTextCodeAsc->text(), "97");
  // A character beyond U+FFFF is one character: no message.
  w.AffichTouch(QString::fromUcs4(U"\U0001F600"));
  EXPECT_EQ(fake.dialogs.count(FakeDialogs::Kind::Plain), 1);
  // U+1F600 takes two UTF-16 units yet raises no second message. Its code is the low 16 bits,
  // 0xF600 or 62976, read as a signed number: 62976 - 65536 = -2560.
  EXPECT_EQ(w.StTextCodeAsc->text(), QString::number(static_cast<qint16>(0xF600)));
}

// The real key state: what the user holds is read at the moment of the key.
TEST_F(WinKeyTest, LiveKeyStateNamesTheKeysHeld) {
  platform::QtKeyState live;
  // Replaces the key state alone; beeps and dialogs still go to the fake, which is why they can be
  // counted below. The live state is declared first so that it outlives this object, which holds
  // its address.
  platform::ScopedOverrides useLive(platform::Overrides{.keys = &live});
  WinKey &w = WinKey::get();
  // keyPress without a release leaves A down for the next step, which keyClick would not.
  QTest::keyPress(w.TxtAreaTouch, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(w.StTextNomsTouchs->text(), "a");
  EXPECT_EQ(w.StTextCodeAsc->text(), "97");
  // "a" still held while "s" goes down.
  QTest::keyPress(w.TxtAreaTouch, Qt::Key_S, Qt::NoModifier);
  EXPECT_EQ(w.StTextNomsTouchs->text(), "##");
  EXPECT_EQ(fake.sounds.beeps.load(), 1);
  // Both keys must be up before Return, or it would be one more key held and show ## again.
  QTest::keyRelease(w.TxtAreaTouch, Qt::Key_A, Qt::NoModifier);
  QTest::keyRelease(w.TxtAreaTouch, Qt::Key_S, Qt::NoModifier);
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_Return);
  EXPECT_EQ(w.StTextNomsTouchs->text(), QString(QChar(0x23CE)));
  QTest::keyClick(w.TxtAreaTouch, Qt::Key_F7);
  EXPECT_EQ(w.StTextNomsTouchs->text(), "F7");
  EXPECT_EQ(w.StTextCodeAsc->text(), "16");
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

TEST_F(WinKeyTest, ClosingWhileMinimisedStoresTheRestoredPlace) {
  App::get().WinKeyC = {400, 300};
  WinKey &w = WinKey::get();
  // Closed from the minimised state, the viewer must store the place it would be restored to, 400
  // and 300, not one reported while minimised.
  w.showMinimized();
  w.close();
  EXPECT_EQ(App::get().WinKeyC[0], 400);
  EXPECT_EQ(App::get().WinKeyC[1], 300);
}

TEST_F(WinKeyTest, EventRegistry) {
  EXPECT_TRUE(WinKey::IsEventImplemented("Opening"));
  EXPECT_TRUE(WinKey::IsEventImplemented("CancelClosing"));
  EXPECT_TRUE(WinKey::IsEventImplemented("Activated"));
  EXPECT_FALSE(WinKey::IsEventImplemented("Resized"));
}

} // namespace

// The viewer shown over a full-screen veil asks again to be kept in front
// once the window system has it; a failure there is logged with its place,
// and the viewer goes on.
TEST_F(WinKeyTest, AFailureKeepingTheViewerInFrontIsLoggedAndTheViewerGoesOn) {
  // The message handler is a plain function pointer, so its lambda can capture nothing and needs a
  // static list. The list outlives the test, hence the clear().
  static QStringList warnings;
  warnings.clear();
  (void)WinMain::getWithoutOpening();
  WinTransp &veil = WinTransp::get();
  veil.setFullScreenState(true);
  veil.show();
  // The slot runs inside the emit, so its exception travels back into the viewer's code. The
  // connection is kept because App outlives the test and would go on throwing in later ones.
  const QMetaObject::Connection failing = QObject::connect(&App::get(), &App::VeilFullScreenShown, &veil,
                                                           [] { throw std::runtime_error("window system gone"); });
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { warnings.append(text); });
  WinKey &w = WinKey::get();
  // The result is kept and checked only after the handler, the connection and the veil have been
  // put back, so that a failure here does not spill into other tests.
  const bool logged = testsupport::waitUntil(
      [] { return warnings.contains(QStringLiteral("WinKey::showEvent: caught exception: window system gone")); });
  qInstallMessageHandler(previous);
  QObject::disconnect(failing);
  veil.hide();
  veil.setFullScreenState(false);
  EXPECT_TRUE(logged) << warnings.join('\n').toStdString();
  EXPECT_TRUE(w.isVisible());
}
