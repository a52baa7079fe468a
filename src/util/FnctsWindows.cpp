// Window routines: blocking labels, help tags, control nudges, focus,
// translucency.
#include "util/Fncts.h"

#include "platform/Services.h"
#include "util/XConnection.h"
#include "util/plain/CloseRules.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace Fncts {
namespace {

enum class Kind { TextField, TextArea, Label, Slider, ProgressBar, UpDownArrows, SegmentedButton, Other };

// The property lets a widget of any class be marked. The class name is compared exactly, so a
// subclass does not match by its name, unlike with qobject_cast.
bool markedAs(const QWidget *w, const char *kind) {
  const QVariant v = w->property(KindProperty);
  if (v.isValid() && v.toString() == QLatin1String(kind))
    return true;
  return QLatin1String(w->metaObject()->className()) == QLatin1String(kind);
}

// The first match wins, so a QLabel marked "SegmentedButton" is still a Label.
Kind kindOf(const QWidget *w) {
  if (qobject_cast<const QLineEdit *>(w))
    return Kind::TextField;
  if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
    return Kind::TextArea;
  if (qobject_cast<const QLabel *>(w))
    return Kind::Label;
  if (qobject_cast<const QSlider *>(w))
    return Kind::Slider;
  if (qobject_cast<const QProgressBar *>(w))
    return Kind::ProgressBar;
  if (markedAs(w, "UpDownArrows") || qobject_cast<const QAbstractSpinBox *>(w))
    return Kind::UpDownArrows;
  if (markedAs(w, "SegmentedButton"))
    return Kind::SegmentedButton;
  return Kind::Other;
}

// Qt gives its internal child widgets names starting with "qt_"; these and separate windows are
// left alone.
bool isOwnControl(const QWidget *w) {
  return !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// The window's named controls, in the window's order.
QList<QWidget *> namedControls(QWidget *window) {
  QList<QWidget *> out;
  for (QWidget *w : window->findChildren<QWidget *>())
    if (isOwnControl(w) && !w->objectName().isEmpty())
      out << w;
  return out;
}

void helpTagError(const QString &tail) {
  InternalError(QStringLiteral("Error ! Please contact the authors, AffMasqHelpTag :\n") + tail);
}

} // namespace

// Mode 0 prepares the labels, mode 1 remembers the window (null forgets it), and mode 2 shows the
// remembered window again when another one asks. The memory is one static shared by all callers.
// The result is true when no window is remembered, which includes one since destroyed, because
// QPointer clears itself.
bool CmLabBlockUI(int16_t mode, QWidget *window, QLabel *label0, QLabel *label1) {
  static QPointer<QWidget> MemFenetr;
  static qint64 TpDerTicks = 0;
  const qint64 now = platform::ticks().now();
  switch (mode) {
  case 0: {
    // A failed check is only reported; whichever labels exist are still prepared below.
    const bool belongs = label0 && window && (label0->parentWidget() == window || label0->window() == window);
    if (!belongs)
      InternalError(
          QStringLiteral("Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil"));
    if (label1) {
      if (label0) {
        label1->setObjectName(label0->objectName() + QLatin1Char('1'));
        label1->setGeometry(label0->geometry());
      }
      label1->setText(QStringLiteral(" "));
    }
    if (label0)
      label0->setText(QStringLiteral(" "));
    break;
  }
  case 1:
    MemFenetr = window;
    break;
  case 2:
    if (MemFenetr && MemFenetr != window) {
      // The time is updated by every call in any mode, so the beep needs more than 12 ticks of
      // quiet: calls arriving every 5 ticks show the window again without a sound.
      if (now - TpDerTicks > 12)
        BeepNbT(1);
      MemFenetr->show();
    }
    break;
  default:
    InternalError(
        QStringLiteral("Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = %1").arg(mode));
    break;
  }
  TpDerTicks = now;
  return MemFenetr.isNull();
}

// The label starts hidden and belongs to the parent. A negative index sets no "qvIndex", so
// HelpTagKey then uses the bare name.
QLabel *NewLabBlockUI(QWidget *parent, qint64 index) {
  auto *l = new QLabel(QStringLiteral("UI"), parent);
  l->setObjectName(QStringLiteral("LabBlockUI"));
  if (index >= 0)
    l->setProperty("qvIndex", index);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignCenter);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
  p.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
  l->setPalette(p);
  l->setGeometry(0, 0, 16, 16);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->hide();
  return l;
}

void LabBlockUIOpening(QWidget *window, const QList<QLabel *> &labels, QLabel *label,
                       const std::function<QLabel *()> &addSecond, const QString &eol) {
  // With fewer than two labels the second is made and both are prepared through mode 0. Exactly
  // two means this was already done, and nothing happens.
  if (labels.size() < 2) {
    CmLabBlockUI(0, window, label, addSecond());
    return;
  }
  if (labels.size() > 2)
    InternalError(QStringLiteral("Error !") + eol + QStringLiteral("Please contact the authors.") + eol +
                  QStringLiteral("LabBlockUI, LabBlockUI(2) is not Nil"));
}

// A control named "Play" with index 3 gives "Play3"; without the property, or with a negative
// index, the key is "Play".
QString HelpTagKey(const QWidget *control) {
  QString key = control->objectName();
  bool ok = false;
  const int index = control->property("qvIndex").toInt(&ok);
  if (ok && index >= 0)
    key += QString::number(index);
  return key;
}

// The store holds all tags, then all keys in the same order: three controls give six strings, and
// the tag at 1 belongs to the key at 4. An empty store is filled from the window, an empty key
// refreshes every control, and a given key replaces one tag. The caller must keep the returned
// list, since with AffHelpTag off the controls' own tags are blanked.
QStringList CmAffMasqHelpTag(QWidget *window, const QStringList &store, const QString &key, const QString &tag) {
  if (!window)
    return store;
  const QList<QWidget *> controls = namedControls(window);
  if (store.isEmpty()) {
    QStringList tags, keys;
    for (QWidget *c : controls) {
      // The tag must be read before it is cleared below, or the store would lose it.
      tags << c->toolTip();
      keys << HelpTagKey(c);
      if (!AffHelpTag)
        c->setToolTip(QString());
    }
    return tags + keys;
  }
  const qsizetype n = store.size() / 2;
  const QStringList keys = store.mid(n, n);
  QStringList out = store;
  if (key.isEmpty()) {
    for (QWidget *c : controls) {
      if (!AffHelpTag) {
        c->setToolTip(QString());
        continue;
      }
      // Matching goes by key, not position, so controls added or reordered since the store was
      // filled do not shift the tags. A control with an unknown key keeps the tag it has.
      const qsizetype at = keys.indexOf(HelpTagKey(c));
      if (at >= 0)
        c->setToolTip(store.at(at));
    }
    return out;
  }
  const qsizetype at = keys.indexOf(key);
  if (at < 0) {
    helpTagError(key + QStringLiteral("\niNbre = -1"));
    return out;
  }
  // The store is updated even while tags are hidden, so the new text appears at the next refresh
  // with AffHelpTag on.
  out[at] = tag;
  for (QWidget *c : controls) {
    if (HelpTagKey(c) != key)
      continue;
    if (AffHelpTag)
      c->setToolTip(tag);
    else if (!c->toolTip().isEmpty())
      helpTagError(key + QStringLiteral("' helptag should be empty '' :\n'") + c->toolTip() + QLatin1Char('\''));
    // Only the first control with this key is changed, just as indexOf found the first entry in
    // the store.
    break;
  }
  return out;
}

// The moves are relative to the current place, so they add up: a slider at y 10 goes to 12, and to
// 14 on a second call.
void DecPosCtrl(QWidget *window) {
  if (!window)
    return;
  for (QWidget *w : window->findChildren<QWidget *>()) {
    if (!isOwnControl(w))
      continue;
    const QRect g = w->geometry();
    switch (kindOf(w)) {
    case Kind::Slider:
      w->move(g.x(), g.y() + 2);
      break;
    case Kind::ProgressBar:
      w->move(g.x(), g.y() + 3);
      break;
    case Kind::SegmentedButton:
      // A width of 28 is narrowed to 26 and shifted right by 2, which keeps the right edge in
      // place. Other widths stay, and the height becomes 20 either way.
      if (g.width() == 28)
        w->setGeometry(g.x() + 2, g.y() + 1, 26, 20);
      else
        w->setGeometry(g.x(), g.y() + 1, g.width(), 20);
      break;
    default:
      break;
    }
  }
}

void WrkArrSegButBugF(QWidget *window) {
  if (!window)
    return;
  QWidget *focused = window->focusWidget();
  bool segmented = false;
  // The focus may sit on a child inside the segmented button, so every ancestor below the window
  // is checked too.
  for (QWidget *w = focused; w && w != window; w = w->parentWidget())
    segmented = segmented || kindOf(w) == Kind::SegmentedButton;
  if (!focused || segmented)
    window->setFocus(Qt::OtherFocusReason);
  else
    focused->setFocus(Qt::OtherFocusReason);
}

void WAcrashWinClose(QWidget *) {}

bool ShiftClose() {
  const platform::KeyState &k = platform::keys();
  rules::HeldKeys held{.shift = k.shift(), .control = k.control(), .alt = k.alt(), .super = k.super()};
  // Any key but a modifier (key numbers 54 to 63: Command, Shift, Caps
  // Lock, Option, Control and Fn, left and right).
  for (int number = 0; number < 128 && !held.other; ++number)
    held.other = (number < platform::keynum::RightCommand || number > 63) && k.keyDown(number);
#ifdef QV_HAS_X11_CONNECTION
  // The X server is asked only when the key scan found nothing, which saves opening a connection.
  if (!held.other)
    if (const x11::Connection x = x11::Connection::open(); x.ok())
      held.other = x.otherKeyHeld();
#endif
  return rules::closeIsShiftClose(held);
}

} // namespace Fncts

namespace WindowExtensions {

void Opacity_f(QWidget *window, float value) {
  if (!window)
    return;
  // The layered-window alpha is a whole byte: value x 255, integer part.
  const float v = value >= 0.0f ? std::min(value, 1.0f) : 0.0f; // NaN gives 0
  // The fraction is cut, not rounded: 0.5 gives 127.5, then 127, and the window gets 127/255,
  // about 0.498.
  const int alpha = static_cast<int>(v * 255.0f);
  window->setWindowOpacity(alpha / 255.0);
}

} // namespace WindowExtensions
