#include "platform/Os.h"

namespace platform {
namespace {
constexpr Os nativeOs() {
#if defined(Q_OS_WIN) || defined(_WIN32)
  return Os::Windows;
#elif defined(__APPLE__)
  return Os::Mac;
#else
  return Os::Linux;
#endif
}
Os currentOs = nativeOs();
} // namespace

Os os() {
  return currentOs;
}

ScopedOs::ScopedOs(Os pretend) : saved_(currentOs) {
  currentOs = pretend;
}
ScopedOs::~ScopedOs() {
  currentOs = saved_;
}

} // namespace platform
