#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The program's alert: one beep, then the message in a box with OK alone.
// `icon` is MyDialogBox's code (0 note, 1 caution, 2 question, 3 stop).
void BeepAlert(const QString &message, const QString &explanation = QString(), QWidget *parent = nullptr,
               int16_t icon = 0);
