/*
 * Links lifetimes into a stack through previous_, with the newest in gCurrent, and files release
 * functions with that newest one; the destructor runs its own releases before the outer lifetime
 * comes back in force.
 */
#include "platform/AppLifetime.h"

#include <QPointer>
#include <cstdio>
#include <exception>

namespace platform {
namespace {
AppLifetime *gCurrent = nullptr;
}

AppLifetime::AppLifetime() : previous_(gCurrent) {
  gCurrent = this;
}

AppLifetime::~AppLifetime() {
  releaseAll();
  if (gCurrent == this)
    gCurrent = previous_;
}

AppLifetime *AppLifetime::current() {
  return gCurrent;
}

void AppLifetime::atEnd(std::function<void()> release) {
  if (gCurrent && release)
    gCurrent->releases_.push_back(std::move(release));
}

void AppLifetime::deleteAtEnd(QObject *object) {
  if (!object)
    return;
  atEnd([guard = QPointer<QObject>(object)] { delete guard.data(); });
}

bool AppLifetime::ending() {
  return gCurrent && gCurrent->ending_;
}

void AppLifetime::releaseAll() {
  ending_ = true;
  while (!releases_.empty()) {
    // Taken off the list before it runs, because a release may call atEnd, which pushes onto this
    // same vector.
    std::function<void()> release = std::move(releases_.back());
    releases_.pop_back();
    try {
      release();
    } catch (const std::exception &e) {
      std::fprintf(stderr, "AppLifetime, a release failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "AppLifetime, a release failed\n");
    }
  }
  ending_ = false;
}

} // namespace platform
