// What the user may touch: the menu items and the windows' controls.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "capture/WinCapt.h"
#include "gallery/window/WinGalr.h"
#include "measure/WinMain.h"
#include "measure/WinTransp.h"
#include "prefs/WinPref.h"
#include "shell/Shell.h"
#include "shell/ShellInternal.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/Guarded.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include "capture/UpDownArrows.h"

namespace {
// A null item is skipped, so callers can pass the result of a menu accessor straight in. QAction
// and QWidget share no base class with setEnabled, hence the two overloads.
void setEnabled(QAction *a, bool on) {
  if (a)
    a->setEnabled(on);
}
void setEnabled(QWidget *w, bool on) {
  if (w)
    w->setEnabled(on);
}
} // namespace

// Both only read what exists: a window not made yet has no control to
// enable, and asking makes no window.

void Shell::Event_MenuBarSelected() {
  Fncts::Guarded("App::Event_MenuBarSelected", [&] {
    // Read once, so that the items below are set from the same value even if the flag changes
    // meanwhile.
    const bool free = Fncts::DrapMenu;
    // Where the capture tool exists, a capture is a job like any other: one
    // at a time, so its items also follow the free flag.
    const bool gate = free && shellinternal::captureGate();
    const WinMain *m = WinMain::existing();
    const WinTransp *t = WinTransp::existing();
    const WinCapt *c = WinCapt::existing();
    setEnabled(FichWinKey(), free);
    setEnabled(WinFermerFenetr(), free);
    setEnabled(ApplePrefs(), free);
    {
      // Each test runs only if the one before it passed: the free flag, then the panel's
      // SegButtFront ticked, then a WinTransp whose MouseDwn is false, then its DrapDess.
      bool on = free;
      if (on)
        on = m && m->SegButtFront->isChecked();
      if (on)
        on = t && !t->MouseDwn();
      // No null test is needed here: on can still be true only if t was found non-null just above.
      if (on)
        on = t->DrapDess();
      setEnabled(EditClear(), on);
    }
    setEnabled(CoordChoixLoupe(), free);
    // MngFenetr with an empty name and -128 is used as a question: it gives the name of the front
    // window, which the preferences also store. The item is off for the window already in front;
    // with "WinCapt" in front, this one is on and WinCapt1erPlan is off.
    setEnabled(WinCoord1erPlan(), free && MngFenetr(QString(), -128, false, false) != QLatin1String("WinMain"));
    setEnabled(CaptSelect(), gate);
    setEnabled(CaptFenetr(), gate);
    // Beyond the capture gate, this needs a WinTransp that exists and is showing; a hidden one
    // turns the item off.
    setEnabled(CaptWinTransp(), gate && t && t->isVisible());
    setEnabled(CaptTtEcr(), gate);
    setEnabled(CaptTtEcrDiff(), gate);
    setEnabled(CaptChoiFich(), free);
    // The editor alone decides whether there is something to save. Without an editor both save
    // items are off, and the free flag is not consulted here.
    const bool canSave = c && c->CanSave();
    setEnabled(CaptEnreg(), canSave);
    setEnabled(CaptEnregSs(), canSave);
    setEnabled(WinCapt1erPlan(), free && MngFenetr(QString(), -128, false, false) != QLatin1String("WinCapt"));
    for (QAction *a : {GalrChoiFich(), GalrChoiDoss(), GalrChoiAlb(), GalrSauvAlb(), GalrSauvLtxtAbs(),
                       GalrSauvLtxtNat(), GalrSauvLtxtShl(), GalrSauvLtxtUrl()})
      setEnabled(a, free);
    setEnabled(WinGalr1erPlan(), free && MngFenetr(QString(), -128, false, false) != QLatin1String("WinGalr"));
    for (QAction *a : {AideAide(), AppleApropos(), AppleDon(), AppleVMaJ()})
      setEnabled(a, free);
  });
}

void Shell::EnableMenuBoutons() {
  Fncts::Guarded("App::EnableMenuBoutons", [&] {
    const bool free = Fncts::DrapMenu;

    if (WinMain *pm = WinMain::existing()) {
      WinMain &m = *pm;
      // Stays disabled whatever the free flag says.
      setEnabled(m.StTextPCentTransp, false);
      for (QWidget *w : std::initializer_list<QWidget *>{m.SegButtFront, m.PushButtImgFd, m.DisclosTriang,
                                                         m.SliderTransp, m.PushButtSelColRect})
        setEnabled(w, free);
      // This one is hidden while a job runs instead of being greyed like its neighbours.
      m.CanvSelColRect->setVisible(free);
      setEnabled(m.CheckBoxLcLoupe, free);
      // Depends on the tick of CheckBoxLcLoupe as well as on the gate, so a change of that tick
      // shows here at the next pass.
      setEnabled(m.CheckBoxQtLoupe, shellinternal::magnifierQuitGate() && m.CheckBoxLcLoupe->isChecked());
    }

    if (WinCapt *c = WinCapt::existing())
      c->EnableControls(free);

    if (WinGalr *pg = WinGalr::existing()) {
      WinGalr &g = *pg;
      for (QWidget *w : std::initializer_list<QWidget *>{g.ListBoxFimg, g.PushButtPressPapList, g.PushButtSauvAlb,
                                                         g.PushButtAddPressPap, g.PushButtAddAlb, g.PushButtAddDoss,
                                                         g.PushButtAddFich, g.PushButtDelElt, g.PushButtDelList,
                                                         g.PopMenuTheme, g.TxtFieldTitreGal})
        setEnabled(w, free);
      // The row and column fields are open for two gallery types only, "GridG" and "#". With any
      // other type they stay disabled even when free is true, unlike the fields after them.
      const bool grid = free && (g.TxtGtypGal() == QLatin1String("GridG") || g.TxtGtypGal() == QLatin1String("#"));
      setEnabled(g.TxtFieldGrR, grid);
      setEnabled(g.TxtFieldGrC, grid);
      for (QWidget *w : std::initializer_list<QWidget *>{
               g.TxtFieldThbW, g.TxtFieldThbH, g.TxtFieldPctW, g.TxtFieldPctH, g.CheckBoxCdrVariabl, g.PopMenuDpiThb,
               g.PopMenuDpiPct, g.PopMenuFmNomThb, g.PopMenuFmNomPct, g.PopMenuFmNomFich, g.CheckBoxImgOrg,
               g.PopMenuDate, g.CheckBoxOuvNav, g.CheckBoxUpdtGal})
        setEnabled(w, free);
      // During a gallery job the button turns into the stop button. Its enabled state is
      // deliberately not touched in this branch: setting it from free, as the other branch does,
      // could grey the button needed to stop the job.
      if (App::get().GalEnCours()) {
        g.PushButtGenerGal->setText(Localisation::Btn_Arreter());
      } else {
        g.PushButtGenerGal->setText(Localisation::Btn_GenerGal());
        g.PushButtGenerGal->setEnabled(free);
      }
    }

    if (WinPref *p = WinPref::existing())
      p->EnableControls(free);
  });
}
