#pragma once

#include <QObject>
#include <functional>
#include <vector>

// The owner of what the program makes once and keeps for the run: the
// platform services' Qt implementations, the shared sounds and pictures, the
// one-instance windows, the menu bar and the application object. main (and
// the test main) makes one right after the QApplication; its end releases
// everything handed to it, the last handed over first, while the
// QApplication still lives, so no Qt object is left for the C++ exit
// handlers (Qt Multimedia's sample cache, the platform plugin and the
// application are gone by then).
//
// The newest lifetime is the one in force; a test may make one of its own
// for what it makes, inside the test main's.
//
// Without a lifetime in force (code run before main made one) nothing is
// released: the object stays until the process ends, never destroyed after
// the application. User-interface thread only.
namespace platform {

class AppLifetime {
public:
  AppLifetime();
  ~AppLifetime(); // releaseAll()
  AppLifetime(const AppLifetime &) = delete;
  AppLifetime &operator=(const AppLifetime &) = delete;

  // The lifetime in force, or null.
  static AppLifetime *current();
  // Runs release at the end of the lifetime in force.
  static void atEnd(std::function<void()> release);
  // Deletes the object at the end unless it is gone by then.
  static void deleteAtEnd(QObject *object);
  // True while the releases run.
  static bool ending();

  // Runs every release, the last handed over first, and those the releases
  // themselves hand over. Each release is guarded: one that throws does not
  // keep the others from running.
  void releaseAll();

private:
  AppLifetime *previous_; // in force again at the end of this one (tests nest them)
  std::vector<std::function<void()>> releases_;
  bool ending_ = false;
};

} // namespace platform
