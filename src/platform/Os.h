#pragma once

// Which desktop the program runs on. Every platform branch of the program
// asks here, so tests can run the Windows and macOS branches on Linux.
//
// Linux takes the Windows branch (`!isMac()`) except where a branch calls a
// Windows-only program or API, which checks `isWindows()` itself.
namespace platform {

enum class Os { Windows, Mac, Linux };

Os os();
inline bool isWindows() {
  return os() == Os::Windows;
}
inline bool isMac() {
  return os() == Os::Mac;
}
inline bool isLinux() {
  return os() == Os::Linux;
}

// Where the Super (Windows) key counts as Alt wherever the program reads
// Alt: on Linux, whose window managers (openbox, Xfce, KDE Plasma) take Alt
// with a mouse press to move the window under the pointer.
inline bool superKeyActsAsAlt() {
  return isLinux();
}

// Tests only: pretend to run on another desktop until the guard ends.
class ScopedOs {
public:
  explicit ScopedOs(Os pretend);
  ~ScopedOs();
  ScopedOs(const ScopedOs &) = delete;
  ScopedOs &operator=(const ScopedOs &) = delete;

private:
  Os saved_;
};

} // namespace platform
