#pragma once

#include "platform/Dialogs.h"

class QRect;
class QWidget;
class QWindow;

namespace platform {

// Makes a dialog that is about to be shown transient for the window kept on
// top (the measuring panel, or the key viewer) when one is shown: window
// managers keep a dialog above the window it is transient for, in that
// window's layer, where a dialog of no window stays in the normal layer,
// under the panel.
void KeepInFrontOfWindowKeptOnTop(QWidget &dialog);

// Puts a window about to be shown so that its frame comes up centred over
// `over` (a window's frame, or a screen), inside `area`: the window
// manager's frame as `frameLike` (else the active window) has it, until the
// window has one of its own.
void PlaceFrameCentred(QWidget &window, const QRect &over, const QRect &area, const QWindow *frameLike = nullptr);

// The dialogs as Qt's message boxes and file and colour dialogs.
class QtDialogs final : public Dialogs {
public:
  MessageAnswer message(const MessageRequest &request) override;
  void plainBox(const QString &text) override;
  std::optional<QString> openFile(const FileRequest &request) override;
  std::optional<QString> saveFile(const FileRequest &request) override;
  std::optional<QString> chooseFolder(const FileRequest &request) override;
  std::optional<QColor> pickColor(const QColor &initial, const QString &prompt, bool offerAlpha = true) override;
};

} // namespace platform
