#pragma once

#include "platform/Sounds.h"

namespace platform {

// Sounds through Qt Multimedia, the beep through the application.
class QtSounds final : public Sounds {
public:
  std::shared_ptr<Sound> load(const QString &filePath) override;
  void beep() override;
};

} // namespace platform
