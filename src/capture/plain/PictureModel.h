#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <functional>

// The capture editor's picture without a window: the source picture, its
// size and resolution, the DPI and size coefficients, the unsaved mark, and
// what the user does to it (load, flip, turn, crop, the coefficient steps,
// save). Its state is its own: read through the accessors, changed by the
// operations alone. WinCapt holds one `Picture`, sends it the user's acts
// and shows it again at each change of the picture the model tells its
// listener; the rotation worker turns a copy with `turned` and the editor
// takes the result with `takeTurn` on the user-interface thread when the
// turn ends.
namespace captpicture {

// The longest side of a saved or shown picture.
constexpr int kMaxSide = 32767;

// The saved side for a source side: Round(side x coeffDim) when coeffDim > 0,
// Round(side / -coeffDim) otherwise.
int savedSide(int side, double coeffDim);

class Picture {
public:
  // What a change did, for the one who shows the picture: a new picture (a
  // load, the placeholder let go) is shown centred, an edited one (a flip,
  // a turn, a crop) around the point where it was shown.
  enum class Change { NewPicture, Edited };
  // Told after every change of the picture itself (its pixels, size or
  // resolution): the editor sets it once, to show the picture again. The
  // coefficients' steps and the unsaved mark tell nobody: the editor shows
  // their result itself, with its zoom's.
  using Listener = std::function<void(Change)>;
  void setListener(Listener listener) { listener_ = std::move(listener); }

  Picture() = default;
  Picture(Picture &&) = default;
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;
  Picture &operator=(Picture &&) = delete;

  // The source picture; null = none.
  const QImage &ImgCapt() const { return imgCapt_; }
  // The source's size: 0 x 0 without one.
  int ImgC_W() const { return imgCapt_.width(); }
  int ImgC_H() const { return imgCapt_.height(); }
  // The source's resolution, dots per inch.
  qint16 ImgC_DpiH() const { return dpiH_; }
  qint16 ImgC_DpiV() const { return dpiV_; }
  // N: saved at N x the base resolution, shown at 1/N scale.
  qint16 CoeffDpi() const { return coeffDpi_; }
  // The resolution at N = 1, fixed by each load.
  qint16 BaseDpiH() const { return baseDpiH_; }
  qint16 BaseDpiV() const { return baseDpiV_; }
  // The saved size: x CoeffDim when > 0, / -CoeffDim otherwise.
  double CoeffDim() const { return coeffDim_; }
  // Unsaved changes.
  bool DrapSauverImg() const { return drapSauverImg_; }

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
  // Takes a finished turn: the new picture, and its resolutions where it
  // records them (a quarter turn swaps them); the coefficients stay, and so
  // does the base resolution: after a quarter turn it is still the loaded
  // picture's, unswapped, and a save writes N x that base on each axis. That
  // is the program's rule, not an oversight: do not swap it here. Marks it
  // changed. A null result changes nothing, tells nobody and gives false.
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
  void markChanged() { drapSauverImg_ = true; }
  void markClean() { drapSauverImg_ = false; }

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
  void resetSize() { coeffDim_ = 1; }
  // Lowers the size coefficient until both saved sides are within kMaxSide
  // and the saved area within captfiles::sizePixelLimit(); true when it had
  // to.
  bool fitSavedSize();

  // The saved picture's size and resolutions.
  QSize savedSize() const;
  qint16 savedDpiH() const { return qint16(coeffDpi_ * baseDpiH_); }
  qint16 savedDpiV() const { return qint16(coeffDpi_ * baseDpiV_); }
  // The picture at its saved size and resolutions, for a save; null without
  // a picture, for a saved size of 0 or when it cannot be held.
  QImage savedPicture() const;

private:
  void tell(Change change) const {
    if (listener_)
      listener_(change);
  }

  QImage imgCapt_;
  qint16 dpiH_ = 0, dpiV_ = 0;
  qint16 coeffDpi_ = 1;
  qint16 baseDpiH_ = 0, baseDpiV_ = 0;
  double coeffDim_ = 0;
  bool drapSauverImg_ = false;
  Listener listener_;
};

} // namespace captpicture
