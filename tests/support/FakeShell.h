#pragma once

// A shell of the tests' own behind one window's requests (app/AppShell.h),
// for the tests of a window linked without the program's shell. Each member
// does nothing and answers a neutral value, as the program without a shell
// does, except the enabling, which calls `enabling` when one is given: a
// test makes there what its window needs of the shell's enabling. Put in
// place while it lives; the shell before it comes back after.
//
// For the user-interface thread.

#include "app/App.h"
#include "app/AppShell.h"

#include <QString>

#include <functional>

namespace testsupport {

class FakeShell final : public AppShell {
public:
  explicit FakeShell(std::function<void()> enabling = {}) : enabling_(std::move(enabling)), previous_(App::shell()) {
    App::setShell(this);
  }
  ~FakeShell() override { App::setShell(previous_); }
  FakeShell(const FakeShell &) = delete;
  FakeShell &operator=(const FakeShell &) = delete;

  void EnableMenuBoutons() override {
    if (enabling_)
      enabling_();
  }
  void Event_MenuBarSelected() override {}
  QString MngFenetr(const QString &, qint8, bool, bool) override { return {}; }
  void ChgSegButtFront(bool) override {}
  void VrifDossImg(bool) override {}
  void QuitRequest() override {}
  void PanelOpening() override {}
  bool PanelCancelClosing(bool) override { return false; }
  void PollJobs() override {}
  void QuitTimer() override {}
  QTimer *PollerTimer() override { return nullptr; }
  bool MainWindowKeyDown(const QString &) override { return false; }
  void ClosePanel() override {}

private:
  std::function<void()> enabling_;
  AppShell *previous_;
};

} // namespace testsupport
