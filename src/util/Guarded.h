#pragma once

#include "util/plain/Guarded.h"

#include <QObject>

namespace Fncts {

// Connects `sender`'s `signal` to `receiver`'s handler, which runs as a
// user-interface boundary: Guarded under `where`. The signal's arguments,
// if any, are not passed on.
template <typename Receiver, typename Sender, typename Signal>
QMetaObject::Connection ConnectGuarded(Receiver *receiver, Sender *sender, Signal signal, const char *where,
                                       void (Receiver::*handler)()) {
  return QObject::connect(sender, signal, receiver,
                          [receiver, where, handler] { Guarded(where, [&] { (receiver->*handler)(); }); });
}

} // namespace Fncts
