#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <functional>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; gives
// the condition's last value. Every wait in the tests is bounded.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// The folder that holds the program's resources beside the test executables.
QString resourcesDir();

} // namespace testsupport
