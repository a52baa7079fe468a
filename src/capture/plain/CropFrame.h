#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <QtGlobal>

namespace platform {
class KeyState;
}

// The editor's crop frame and canvas key modes as plain code: the hit
// tests, the cursor choice, the key-mode machine with its timer, the mouse
// steps and the crop geometry, all without a window. WinCapt holds one
// `Frame` and one `View`, forwards its canvas events here and carries out
// what the returned steps ask (cursor, click sound, timer, repaint).
namespace cropframe {

// The editor's one rounding: to the nearest whole number, halves upwards.
int round(double v);

// "-#################0": a minus sign only for a negative number, no digit
// grouping, at least one digit.
QString formatNumber(qint64 value);

// Where the shown picture lies on the canvas.
struct View {
  int destW = 0, destH = 0;    // shown size in pixels (0 x 0: nothing shown)
  qint16 coeffDpi = 1;         // one canvas point shows coeffDpi x coeffDpi pixels
  qint16 canvX = 0, canvY = 0; // canvas point under the picture's centre

  bool shown() const { return destW > 0 && destH > 0; }
  int halfW() const { return round(double(destW) / coeffDpi / 2); }
  int halfH() const { return round(double(destH) / coeffDpi / 2); }
  // Strictly inside the shown picture (a point on its border is off it).
  bool contains(int x, int y) const;
};

// Cursor codes: 0 arrow, 1..9 the hit codes, 10 open hand, 11 closed hand,
// 12 pointing finger.
Qt::CursorShape cursorShape(int code);

// What a handler asks the window to do once the model has changed.
struct Steps {
  int cursor = -1;          // cursor code to set, -1: none
  bool tic = false;         // play the click sound
  bool writeSize = false;   // rewrite the frame's size field
  bool enableMenus = false; // refresh the enabled state of the controls
  bool repaint = false;     // repaint the canvas (deferred)
  enum class Timer { Keep, Start, Restart, Stop } timer = Timer::Keep;
  bool handled = true; // key events: false lets the key go to the window
};

struct Frame {
  qint16 OrgX = 0, OrgY = 0;   // anchor corner; -1 in either: no frame
  qint16 RectX = 0, RectY = 0; // moving corner
  qint8 NoHitRect = 0;         // 0 nothing, 1 corner, 2 top/bottom, 3 left/right, 4 inside
  qint8 ActCanvImg = 0;        // 0 none, 1 hand (space), 2 new frame (C)
  bool DrapHitImgDest = false; // the last press in hand mode fell on the picture
  qint16 MemX = 0, MemY = 0;   // pointer at the last press or drag step
  qint64 TpDerTicks = 0;       // tick count of the previous key event

  bool exists() const { return OrgX != -1 && OrgY != -1; }
  void erase() { OrgX = OrgY = -1; }
  // |RectX - OrgX| " x " |RectY - OrgY|.
  QString sizeText() const;

  // The frame part under a canvas point (the frame must exist): 0 none,
  // 1..4 the corners from the top-left clockwise, 5..8 the sides top,
  // right, bottom, left, 9 inside. oxHit/oyHit: false when the moving
  // corner's line was hit on that axis, true otherwise.
  int RetSelRectCrop(int x, int y, bool &oxHit, bool &oyHit) const;

  // The cursor code for a canvas point.
  int cursorFor(int x, int y, bool canvasEnabled, QSize canvas, const View &view) const;

  // Key events of the canvas. `key` is the event's text; `pointer` the
  // pointer's canvas position; `timerSingleShot` whether the key timer runs.
  Steps keyDown(const QString &key, const platform::KeyState &keys, qint64 now, View &view, QPoint pointer);
  Steps mouseDown(int x, int y, const View &view);
  Steps mouseDrag(int x, int y, View &view);
  Steps mouseUp(int x, int y, const platform::KeyState &keys, bool canvasEnabled, QSize canvas, const View &view);
  // The key timer fired: true when it must run again (space or C held);
  // otherwise the key mode ends and `cursor` gets the code for `pointer`.
  bool timerFired(const platform::KeyState &keys, QPoint pointer, bool canvasEnabled, QSize canvas, const View &view,
                  int &cursor);
};

// The crop: the frame's inside clipped to the shown picture, in source
// pixels, and the new centre that keeps the kept part in place on screen.
struct Crop {
  bool ok = false;
  QRect source; // in source pixels, inside 0..srcW x 0..srcH
  qint16 canvX = 0, canvY = 0;
};
// coeffDim > 0 multiplies, < 0 divides; echAff is the zoom.
Crop cropGeometry(const Frame &frame, const View &view, double coeffDim, double echAff, int srcW, int srcH);

} // namespace cropframe
