#pragma once

#include "platform/AppLifetime.h"

#include <QObject>

// The one-instance idiom of the windows, the menu bar and the application
// object: one object of the class for the run, made on first use by the
// class's own get(), reached by existing() (null before that and once it is
// deleted), and deleted with the application's lifetime if it is still
// there at the end, so no window outlives the QApplication.
//
// The class calls adopt(this) at the start of its constructor (so that what
// its making reaches and calls back finds this one instance) and forget(this)
// in its destructor. User-interface thread only.
template <class T> class OneInstance {
public:
  static T *existing() { return instance_; }

  static void adopt(T *object) {
    instance_ = object;
    // A deletion that skips the destructor's forget (none should) still
    // leaves no dangling instance.
    QObject::connect(object, &QObject::destroyed, [object] { forget(object); });
    platform::AppLifetime::deleteAtEnd(object);
  }

  static void forget(const T *object) {
    if (instance_ == object)
      instance_ = nullptr;
  }

private:
  static inline T *instance_ = nullptr;
};
