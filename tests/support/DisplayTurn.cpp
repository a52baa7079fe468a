#include "DisplayTurn.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

std::string env(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// The display CTest gave the test from its first resource group, "" when it
// gave none (no resource file); sets why when the group is malformed.
std::string displayFromCTest(std::string &why) {
  if (env("CTEST_RESOURCE_GROUP_COUNT").empty())
    return "";
  if (env("CTEST_RESOURCE_GROUP_0").find("display") == std::string::npos) {
    why = "CTest gave the test no display (CTEST_RESOURCE_GROUP_0 is \"" + env("CTEST_RESOURCE_GROUP_0") + "\")";
    return "";
  }
  // "id:N,slots:1"
  const std::string given = env("CTEST_RESOURCE_GROUP_0_DISPLAY");
  const std::size_t id = given.find("id:");
  const std::size_t end = given.find(',', id);
  std::string number =
      id == std::string::npos ? "" : given.substr(id + 3, end == std::string::npos ? end : end - id - 3);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    why = "CTest's display \"" + given + "\" (CTEST_RESOURCE_GROUP_0_DISPLAY) names no display number";
    return "";
  }
  return ":" + number;
}

} // namespace

std::string takeDisplayTurn() {
  std::string why;
  const std::string given = displayFromCTest(why);
  if (!why.empty())
    return why;
  if (!given.empty())
    setenv("DISPLAY", given.c_str(), 1);
  const std::string display = env("DISPLAY");
  if (display.empty())
    return "no X display: DISPLAY is not set";
  if (env("QV_DISPLAY_TURN") == display)
    return ""; // the program that started this one holds the turn
  // One file per display number on this machine: ":3" and "unix:3.0" are
  // the same server.
  std::string number = display.substr(display.rfind(':') + 1);
  number = number.substr(0, number.find('.'));
  const std::string path = "/tmp/qv-x-display-" + number + ".lock";
  // Not inherited: a window manager or program a test leaves running must
  // not keep the display taken after the test program ends.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    return "cannot open " + path + ": " + std::strerror(errno);
  int seconds = std::atoi(env("QV_DISPLAY_WAIT_SECONDS").c_str());
  if (seconds <= 0)
    seconds = 900;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR)
      return "cannot lock " + path + ": " + std::strerror(errno);
    if (std::chrono::steady_clock::now() >= deadline)
      return "display " + display + " still taken by another test program after " + std::to_string(seconds) +
             " s (lock " + path + ")";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Held until the program ends (the descriptor is never closed).
  setenv("QV_DISPLAY_TURN", display.c_str(), 1);
  return "";
}

} // namespace testsupport
