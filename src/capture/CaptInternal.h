#pragma once

// Shared by the editor's source files only.

#include "capture/plain/CropFrame.h"

#include <QString>

namespace captinternal {

constexpr int kMaxSide = 32767;

inline int roundHalfUp(double v) {
  return cropframe::round(v);
}

inline int dpmFromDpi(int dpi) {
  return roundHalfUp(dpi / 0.0254);
}

} // namespace captinternal
