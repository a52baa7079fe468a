/*
 * Checks the About window from opening to closing: its texts and pictures, its refusal to be
 * closed except by its own buttons, its links, its donation buttons and its look in dark mode.
 * Each test takes the window from WinInfos::get(), which already runs its opening, and then either
 * reads the widgets directly or passes showModal a lambda that plays the user in place of the
 * modal loop. What must be known while the window is up is copied into locals inside the lambda,
 * since existing() gives null once the window has closed. The shared state watched throughout is
 * Fncts::DrapMenu and ModalDepth(), which the window holds while open and must give back however
 * it ends. Sounds, keys, dialogs and opened addresses go to the fixture's fake platform, where the
 * tests read them.
 */
#include "about/WinInfos.h"

#include "TestSupport.h"
#include "WinInfosFixture.h"
#include "about/AboutTexts.h"
#include "app/App.h"
#include "app/SharedResources.h"
#include "platform/fakes/FakePlatform.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using platform::fakes::FakePlatform;

namespace {

TEST_F(WinInfosTest, OpeningFillsTheTextsAndHoldsTheUserInterface) {
  WinInfos &w = WinInfos::get();
  EXPECT_FALSE(w.isVisible()); // shown only by ShowModal
  EXPECT_TRUE(w.DrapMovableModal);
  EXPECT_FALSE(Fncts::DrapMenu);
  // Compared with the depth SetUp noted, not with zero, so that only this window's own step is
  // counted.
  EXPECT_EQ(Fncts::ModalDepth(), depth_ + 1);
  EXPECT_EQ(w.windowTitle(), Localisation::Menu_AppleApropos());
  EXPECT_EQ(w.size(), QSize(430, 480));
  // Equal limits mean the user cannot resize the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);

  EXPECT_EQ(w.StaticTextVersion->text(), "v.1.5.3");
  EXPECT_EQ(w.StaticTextNomProg->text(), "Quorvane");
  EXPECT_EQ(w.StTextCopRight->text(), App::LongVersion() + Localisation::Infos_StTextCopRight());
  EXPECT_EQ(w.TexteInfo->toPlainText(), Localisation::Infos_Texte() + QString("\n \n \n") + about::licenceNotice());
  const QString tip = w.StaticTextVersion->toolTip();
  EXPECT_TRUE(tip.startsWith(about::buildLine()));
  EXPECT_TRUE(tip.endsWith(Localisation::Infos_StTextVersion()));
  // Only the first line of the tip is the build line; its two no-break spaces must survive in the
  // tip.
  EXPECT_EQ(nbspCount(tip.section('\n', 0, 0)), 2);
  // The prefix is written with ordinary spaces, so the two no-break spaces come after it.
  EXPECT_TRUE(about::buildLine().startsWith("Quorvane v.1.5.3 built for "));
  EXPECT_TRUE(about::buildLine().contains(" with Brenlow"));

  EXPECT_TRUE(w.BoutonOk->isDefault());
  EXPECT_EQ(w.BoutonOk->text(), Localisation::Btn_Ok());
  EXPECT_EQ(w.BevButtDon->text(), Localisation::Btn_FaireDon());
  EXPECT_EQ(w.BevButtDejDon->text(), Localisation::Btn_DejDon());
  // isHidden() rather than isVisible(): the window is not shown yet, so isVisible() would be false
  // for every child, hidden on purpose or not.
  EXPECT_TRUE(w.BevButtDejDon->isHidden());
  EXPECT_TRUE(w.Web1->isHidden());
  EXPECT_TRUE(w.Email1->isHidden());
  EXPECT_FALSE(w.Web2->isHidden());
  EXPECT_FALSE(w.Email2->isHidden());
  EXPECT_EQ(w.BevButtDon->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w.CanvDevLogo->focusPolicy(), Qt::NoFocus);

  // The flat pictures under the donation captions.
  struct Expect {
    BevelButton *b;
    QSize size;
  };
  for (const Expect &e : {Expect{w.BevButtDon, {106, 18}}, Expect{w.BevButtDejDon, {164, 18}}}) {
    const QImage &pic = e.b->iconPicture();
    ASSERT_EQ(pic.size(), e.size);
    EXPECT_EQ(e.b->iconDx(), -1);
    EXPECT_EQ(e.b->iconDy(), 0);
    // ASSERT leaves the test at the first wrong pixel; EXPECT could report up to 106 x 18 = 1908
    // failures for the first picture alone.
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x)
        ASSERT_EQ(pic.pixelColor(x, y), QColor(0xFF, 0xE8, 0xB8));
  }

  // The blocking-label pair.
  ASSERT_NE(w.LabBlockUI(1), nullptr);
  // Only indexes 0 and 1 name a label here; 2, just past the pair, gives null.
  EXPECT_EQ(w.LabBlockUI(2), nullptr);
  EXPECT_EQ(w.LabBlockUI(1)->objectName(), "LabBlockUI1");
  EXPECT_TRUE(w.LabBlockUI(0)->isHidden() && w.LabBlockUI(1)->isHidden());
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
}

// close() and reject() each ask the window to go and are refused with a beep, while Escape is
// swallowed in silence. Only then is Ok pressed, to prove that the refusals left it working.
TEST_F(WinInfosTest, CloseRequestsAndEscapeAreRefusedOkCloses) {
  WinInfos &w = WinInfos::get();
  bool stillOpen = false, menuHeld = false;
  int beepsAtEscape = -1;
  showModal(w, [&](WinInfos &shown) {
    shown.close(); // the system's close command
    shown.reject();
    QTest::keyClick(&shown, Qt::Key_Escape);
    // Read before Ok is clicked, so that the count covers the refused requests alone.
    beepsAtEscape = fake.sounds.beeps.load();
    stillOpen = WinInfos::existing() == &shown && shown.isVisible();
    menuHeld = !Fncts::DrapMenu;
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(menuHeld);
  EXPECT_EQ(beepsAtEscape, 2); // one per refused request, none for Escape
  EXPECT_EQ(WinInfos::existing(), nullptr);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(Fncts::ModalDepth(), depth_);
  EXPECT_TRUE(fake.opener.urls.isEmpty());
  EXPECT_FALSE(App::get().DejaDonne);
}

// The beep is part of refusing a close, so a beep that throws must neither let the window close
// nor give the menus back early.
TEST_F(WinInfosTest, ACloseStepThatFailsLeavesTheWindowAsItWas) {
  WinInfos &w = WinInfos::get();
  bool stillOpen = false, menuHeld = false;
  showModal(w, [&](WinInfos &shown) {
    fake.sounds.beepThrows = true; // the refusal's beep fails
    shown.close();
    // Put right before Ok is clicked, so that the failure touches the refusal only.
    fake.sounds.beepThrows = false;
    stillOpen = WinInfos::existing() == &shown && shown.isVisible();
    menuHeld = !Fncts::DrapMenu;
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(menuHeld);
  EXPECT_EQ(WinInfos::existing(), nullptr) << "Ok still closes it";
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(Fncts::ModalDepth(), depth_);
}

// The key goes to the window, not to the button: it reaches Ok because Ok is the default button.
TEST_F(WinInfosTest, ReturnPressesOk) {
  WinInfos &w = WinInfos::get();
  showModal(w, [](WinInfos &shown) { QTest::keyClick(&shown, Qt::Key_Return); });
  EXPECT_EQ(WinInfos::existing(), nullptr);
  EXPECT_TRUE(Fncts::DrapMenu);
}

// The real modal loop: it returns once Ok is pressed, and a loop that
// ends without the buttons still gives the user interface back.
TEST_F(WinInfosTest, ModalLoopReturnsAndAlwaysGivesTheInterfaceBack) {
  WinInfos &w = WinInfos::get();
  // Armed before ShowModal(), which blocks; it fires from inside the modal loop. With the window
  // as its context, the timer is dropped if the window goes first.
  QTimer::singleShot(50, &w, [] {
    if (WinInfos *shown = WinInfos::existing())
      QTest::mouseClick(shown->BoutonOk, Qt::LeftButton);
  });
  // Keeps the run from hanging: if the loop is still going after 5 seconds, the window is closed
  // through FermeFentr. The timer is its own context and lives on the stack, so its callback
  // cannot outlive the test.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, &safety, [] {
    if (WinInfos *shown = WinInfos::existing())
      shown->FermeFentr();
  });
  safety.start(5000);
  // Called directly and not through showModal, so no runner takes the place of the loop.
  w.ShowModal();
  EXPECT_EQ(WinInfos::existing(), nullptr);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(Fncts::ModalDepth(), depth_);

  // A runner that never closes the window: ShowModal closes it itself.
  WinInfos &again = WinInfos::get();
  showModal(again, [](WinInfos &) {});
  EXPECT_EQ(WinInfos::existing(), nullptr);
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_EQ(Fncts::ModalDepth(), depth_);
}

TEST_F(WinInfosTest, DonationButtonSetsTheFlagOpensThePageAndCloses) {
  WinInfos &w = WinInfos::get();
  showModal(w, [](WinInfos &shown) { QTest::mouseClick(shown.BevButtDon, Qt::LeftButton); });
  EXPECT_TRUE(App::get().DejaDonne);
  ASSERT_EQ(fake.opener.urls.size(), 1);
  EXPECT_EQ(fake.opener.urls[0].toString(), App::DonationPageUrl());
  EXPECT_TRUE(App::DonationPageUrl().endsWith("/site/PayPage.html?Quorvane"));
  EXPECT_TRUE(App::DonationPageUrl().startsWith("https://"));
  EXPECT_EQ(WinInfos::existing(), nullptr);
  EXPECT_TRUE(Fncts::DrapMenu);
}

// The flag is set whether or not the page opens; only the closing depends on openUrl's answer.
TEST_F(WinInfosTest, DonationPageThatCannotOpenLeavesTheWindowOpen) {
  // Notes the address, then reports failure; the other members are there only because the
  // interface requires them.
  struct FailingOpener final : platform::Opener {
    QList<QUrl> urls;
    bool openUrl(const QUrl &url) override {
      urls.append(url);
      return false;
    }
    bool openPath(const QString &) override { return false; }
    bool reveal(const QString &) override { return false; }
    std::shared_ptr<platform::RunningProgram> start(const QString &, const QStringList &) override { return {}; }
    platform::RunResult run(const QString &, const QStringList &, int) override { return {}; }
  } failing;
  // Declared after `failing`, so destroyed before it: the override never outlasts the object it
  // points to.
  platform::ScopedOverrides guard(platform::Overrides{.opener = &failing});
  WinInfos &w = WinInfos::get();
  bool open = false;
  showModal(w, [&](WinInfos &shown) {
    QTest::mouseClick(shown.BevButtDon, Qt::LeftButton);
    open = WinInfos::existing() == &shown;
    // Needed here, as the failed opening has left the window up.
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(App::get().DejaDonne);
  EXPECT_EQ(failing.urls.size(), 1);
  EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(WinInfosTest, DonationReminderAndAlreadyDonated) {
  WinInfos &w = WinInfos::get();
  w.PrepRappelDon();
  const QString caption = Localisation::Btn_FaireDon();
  // Fixes the positions used below: the caption takes 0 to 12, the two line breaks 13 and 14, and
  // the text starts at 15.
  ASSERT_EQ(caption.size(), 13);
  QString expected = caption + "\n\n" + Localisation::Infos_Text_Don();
  // The document gives its line breaks back as '\n', so any '\r' in the localised text is turned
  // into one before comparing.
  expected.replace('\r', '\n');
  EXPECT_EQ(w.TexteInfo->toPlainText(), expected);
  // charFormat() describes the character before the cursor, so the cursor is moved to pos + 1 to
  // read the one at pos.
  auto formatAt = [&](int pos) {
    QTextCursor c(w.TexteInfo->document());
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
  };
  // The first and last characters of the caption, to show that the format covers it from end to
  // end.
  for (int i : {0, 12}) {
    EXPECT_EQ(formatAt(i).fontWeight(), QFont::Bold) << i;
    EXPECT_TRUE(formatAt(i).fontUnderline()) << i;
    EXPECT_DOUBLE_EQ(formatAt(i).fontPointSize(), 13.0) << i;
  }
  // 13 + 2 = 15, the first character past the caption and its blank line, where the bold and the
  // underline must have stopped.
  const int after = static_cast<int>(caption.size()) + 2;
  EXPECT_NE(formatAt(after).fontWeight(), QFont::Bold);
  EXPECT_FALSE(formatAt(after).fontUnderline());
  EXPECT_FALSE(w.TexteInfo->textCursor().hasSelection());
  EXPECT_FALSE(w.BevButtDejDon->isHidden());

  bool bothShown = false;
  showModal(w, [&](WinInfos &shown) {
    bothShown = shown.BevButtDon->isVisible() && shown.BevButtDejDon->isVisible();
    // Saying one has already donated sets the same flag as donating, but opens no page.
    QTest::mouseClick(shown.BevButtDejDon, Qt::LeftButton);
  });
  EXPECT_TRUE(bothShown);
  EXPECT_TRUE(App::get().DejaDonne);
  EXPECT_TRUE(fake.opener.urls.isEmpty());
  EXPECT_EQ(WinInfos::existing(), nullptr);
  // The next window is the plain one again.
  WinInfos &next = WinInfos::get();
  EXPECT_TRUE(next.BevButtDejDon->isHidden());
  EXPECT_TRUE(next.TexteInfo->toPlainText().startsWith(Localisation::Infos_Texte()));
}

TEST_F(WinInfosTest, EmailLinkKeepsTheAtSignAndEncodesTheSubject) {
  EXPECT_EQ(about::emailLink("me@host.fr", "About Quorvane v.1.5.3"),
            "mailto:me@host.fr?Subject=About%20Quorvane%20v.1.5.3");
  // The space becomes %20 and the no-break space its two UTF-8 bytes, %C2%A0. '&', '=' and '?' are
  // encoded too, or a mail program could read them as the start of another field and cut the
  // subject short.
  EXPECT_EQ(about::emailLink("a b@host.fr", QString("x") + QChar(0x00A0) + "y&z=1?"),
            "mailto:a%20b@host.fr?Subject=x%C2%A0y%26z%3D1%3F");

  WinInfos &w = WinInfos::get();
  showModal(w, [](WinInfos &shown) {
    QTest::mouseClick(shown.Email2, Qt::LeftButton);
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  ASSERT_EQ(fake.opener.urls.size(), 1);
  // Fully encoded, because toString() by default decodes some escapes, such as %20, for display.
  const QString sent = fake.opener.urls[0].toString(QUrl::FullyEncoded);
  EXPECT_EQ(sent, about::emailLink(about::contactEmail(), "About " + about::buildLine()));
  EXPECT_TRUE(
      sent.startsWith("mailto:" + about::contactEmail() + "?Subject=About%20Quorvane%20v.1.5.3%20built%20for%20"));
  // One %C2%A0 for each no-break space of the build line.
  EXPECT_EQ(sent.count("%C2%A0"), 2);
  EXPECT_FALSE(sent.contains(' '));
}

TEST_F(WinInfosTest, LinksOpenOnlyOnAReleaseInside) {
  WinInfos &w = WinInfos::get();
  // Both start at a shape the test never expects, so a value left unset cannot pass.
  Qt::CursorShape afterOutside = Qt::BitmapCursor, hover = Qt::BitmapCursor;
  showModal(w, [&](WinInfos &shown) {
    // Press inside, release outside: nothing, and the arrow afterwards.
    shown.Link_MouseEnter(shown.Web2);
    hover = shown.Web2->cursor().shape();
    QTest::mousePress(shown.Web2, Qt::LeftButton, {}, QPoint(5, 5));
    // One pixel past the right edge, hence outside.
    QTest::mouseRelease(shown.Web2, Qt::LeftButton, {}, QPoint(shown.Web2->width() + 1, 5));
    afterOutside = shown.Web2->cursor().shape();
    // On the edge counts as inside.
    QTest::mousePress(shown.Web2, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(shown.Web2, Qt::LeftButton, {}, QPoint(shown.Web2->width(), shown.Web2->height()));
    QTest::mouseClick(shown.CanvDevLogo, Qt::LeftButton);
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  EXPECT_EQ(hover, Qt::PointingHandCursor);
  EXPECT_EQ(afterOutside, Qt::ArrowCursor);
  // Three presses but two addresses: the one released outside opened nothing.
  ASSERT_EQ(fake.opener.urls.size(), 2);
  EXPECT_EQ(fake.opener.urls[0].toString(), about::makerSite());
  EXPECT_EQ(fake.opener.urls[1].toString(), about::toolSite());

  // The bounds are closed at both ends: in a 10 by 12 area, (10, 12) is still inside, while y = 13
  // is not.
  EXPECT_TRUE(about::inside(0, 0, 10, 12));
  EXPECT_TRUE(about::inside(10, 12, 10, 12));
  EXPECT_FALSE(about::inside(-1, 5, 10, 12));
  EXPECT_FALSE(about::inside(5, 13, 10, 12));
}

// Entering leaves a disabled link's cursor alone, but leaving it sets the arrow even so.
TEST_F(WinInfosTest, DisabledLinkKeepsItsCursorOnEnter) {
  WinInfos &w = WinInfos::get();
  w.Email2->setCursor(Qt::IBeamCursor);
  w.Email2->setEnabled(false);
  w.Link_MouseEnter(w.Email2);
  EXPECT_EQ(w.Email2->cursor().shape(), Qt::IBeamCursor);
  w.Link_MouseExit(w.Email2);
  EXPECT_EQ(w.Email2->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WinInfosTest, AltClickOnTheVersionCopiesTheBuildLine) {
  WinInfos &w = WinInfos::get();
  // A known text, so that a copy made too early shows as a change.
  QGuiApplication::clipboard()->setText("before");
  showModal(w, [&](WinInfos &shown) {
    QTest::mouseClick(shown.StaticTextVersion, Qt::LeftButton); // no Alt: nothing
    // Alt is set both in the fake key state and in the mouse events, so the two agree whichever is
    // read.
    fake.keys.altDown = true;
    QTest::mousePress(shown.StaticTextVersion, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
    QTest::mouseRelease(shown.StaticTextVersion, Qt::LeftButton, Qt::AltModifier, QPoint(-1, 5)); // outside
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    QTest::mouseClick(shown.StaticTextVersion, Qt::LeftButton, Qt::AltModifier);
    fake.keys.altDown = false;
    QTest::mouseClick(shown.BoutonOk, Qt::LeftButton);
  });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), about::buildLine());
  EXPECT_EQ(nbspCount(QGuiApplication::clipboard()->text()), 2);
  // One sound for three tries: only the copy that succeeded plays it.
  EXPECT_EQ(fake.sounds.played, QList<QString>{"Bip.wav"});
}

TEST_F(WinInfosTest, LogoFollowsTheColourMode) {
  WinInfos &w = WinInfos::get();
  ASSERT_FALSE(Brenlow_Logo_Lm().isNull());
  ASSERT_FALSE(Brenlow_Logo_Dm().isNull());
  auto wordColour = [&] {
    // The darkest (light mode) or lightest (dark mode) pixel of the word.
    const QImage img = w.CanvDevLogo->grab().toImage();
    // Each starts at the opposite end of the scale, so that the first pixel counted replaces both.
    int minL = 255, maxL = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 30; x < 80 && x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        // Skips the see-through pixels, whose colour says little about the word as drawn.
        if (c.alpha() < 200)
          continue;
        minL = std::min(minL, c.lightness());
        maxL = std::max(maxL, c.lightness());
      }
    return std::pair{minL, maxL};
  };
  // The mode is switched under one open window, so the logo must pick its picture as it is drawn,
  // not at opening.
  fake.screens.dark = false;
  const auto light = wordColour();
  fake.screens.dark = true;
  const auto dark = wordColour();
  EXPECT_LT(light.first, 80);
  EXPECT_GT(dark.second, 200);
}

TEST_F(WinInfosTest, HelpTagsFollowThePreferenceAtTheNextOpening) {
  {
    WinInfos &w = WinInfos::get();
    EXPECT_FALSE(w.StaticTextVersion->toolTip().isEmpty());
    showModal(w, [](WinInfos &shown) { shown.FermeFentr(); });
  }
  // The preference is read as a window opens, so each change is followed by a new get(), after the
  // window before it has closed.
  Fncts::AffHelpTag = false;
  WinInfos &w = WinInfos::get();
  EXPECT_TRUE(w.StaticTextVersion->toolTip().isEmpty());
  showModal(w, [](WinInfos &shown) { shown.FermeFentr(); });
  Fncts::AffHelpTag = true;
  WinInfos &third = WinInfos::get();
  EXPECT_TRUE(third.StaticTextVersion->toolTip().startsWith(about::buildLine()));
}

TEST_F(WinInfosTest, DarkModeKeepsTheTextsReadable) {
  // The palette belongs to the whole application, so it is kept here and put back at the end, or
  // the tests that follow would run in dark colours.
  QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  // Set, along with the fake's dark mode, before get(), so that the window is made under both.
  QApplication::setPalette(dark);
  fake.screens.dark = true;
  WinInfos &w = WinInfos::get();
  EXPECT_GT(w.StaticTextNomProg->palette().color(QPalette::WindowText).lightness(), 128);
  EXPECT_GT(w.StaticTextVersion->palette().color(QPalette::WindowText).lightness(), 128);
  EXPECT_GT(w.Web2->palette().color(QPalette::WindowText).lightness(), 128);
  // The information text keeps its white page and black text.
  EXPECT_EQ(w.TexteInfo->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(w.TexteInfo->palette().color(QPalette::Text), QColor(0, 0, 0));
  // Closed before the palette is restored, so the window does not see it change back.
  w.FermeFentr();
  QApplication::setPalette(saved);
}

TEST_F(WinInfosTest, EventRegistry) {
  EXPECT_TRUE(WinInfos::IsEventImplemented("Opening"));
  EXPECT_TRUE(WinInfos::IsEventImplemented("CancelClosing"));
  EXPECT_TRUE(WinInfos::IsEventImplemented("Activated"));
  // A name the registry does not hold must answer false, so that it does not simply accept
  // whatever it is asked.
  EXPECT_FALSE(WinInfos::IsEventImplemented("KeyDown"));
}

} // namespace
