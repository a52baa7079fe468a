#pragma once

// Shared by the editor's source files only.

#include "capture/plain/CropFrame.h"
#include "capture/plain/PictureModel.h"

#include <QString>

namespace captinternal {

constexpr int kMaxSide = captpicture::kMaxSide;

inline int roundHalfUp(double v) {
  return cropframe::round(v);
}

} // namespace captinternal
