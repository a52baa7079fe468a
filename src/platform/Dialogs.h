#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWindow;

// The modal dialogs of the program: message dialog, plain box, open, save,
// folder and colour. Every dialog of the program comes through here, so
// tests can answer them without a window ever blocking.
namespace platform {

enum class MessageIcon { Note, Caution, Question, Stop, None };

struct MessageRequest {
  MessageIcon icon = MessageIcon::None;
  QString body;
  QString action;    // always shown
  QString cancel;    // shown when not empty
  QString alternate; // shown when not empty
  // The window the message concerns: it comes up over it. None: over the
  // active window.
  QWindow *over = nullptr;
};

// What a message dialog answered.
enum class MessageAnswer { Other = 0, Action = 1, Cancel = 2, Alternate = 3 };

struct FileRequest {
  QString title;
  QString startFolder;     // native path, may be empty
  QString nameFilter;      // Qt filter text ("Images (*.png *.jpg)"), empty for all files
  QString suggestedName;   // save dialogs only
  QWindow *over = nullptr; // the window that asks: the dialog comes up over it
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual MessageAnswer message(const MessageRequest &request) = 0;
  // A plain box with one button, for internal errors.
  virtual void plainBox(const QString &text) = 0;
  // Native paths of the chosen items, or none when cancelled.
  virtual std::optional<QString> openFile(const FileRequest &request) = 0;
  virtual std::optional<QString> saveFile(const FileRequest &request) = 0;
  virtual std::optional<QString> chooseFolder(const FileRequest &request) = 0;
  // The system colour picker; none when cancelled. offerAlpha: the picker
  // also offers the alpha value.
  virtual std::optional<QColor> pickColor(const QColor &initial, const QString &prompt, bool offerAlpha = true) = 0;
};

} // namespace platform
