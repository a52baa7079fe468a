#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <utility>

// The first of a window's CreateControls steps (ControlPlacement.h has the
// second): each control is made named, its Qt object name the member's name,
// by which help tags and tests find it. A window's MakeControls makes every
// control through these and then adds what is its own (a font, a colour, a
// validator):
//
//   PushButtCrop = NamedButton<CaptGlyphButton>(c, "PushButtCrop", "✄");
//   TimerKeyDown = NamedTimer(this, "TimerKeyDown", 200, true);
//   SliderTransp = MakeNamed<QSlider>("SliderTransp", Qt::Horizontal, c);

// Any control (or timer, or connection) made with its constructor's
// arguments, then named.
template <class Control, class... Args> Control *MakeNamed(const char *name, Args &&...args) {
  auto *control = new Control(std::forward<Args>(args)...);
  control->setObjectName(QLatin1String(name));
  return control;
}

// A push button, or a button of a class made like it (caption, parent):
// never the default button of its window, with its help tag.
template <class Button = QPushButton>
Button *NamedButton(QWidget *parent, const char *name, const QString &caption, const QString &tip = QString()) {
  auto *button = MakeNamed<Button>(name, caption, parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setToolTip(tip);
  return button;
}

// A check box, ticked or not.
inline QCheckBox *NamedCheckBox(QWidget *parent, const char *name, const QString &caption, bool ticked) {
  auto *box = MakeNamed<QCheckBox>(name, caption, parent);
  box->setChecked(ticked);
  return box;
}

// A one-line text field holding `text`.
inline QLineEdit *NamedField(QWidget *parent, const char *name, const QString &text = QString()) {
  return MakeNamed<QLineEdit>(name, text, parent);
}

// A label of plain text (never read as rich text), centred vertically and
// aligned across as `align` says.
inline QLabel *NamedLabel(QWidget *parent, const char *name, const QString &text, Qt::Alignment align) {
  auto *label = MakeNamed<QLabel>(name, text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

// A timer of the window, not started.
inline QTimer *NamedTimer(QObject *owner, const char *name, int intervalMs, bool singleShot) {
  auto *timer = MakeNamed<QTimer>(name, owner);
  timer->setInterval(intervalMs);
  timer->setSingleShot(singleShot);
  return timer;
}
