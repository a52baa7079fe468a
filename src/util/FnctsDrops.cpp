// How the program answers drags and drops.
#include "util/Fncts.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QWidget>

namespace Fncts {

void AcceptDropAsCopy(QDropEvent *event) {
  if (!event)
    return;
  if (!(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

bool DragFromItself(const QDropEvent *event, const QObject *target) {
  const auto *source = qobject_cast<const QWidget *>(event ? event->source() : nullptr);
  const auto *widget = qobject_cast<const QWidget *>(target);
  if (!source || !widget)
    return false;
  return source == widget || widget->isAncestorOf(source) || source->isAncestorOf(widget);
}

namespace {

// Qt's text fields take every drop of text with the action the source
// proposes, a file manager's files among them (it offers their paths as
// text too). The field answers first; a move it took from elsewhere is
// then answered as a copy. (The program's own drop targets answer through
// AcceptDropAsCopy themselves.)
class DropAnswers final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
      return false;
    auto *field = qobject_cast<QLineEdit *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!field || DragFromItself(drop, field))
      return false;
    const bool handled = static_cast<QObject *>(field)->event(event);
    if (drop->isAccepted() && drop->dropAction() != Qt::CopyAction)
      AcceptDropAsCopy(drop);
    return handled || drop->isAccepted();
  }
};

} // namespace

void InstallDropAnswers(QObject *owner) {
  if (!qApp || !owner)
    return;
  qApp->installEventFilter(new DropAnswers(owner));
}

} // namespace Fncts
