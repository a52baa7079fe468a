#pragma once

#include <QString>

class QWidget;

namespace Fncts {

// Handles the pending update-check answer in TexteVerMaJ: reads it, shows
// the outcome (as AlertVerAjour says) and opens the pages the user asks
// for. Returns true, doing nothing, while the user interface is busy
// (DrapMenu false): the caller tries again later. Otherwise returns false
// with AlertVerAjour and DrapMenu set and the answer taken out of
// TexteVerMaJ. An answer that arrives while its dialog is open stays in
// TexteVerMaJ for the next call. The outcome comes up over `over` (the
// panel that asked), else over the active window.
bool VrfVerMaJ(const QString &version, const QString &upToDateText, const QString &newVersionText,
               const QString &impossibleText, const QString &okCaption, const QString &historyCaption,
               const QString &webCaption, const QString &closeCaption, QWidget *over = nullptr);

} // namespace Fncts
