#pragma once

// Shared by the editor's source files only.

#include "capture/CropFrame.h"
#include "platform/Services.h"

#include <QString>

namespace captinternal {

constexpr int kMaxSide = 32767;

inline int roundHalfUp(double v) {
  return cropframe::round(v);
}

inline int dpmFromDpi(int dpi) {
  return roundHalfUp(dpi / 0.0254);
}

// The platform's plain message box, for internal errors.
inline void plainBox(const QString &text) {
  platform::dialogs().plainBox(text);
}

} // namespace captinternal
