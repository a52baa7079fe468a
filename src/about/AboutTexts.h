#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The About window's texts and addresses, free of any window.
namespace about {

// When the program was built: the date (yyyy-MM-dd), a no-break space,
// hours and minutes, a no-break space and the time zone ("UTC").
QString buildDateText();
// "Quorvane v." + short version + " built for " + the build description
// for " with " + " on " + the build date text. Made anew at every call.
QString buildLine();
// Subject of the About window's e-mail links: "About " + the build line.
QString emailSubject();
// "mailto:" + the address + "?Subject=" + the subject, both encoded as one
// URL component each; "@" stays as it is in the address.
QString emailLink(const QString &address, const QString &subject);

// The link labels' addresses (settings of the build).
QString makerSite();    // Web2, shown
QString authorSite();   // Web1, hidden
QString contactEmail(); // Email2, shown
QString authorEmail();  // Email1, hidden
// The development tool maker's web site (a server root).
QString toolSite();

// The licence notice that follows the information text.
QString licenceNotice();
// The five characters between the information text and the notice.
inline constexpr QStringView kNoticeSeparator = u"\n \n \n";

// Whether a release at x, y lies inside a control of that size (both
// bounds inclusive).
inline bool inside(int x, int y, int width, int height) {
  return x >= 0 && x <= width && y >= 0 && y <= height;
}

// The flat picture laid under a donation button's caption: one pixel
// smaller than the button on each side, all of the colour FF E8 B8.
QImage bevelIcon(QSize buttonSize);

} // namespace about
