#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QtGlobal>

class QPainter;

// The veil's measuring shape as plain code: its editing state, driven by the
// mouse, the keys and the move-mode timer; the painter's geometry and the
// measurements (size, diagonal, angle); the pixels one frame draws. The
// window (WinTransp) only forwards its events here and draws the frames.
namespace veil {

// "-#################0": a minus sign only for a negative number, no digit
// grouping, at least one digit.
QString formatNumber(qint64 value);

// Size read-out: width, ", ", height.
QString sizeText(int width, int height);
// Diagonal of a rectangle of whole pixel sizes (ends included), rounded.
qint64 diagonal(int width, int height);
// Angle in whole degrees (-180..180) of the direction from the anchor to the
// current point, from the rectangle's pixel sizes.
int angle(int width, int height, bool square, bool signPlusX, bool signPlusY);

// Window alpha 0..255 for an opacity percentage 0..100, in whole numbers.
inline int alphaFromPercent(int percent) {
  return percent * 255 / 100;
}

// Read-outs of the panel: size, diagonal, angle.
struct Readouts {
  QString taille, diag, angle;
  bool operator==(const Readouts &) const = default;
};
// The read-outs while no shape is drawn: "…, …", "…", "…°".
Readouts waitingReadouts();

// The shape's state, as the window's properties hold it.
struct ShapeState {
  qint16 MemX = -1, MemY = -1;       // anchor: a corner, or the centre
  qint16 P_Xnbre = 20, P_Ynbre = 20; // current point
  bool P_DrapCentre = false;         // anchor is the centre (Alt)
  bool P_DrapCarre = false;          // equal width and height (Shift)
  bool P_DrapOval = false;           // oval (Control)
  bool P_DrapQueDepl = false;        // move only
  bool P_DrapQueEff = true;          // erase only
  bool MouseDwn = false;             // a mouse button is down on the veil
  bool DrapDess = false;             // a shape is drawn
  bool ActWinImg = false;            // move mode (space bar held)
};

// What the painter remembers of the last shape between paints.
struct Geometry {
  qint16 RectL = 0, RectT = 0, RectW = 0, RectH = 0;
  qint16 RayonW = 0, RayonH = 0;
  bool MemDrCentre = false, MemDrCarre = false, MemDrOval = false;
  bool SignPlusX = false, SignPlusY = false;
};

// What one paint draws, in veil points.
struct Frame {
  bool drawn = false;    // false: nothing (erased)
  bool onePixel = false; // a single pixel at rect's top-left
  QPoint anchor, diagonalEnd;
  QRect rect; // the pixels covered, ends included
  bool oval = false;
  Readouts readouts = waitingReadouts();
  bool operator==(const Frame &) const = default;
};

// The paint's computation: erase, move or compute the shape from the state.
// Updates the geometry, and in the state MemX/MemY (move) or DrapDess (erase).
Frame computeFrame(ShapeState &state, Geometry &geometry);

// Draws a frame: the diagonal in the colour with alpha 96 (program alpha, 0
// opaque), then the outline in the opaque colour. 1-pixel lines, no
// antialiasing.
void paintFrame(QPainter &painter, const Frame &frame, const QColor &colour);
// Every pixel the frame draws lies inside this region, a band a few points
// wide along its outline and its diagonal.
QRegion frameRegion(const Frame &frame);

// Side effects of editing, supplied by the window (or a test).
class ShapeHost {
public:
  virtual ~ShapeHost() = default;
  // Repaint at once; the new frame is computed and the read-outs written.
  virtual void shapeRepaint(const Frame &previous, const Frame &current) = 0;
  virtual void writeReadouts(const Readouts &readouts) = 0;
  virtual void writeCoord(const QString &text) = 0;
  virtual void setCursorCode(int code) = 0;
  virtual void playTic() = 0;
  // Segment 0 of the panel's veil button is selected.
  virtual bool veilButtonSelected() const = 0;
  // The move-mode timer is running as a single shot.
  virtual bool keyTimerSingle() const = 0;
  // Starts, or restarts, the move-mode timer as a single shot.
  virtual void keyTimerSingleShot() = 0;
  virtual void keyTimerOff() = 0;
};

// Key texts as the window hands them over.
inline const QString kKeyEscape = QString(QChar(27));
inline const QString kKeyBackspace = QString(QChar(8));
// The key text the veil's key handler takes for a Qt key event: Escape is
// character 27, Backspace 8, Tab 9, the space bar " ", any other key its
// text.
QString keyTextFor(int qtKey, const QString &text);
// A space key event starts move mode only after this many ticks of quiet.
inline constexpr qint64 kSpaceDebounceTicks = 18;

// The editing state machine. Modifiers and held keys are read from
// platform::keys() at each event, the tick count from platform::ticks().
class ShapeEditor {
public:
  explicit ShapeEditor(ShapeHost &host) : host_(host) {}

  void EffDessForm(qint16 x, qint16 y, bool centre, bool square, bool oval, bool moveOnly, bool eraseOnly);
  void erase() { EffDessForm(20, 20, false, false, false, false, true); }
  // Recomputes the frame as a paint of the current state would.
  void recompute();

  bool Event_MouseDown(qint16 x, qint16 y);
  void Event_MouseDrag(qint16 x, qint16 y);
  void Event_MouseUp(qint16 x, qint16 y);
  void Event_MouseMove(qint16 x, qint16 y);
  void Event_MouseExit();
  // key: the key's text (Escape is character 27, Backspace 8, space " ").
  bool Event_KeyDown(const QString &key);
  void TimerKeyDown_Action();
  void EcrireCoord(qint16 x, qint16 y);

  const ShapeState &state() const { return state_; }
  ShapeState &state() { return state_; }
  const Geometry &geometry() const { return geometry_; }
  const Frame &frame() const { return frame_; }
  qint64 TpDerTicks() const { return TpDerTicks_; }

private:
  void withModifiers(qint16 x, qint16 y);
  void moveTo(qint16 x, qint16 y) { EffDessForm(x, y, false, false, false, true, false); }

  ShapeHost &host_;
  ShapeState state_;
  Geometry geometry_;
  Frame frame_;
  qint64 TpDerTicks_ = 0;
};

} // namespace veil
