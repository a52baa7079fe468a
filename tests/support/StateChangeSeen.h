// Whether the window manager changed a window's _NET_WM_STATE, read in the
// program's own event stream: a state the program takes back at once may
// never reach the widget (Qt reads the property as it handles the change,
// when it may be gone again).
#pragma once

#include "util/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace testsupport {

class StateChangeSeen final : public QAbstractNativeEventFilter {
public:
  StateChangeSeen(const QWidget &w, uint32_t netWmState)
      : window_(static_cast<uint32_t>(w.winId())), atom_(netWmState) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~StateChangeSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  StateChangeSeen(const StateChangeSeen &) = delete;
  StateChangeSeen &operator=(const StateChangeSeen &) = delete;
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    const std::optional<x11::PropertyChange> e = x11::propertyChangeIn(eventType, message);
    seen = seen || (e && e->window == window_ && e->atom == atom_);
    return false;
  }
  bool seen = false;

private:
  uint32_t window_, atom_;
};

} // namespace testsupport
