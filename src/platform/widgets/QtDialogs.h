#pragma once

#include "platform/Dialogs.h"

namespace platform {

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
