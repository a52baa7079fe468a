#pragma once

#include "platform/Screens.h"

namespace platform {

// The displays as Qt sees them.
class QtScreens final : public Screens {
public:
  QSize primarySize() const override;
  QRect primaryGeometry() const override;
  qreal scaleFactor(const QWidget *window) const override;
  bool isDarkMode() const override;
};

} // namespace platform
