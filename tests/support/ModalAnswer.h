#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

// Plays the user on the first modal box of type Box that shows while this
// object lives: every 20 ms it looks for the active modal widget and, once
// one is visible, hands it to `act`. answered() says whether it did.
//
//   testsupport::ModalAnswer<QMessageBox> answer([](QMessageBox &box) { box.close(); });
//   const auto result = dialogs.message(request); // runs the box's own loop
//   EXPECT_TRUE(answer.answered());
template <class Box> class ModalAnswer {
public:
  explicit ModalAnswer(std::function<void(Box &)> act) : act_(std::move(act)) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || answered_)
        return;
      answered_ = true;
      act_(*box);
    });
    poll_.start();
  }
  bool answered() const { return answered_; }

private:
  std::function<void(Box &)> act_;
  QTimer poll_;
  bool answered_ = false;
};

} // namespace testsupport
