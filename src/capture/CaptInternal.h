#pragma once

// Shared by the editor's source files only.

#include "capture/plain/CropFrame.h"

#include <QString>

namespace captinternal {

constexpr int kMaxSide = 32767;

inline int roundHalfUp(double v) {
  return cropframe::round(v);
}

} // namespace captinternal
