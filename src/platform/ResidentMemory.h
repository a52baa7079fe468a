#pragma once

#include <QtGlobal>

// How much memory the process holds in RAM now (its resident set), so that
// a budget can leave room for what is already there. Any thread may ask.
namespace platform {

class ResidentMemory {
public:
  virtual ~ResidentMemory() = default;
  // In bytes; 0 when the system does not tell.
  virtual qint64 bytes() const = 0;
};

class SystemResidentMemory final : public ResidentMemory {
public:
  qint64 bytes() const override;
};

} // namespace platform
