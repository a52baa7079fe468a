// The panel's handling of the update-check answer: the outcome shown and
// the pages the user asks for opened.
#include "measure/VersionAnswer.h"

#include "measure/update/VersionCheck.h"
#include "util/Fncts.h"

namespace Fncts {

bool VrfVerMaJ(const QString &version, const QString &upToDateText, const QString &newVersionText,
               const QString &impossibleText, const QString &okCaption, const QString &historyCaption,
               const QString &webCaption, const QString &closeCaption, QWidget *over) {
  using namespace versioncheck;
  if (!DrapMenu)
    return true;
  DrapMenu = false;
  // The answer is taken out now: one that arrives while the dialog is open
  // waits in TexteVerMaJ for the next call instead of being wiped at the end.
  const QString answer = TexteVerMaJ;
  TexteVerMaJ.clear();
  // Whatever happens below, the check ends with the interface free.
  struct Reset {
    ~Reset() {
      AlertVerAjour = true;
      DrapMenu = true;
    }
  } reset;

  const Evaluation e = evaluate(answer, version);
  const DialogPlan p =
      plan(e, AlertVerAjour,
           Captions{upToDateText, newVersionText, impossibleText, okCaption, historyCaption, webCaption, closeCaption});
  if (p.beep)
    BeepNbT(1);
  if (!p.show)
    return false;
  const int16_t answerButton =
      MyDialogBox(p.message, p.explanation, p.action, p.cancel, p.alternate, static_cast<int16_t>(p.icon), over, true);
  DialogPlan::Open what = DialogPlan::Open::Nothing;
  if (answerButton == 1)
    what = p.onAction;
  else if (answerButton == 2)
    what = p.onCancel;
  else if (answerButton == 3)
    what = p.onAlternate;
  if (what == DialogPlan::Open::Page)
    openAddress(e.pageUrl);
  else if (what == DialogPlan::Open::History)
    openAddress(e.historyUrl);
  return false;
}

} // namespace Fncts
