#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// The capture editor's picture without a window: the source picture, its
// size and resolution, the DPI and size coefficients, the unsaved mark, and
// what the user does to it (load, flip, turn, crop, the coefficient steps,
// save). WinCapt holds one `Picture`, sends it the user's acts and shows it
// (FaireImgDest); the rotation worker turns a copy with `turned` and the
// editor takes the result with `takeTurn` on the user-interface thread.
namespace captpicture {

// The longest side of a saved or shown picture.
constexpr int kMaxSide = 32767;

// The saved side for a source side: Round(side x coeffDim) when coeffDim > 0,
// Round(side / -coeffDim) otherwise.
int savedSide(int side, double coeffDim);

class Picture {
public:
  // The source picture; null = none.
  const QImage &ImgCapt() const { return imgCapt_; }

  // Read by the window; changed by the operations below (a test may set
  // them to build a state).
  int ImgC_W = 0, ImgC_H = 0;          // the source's size; 0 x 0 without one
  qint16 ImgC_DpiH = 0, ImgC_DpiV = 0; // the source's resolution, dots per inch
  qint16 CoeffDpi = 1;                 // N: saved at N x the base resolution, shown at 1/N scale
  qint16 BaseDpiH = 0, BaseDpiV = 0;   // the resolution at N = 1, fixed by each load
  double CoeffDim = 0;                 // saved size: x CoeffDim when > 0, / -CoeffDim otherwise
  bool DrapSauverImg = false;          // unsaved changes

  // Loads a picture, the size coefficient back to 1; the unsaved mark stays
  // as it is. capture: a screen capture taken at screenScale: the DPI
  // coefficient is that scale rounded, within 1..2, and both resolutions 72
  // times it (written into the picture too); otherwise the picture's own
  // resolutions give the coefficient (InitCoeffDpi). A veil rectangle (in
  // points) that meets the picture, times the coefficient, cuts it. A null
  // picture: a 100 x 100 black placeholder at 72 dpi stands in, and the
  // result is true; the window lets it go with dropPlaceholder once it has
  // been laid out.
  bool load(QImage picture, bool capture, double screenScale, const QRect &veil);
  // No picture any more: 0 x 0, the rest as it was.
  void dropPlaceholder();

  // A mirrored picture: horizontalAxis true upside down, false left and
  // right. Marks it changed; nothing without a picture.
  void flip(bool horizontalAxis);
  // The picture turned: 1 a quarter turn clockwise, 2 a half turn, 3 a
  // quarter turn counter-clockwise; null for another mode or when a stop
  // (Fncts::ArretUrg) comes. Any thread: the rotation worker's work.
  static QImage turned(const QImage &picture, int mode);
  // Takes a finished turn: the new picture and its size, and its resolutions
  // where it records them (a quarter turn swaps them); the coefficients stay.
  // Marks it changed. A null result changes nothing and gives false.
  bool takeTurn(const QImage &result);
  // turned and takeTurn at once, on the calling thread.
  bool turn(int mode);
  // Keeps the source pixels of `source` (pixels beyond the picture are
  // zero), with the picture's resolutions. Marks it changed.
  void crop(const QRect &source);
  // A new picture of width x height with those resolutions, holding the
  // source's pixels from (x, y); the source is not changed.
  static QImage CropImg(const QImage &source, qint16 dpiH, qint16 dpiV, int x, int y, int width, int height);

  // The unsaved mark: set by a change (a capture, the quit question kept),
  // cleared by an opening, a save or the user letting the changes go.
  void markChanged() { DrapSauverImg = true; }
  void markClean() { DrapSauverImg = false; }

  // A DPI or size step marks a held picture changed (not a zoom step).
  void markChangedIfHeld() {
    if (!imgCapt_.isNull())
      markChanged();
  }
  // One step (-1, 0 or +1) of the DPI coefficient, within 1..10.
  void stepDpi(int step);
  // One step (-1, 0 or +1) of the size coefficient: x1..x10 and /2../10, 1
  // next to /2; fine: +-0.1 on positive values, within 0.1..10. Never 0 nor
  // -1.
  void stepSize(int step, bool fine);
  // The DPI coefficient the resolution gives: the integer part of
  // (Floor(ImgC_DpiH / 70) + Floor(ImgC_DpiV / 70)) / 2, at least 1.
  void InitCoeffDpi();
  // The size coefficient back to 1.
  void resetSize() { CoeffDim = 1; }
  // Lowers the size coefficient until both saved sides are within kMaxSide
  // and the saved area within captfiles::sizePixelLimit(); true when it had
  // to.
  bool fitSavedSize();

  // The saved picture's size and resolutions.
  QSize savedSize() const;
  qint16 savedDpiH() const { return qint16(CoeffDpi * BaseDpiH); }
  qint16 savedDpiV() const { return qint16(CoeffDpi * BaseDpiV); }
  // The picture at its saved size and resolutions, for a save; null without
  // a picture, for a saved size of 0 or when it cannot be held.
  QImage savedPicture() const;

private:
  QImage imgCapt_;
};

} // namespace captpicture
