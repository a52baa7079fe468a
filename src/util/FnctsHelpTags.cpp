// Help tags as they are shown: line ends and a readable width.
#include "util/Fncts.h"

#include "util/Guarded.h"

#include <QApplication>
#include <QHelpEvent>
#include <QObject>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace Fncts {

QString HelpTagShown(const QString &tag, int width) {
  const QString text = WithLf(tag);
  if (width < 1)
    return text;
  QStringList out;
  for (QString line : text.split(QLatin1Char('\n'))) {
    while (line.size() > width) {
      const qsizetype blank = line.lastIndexOf(QLatin1Char(' '), width);
      if (blank > 0) {
        out << line.left(blank);
        line = line.mid(blank + 1);
      } else {
        // One word longer than the width (a path): cut it, never between
        // the two halves of a surrogate pair.
        qsizetype cut = width;
        if (line.at(cut - 1).isHighSurrogate())
          --cut;
        out << line.left(cut);
        line = line.mid(cut);
      }
    }
    out << line;
  }
  return out.join(QLatin1Char('\n'));
}

namespace {

// Sees the tool-tip request of every widget before the widget does and
// shows the widget's help tag in its shown form. A widget without a tag of
// its own (an item view showing its items' tags, a menu) is left to itself.
class HelpTagDisplay final : public QObject {
public:
  explicit HelpTagDisplay(QObject *owner) : QObject(owner) { setObjectName(QStringLiteral("qt_HelpTagDisplay")); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
      return false;
    return GuardedValue("HelpTagDisplay", false, [&] {
      auto *w = static_cast<QWidget *>(watched);
      const QString tag = w->toolTip();
      if (tag.isEmpty() || Qt::mightBeRichText(tag))
        return false;
      const auto *help = static_cast<QHelpEvent *>(event);
      QToolTip::showText(help->globalPos(), HelpTagShown(tag), w, QRect(), w->toolTipDuration());
      return true;
    });
  }
};

} // namespace

void InstallHelpTagDisplay(QObject *owner) {
  if (!qApp || !owner)
    return;
  qApp->installEventFilter(new HelpTagDisplay(owner));
}

} // namespace Fncts
