#include "gallery/generator/GalleryText.h"

#include "text/Localisation.h"

#include <QUrl>
#include <cstring>

namespace gen {

QString EpurSaufCarAutoris(const QString &text, bool fold) {
  auto allowed = [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
           (u < 128 && std::strchr("-_.~!'();@&=+$,[]*", char(u)) && u != 0);
  };
  QString t = text;
  if (fold) {
    QString folded;
    folded.reserve(t.size());
    for (const QChar c : t) {
      switch (c.unicode()) {
      case u' ':
        folded += u'_';
        continue;
      case 0x0153: // œ
        folded += QStringLiteral("oe");
        continue;
      case 0x00E6: // æ
        folded += QStringLiteral("ae");
        continue;
      case 0x00DF: // ß
        folded += QStringLiteral("ss");
        continue;
      case 0x0152: // Œ
        folded += QStringLiteral("OE");
        continue;
      case 0x00C6: // Æ
        folded += QStringLiteral("AE");
        continue;
      default:
        break;
      }
      // An accented Latin letter: its base letter.
      const QString d = QString(c).normalized(QString::NormalizationForm_D);
      if (d.size() > 1 && d[0].unicode() < 128 && d[0].isLetter())
        folded += d[0];
      else
        folded += c;
    }
    t = folded;
  }
  QString out;
  out.reserve(t.size());
  for (const QChar c : t)
    if (allowed(c))
      out += c;
  return out;
}

bool OnlyDots(const QString &text) {
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c != u'.')
      return false;
  return true;
}

QString PurgeFolderName(const QString &text) {
  const QString p = EpurSaufCarAutoris(text, true).left(50);
  return OnlyDots(p) ? QString() : p;
}

QString GalleryFolderName(const QString &fieldText, const QString &titleText) {
  QString n = PurgeFolderName(fieldText);
  if (n.isEmpty())
    n = PurgeFolderName(titleText);
  if (n.isEmpty())
    n = PurgeFolderName(QStringLiteral("My Gallery"));
  return n;
}

QString HtmlEscape(const QString &text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
    case u'&':
      out += QStringLiteral("&amp;");
      break;
    case u'<':
      out += QStringLiteral("&lt;");
      break;
    case u'>':
      out += QStringLiteral("&gt;");
      break;
    case u'"':
      out += QStringLiteral("&quot;");
      break;
    case u'\'':
      out += QStringLiteral("&#39;");
      break;
    default:
      out += c;
    }
  }
  return out;
}

QString LinkName(const QString &name) { return HtmlEscape(QString::fromLatin1(QUrl::toPercentEncoding(name))); }

QString FillMarkers(const QString &part, const QHash<QString, QString> &values) {
  const QLatin1StringView open("{Vlmr-Kit:");
  QString out;
  out.reserve(part.size() + 256);
  qsizetype pos = 0;
  while (true) {
    const qsizetype at = part.indexOf(open, pos, Qt::CaseInsensitive);
    if (at < 0)
      break;
    const qsizetype close = part.indexOf(u'}', at + open.size());
    if (close < 0)
      break;
    const QString name = part.mid(at + open.size(), close - at - open.size()).toLower();
    const auto it = values.constFind(name);
    out += QStringView(part).mid(pos, at - pos);
    if (it != values.constEnd()) {
      out += *it;
      pos = close + 1;
    } else {
      out += QStringView(part).mid(at, open.size());
      pos = at + open.size();
    }
  }
  out += QStringView(part).mid(pos);
  return out;
}

QString JoinFailures(const QStringList &failures, bool cut) {
  if (failures.isEmpty())
    return {};
  QString t = failures.join(QStringLiteral(", "));
  if (cut && t.size() > 500)
    t = t.left(500) + u' ' + Localisation::Txt_Attente();
  return t;
}

} // namespace gen
