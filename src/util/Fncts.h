#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "util/plain/FnctsImage.h"
#include "util/plain/FnctsPlain.h"

class QDropEvent;
class QLabel;
class QObject;
class QWidget;

namespace platform {
class Sound;
}

// The shared utilities that need windows, over the windowless ones of
// util/plain/FnctsPlain.h (the flags windowless code reads, file and path
// functions, text helpers): the flags of the user interface, the message,
// file and folder dialogs with the modal-state stack, colour text, control
// layout checks, help tags, sounds, beeps,
// pauses and the clipboard.
//
// Threads: everything is for the user-interface thread unless its comment
// says otherwise. ArretUrg and FnctsPivImgNbre (util/plain) are shared with
// workers and are atomic.
namespace Fncts {

// ---------------------------------------------------------------------------
// Program-wide flags of the user interface (no windowless code reads them)
// ---------------------------------------------------------------------------

// The user interface is free (no job running, no modal dialog open). Plain
// stored value, user-interface thread only: changing it runs nothing; code
// that wants the menus and controls to follow calls App::EnableMenuBoutons.
inline bool DrapMenu = false;
// Start-up has finished; change handlers act only while it is set. Plain
// stored value, user-interface thread only.
inline bool AinitProg = false;
// Help tags (tool tips) are shown. User-interface thread only.
inline bool AffHelpTag = false;
// The pending answer of the update check (written by the panel's connection
// handlers, read and emptied by Fncts::VrfVerMaJ). User-interface thread only.
inline QString TexteVerMaJ;
// Whether the running update check shows every outcome. UI thread only.
inline bool AlertVerAjour = false;

// ---------------------------------------------------------------------------
// Modal-state stack and dialog wrappers
// ---------------------------------------------------------------------------

// The modal-state stack. Push: mode 1, index -1: saves DrapMenu, clears it
// and returns the new entry's index (0 for the first open dialog). Pop:
// mode -1 and the index the push gave: gives DrapMenu its saved value back
// and returns index - 1; a mismatched index is reported in a plain box,
// changes nothing and returns the index. Other modes change nothing and
// return the index.
int16_t RetMngWinModal(int8_t mode, int16_t index);
// Number of entries on the stack (tests and checks).
int ModalDepth();

// Pushes the modal state when made and pops it when it ends, on every way
// out (return or exception).
class ModalStateGuard {
public:
  ModalStateGuard();
  ~ModalStateGuard();
  ModalStateGuard(const ModalStateGuard &) = delete;
  ModalStateGuard &operator=(const ModalStateGuard &) = delete;
  int16_t index() const { return index_; }

private:
  int16_t index_;
};

// A window's hold on the modal state while it is up (a hold not tied to a
// scope, for windows that open in one event and close in another): Take()
// pushes once and returns the entry's index, Release() pops what Take()
// pushed; calling either again changes nothing. A hold still taken when it
// ends is released.
class ModalHold {
public:
  ModalHold() = default;
  ~ModalHold();
  ModalHold(const ModalHold &) = delete;
  ModalHold &operator=(const ModalHold &) = delete;
  int16_t Take();
  void Release();
  bool Held() const { return held_; }

private:
  int16_t index_ = -1;
  bool held_ = false;
};

// Shows the window and brings it to the front, keyboard focus included
// (show, raise, activate). Null changes nothing.
void ShowToFront(QWidget *window);
// The window a dialog asked for now concerns: the parent given to the
// wrapper; without one, the window ShowToFront last brought forward while
// the activation it asked for has not come yet (the desktop activates a
// window some time after it is asked; a dialog asked for in the meantime
// belongs to it, not to the window the menu was in); else the active
// window.
QWidget *DialogOwnerWindow(QWidget *parent);

// Puts the window utilities behind the windowless code's reports
// (FnctsPlain.h): InternalError shows its plain box with the modal state
// pushed, like every dialog, and BeepNbT is the beep. Called by main and by
// the test mains once the application object is made; until then an
// internal error is a log line and a beep nothing.
void InstallErrorAndBeepHandlers();

// Icon codes of MyDialogBox: 0 note, 1 caution, 2 question, 3 stop, any
// other value no icon.
// Result: 1 action button, 2 cancel, 3 alternate, 0 anything else (Escape,
// the close box). 0 is never consent.
// A given parent is shown and raised before the dialog, which comes up over
// it (DialogOwnerWindow) once the screen shows that window where Qt has it
// (a wait of a few seconds at most; the file dialogs below do the same); `flag`
// has no effect.
int16_t MyDialogBox(const QString &message, const QString &explanation, const QString &actionCaption,
                    const QString &cancelCaption, const QString &alternateCaption, int16_t icon,
                    QWidget *parent = nullptr, bool flag = true);
// The body MyDialogBox shows for a message and its explanation.
QString FoldDialogText(const QString &message, const QString &explanation);

// File dialogs. `filter` names file types joined by ";" (FileTypes names);
// it is turned into Qt name filters by the translator the application set
// (SetFilterTranslator), else passed on as it is. Each returns the chosen
// item (absolute path) or an empty text when the user cancelled.
QString MyDialogLoad(const QString &initial, const QString &title, const QString &filter, QWidget *parent = nullptr,
                     bool flag = true);
QString MyDialogSave(const QString &initial, const QString &title, const QString &filter, const QString &suggestedName,
                     QWidget *parent = nullptr, bool flag = true);
QString MyDialogFolder(const QString &initial, const QString &title, QWidget *parent = nullptr, bool flag = true);
// The application gives the file-type names -> Qt name filters conversion
// (FileTypes::QtNameFilters); none resets to passing the text unchanged.
void SetFilterTranslator(std::function<QStringList(const QString &filterText)> translator);
// The folder a file dialog starts in for an initial item (empty = none):
// the item when it is a folder, else its parent, else the documents folder,
// else the application's folder.
QString DialogStartFolder(const QString &initial);

// ---------------------------------------------------------------------------
// Blocking labels, help tags, window routines
// ---------------------------------------------------------------------------

// The blocking-label routine. Mode 0: sets up a window's label pair (label1
// named after label0 with "1" appended, label0's geometry, both texts " ").
// Mode 1 remembers the window; mode 2 (a window was activated) beeps and
// shows the remembered window when it is another one. Other modes: internal
// error. Returns True when no window is remembered.
bool CmLabBlockUI(int16_t mode, QWidget *window, QLabel *label0, QLabel *label1);

// A window's blocking label: "UI" in red, plain text, centred, at 0, 0 and
// 16 x 16, hidden, named "LabBlockUI". index >= 0 is its place in the
// window's list (the help tags' key suffix); -1 gives none.
QLabel *NewLabBlockUI(QWidget *parent, qint64 index);

// The opening of one element of a window's blocking-label pair (labels: the
// window's elements in order). While there are fewer than two, addSecond
// makes the second element, adds it to labels and returns it, and the pair
// is set up from the opening element (mode 0 above). A third element is an
// internal error, told in lines ended by eol.
void LabBlockUIOpening(QWidget *window, const QList<QLabel *> &labels, QLabel *label,
                       const std::function<QLabel *()> &addSecond, const QString &eol = QStringLiteral("\n"));

// The help-tag keeper of one window. A control takes part when it is a
// named widget of the window (object name not empty and not Qt's own
// "qt_..."), in the window's child order; its key is its object name, plus
// the integer property "qvIndex" in decimal when that is 0 or more (an
// element of a control array). Returns the new store: the tags, then the
// keys. Help tags are tool tips.
QStringList CmAffMasqHelpTag(QWidget *window, const QStringList &store, const QString &key, const QString &tag);
// The key of a control as CmAffMasqHelpTag uses it.
QString HelpTagKey(const QWidget *control);

// The text a help tag is shown with: every line end (CR LF, a lone CR or
// LF) a line break, and each line longer than `width` characters broken
// at its last blank within them (the blank dropped), or after `width`
// characters when it has none there.
inline constexpr int kHelpTagWidth = 60;
QString HelpTagShown(const QString &tag, int width = kHelpTagWidth);
// Every help tag of the application, in every window, is shown in that
// form from now on, for as long as `owner` lives (the tags the controls
// hold are left as they are). Call once, with the application object.
void InstallHelpTagDisplay(QObject *owner);

// Drops (FnctsDrops.cpp). The program takes what is dropped on it as a
// copy, never as a move: a source that is told "moved" deletes its data (a
// file manager proposes a move with Shift, some by default on one volume).
// A drag or drop the target takes, answered as a copy; ignored when the
// source offers no copy. What a target refuses it ignores at the drag's
// entry, at each move and at the drop alike, so that the source is never
// told of a copy that does not happen (it may count or log them).
void AcceptDropAsCopy(QDropEvent *event);
// Whether the drag was started by the target itself or a widget it holds or
// that holds it (a list's rows re-ordered, a field's own selected text).
bool DragFromItself(const QDropEvent *event, const QObject *target);
// Qt's text fields, in every window, answer data dragged from elsewhere as
// a copy from now on (they would take it with the action the source
// proposes), for as long as `owner` lives. Call once, with the application
// object.
void InstallDropAnswers(QObject *owner);

// Control kinds that Qt has no class for are marked with the string
// property "qvKind": "SegmentedButton" or "UpDownArrows".
inline constexpr const char *KindProperty = "qvKind";
// Nudges the window's controls by kind: sliders down 2, progress bars
// down 3, segmented buttons down 1 and 20 high (28 wide ones also right 2
// and 26 wide).
void DecPosCtrl(QWidget *window);
// Focus work-around: no focused control, or a segmented button focused ->
// the window takes the focus; otherwise the focused control takes it again.
void WrkArrSegButBugF(QWidget *window);
// The windows' close-request hook; does nothing.
void WAcrashWinClose(QWidget *window);
// Whether the close that reaches a window now is the user's Shift+close
// (which hides the window instead): Shift held and no other key
// (rules::closeIsShiftClose), read from the keyboard as the program has it
// and, under X11, from the keys the server has down, so that a window
// manager's own key chord, whose keys it grabs, is seen whole.
bool ShiftClose();

// ---------------------------------------------------------------------------
// Colour text
// ---------------------------------------------------------------------------

// Colours are QColor. The colour text's alpha is 0 for opaque: it is
// 255 minus Qt's alpha. "&cRRGGBBAA", upper-case digits.
QString ColConvEcrire(const QColor &colour);
// True and the colour set for a valid colour text; False and the colour
// untouched otherwise (upper-case digits and "&c" only).
bool ColConvLire(QColor &colour, const QString &text);
// Two upper-case digits for 0..255, "--" otherwise.
QString ColConvDecHex(int64_t value);
// The last two characters as hexadecimal digits (upper case), -1 when one
// is not a digit; "" is "00", "F" is "0F".
int16_t ColConvHexDec(const QString &text);

// ---------------------------------------------------------------------------
// Sounds, beeps, pauses, clipboard, texts
// ---------------------------------------------------------------------------

// Plays the sound at VolSon() (a clone of it when it is already playing),
// at most 50 in a burst and then one every 12 ticks; with wait, returns
// when it has finished (sleeping, bounded by the sound's length). Failures
// are swallowed. A null sound counts and plays nothing.
void PlayT(const std::shared_ptr<platform::Sound> &sound, bool wait);
// The volume (0..100) PlayT plays at. App::DefVolSon sets it when it
// applies a volume; 80 until then.
void SetVolSon(int percent);
int VolSon();
// Tests only: forget PlayT's burst state.
void ResetPlayTForTests();
// count system beeps, 10 ticks apart; nothing for count < 1. Any thread.
void BeepNbT(int16_t count);
// Sleeps the given number of ticks. pumpEvents shows the internal error of
// a pause that should not handle events (no caller passes true). Any thread.
void Pause(uint16_t ticks, bool pumpEvents = false);
// The clipboard holds the text.
void PressPapTxt(const QString &text);
// The build description: the platform, " 64-bit", the separator, "Brenlow"
// and the toolkit's release ("Linux 64-bit with Brenlow6.4.2").
QString TypeCompil(const QString &separator);
// Bring-to-front step of the capture chain: only reports an internal error
// off the Mac.
void AppliAuPplan();

} // namespace Fncts

namespace WindowExtensions {
// Sets the window's translucency, value 0 (clear) to 1 (opaque), taken as
// a whole byte of 255 as the layered-window alpha is. Qt's window opacity
// does the work on every desktop (on Windows it is the layered-window
// attribute itself).
void Opacity_f(QWidget *window, float value);
} // namespace WindowExtensions
