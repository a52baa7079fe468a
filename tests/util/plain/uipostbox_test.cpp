#include "util/plain/UiPostBox.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Workers hand over what they made: every call runs on the box's thread,
// each worker's calls in the order it posted them, and what a worker wrote
// before posting is what the call reads (unlocked data, ordered by the
// hand-over alone: the thread checker sees that order).
TEST(UiPostBox, CallsFromWorkersRunOnTheBoxsThreadInTheirOrder) {
  Fncts::UiPostBox box;
  constexpr int kWorkers = 4, kCalls = 100;
  QThread *const uiThread = QThread::currentThread();
  std::vector<std::vector<int>> seen(kWorkers);
  int offThread = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kCalls; ++i) {
        auto made = std::make_shared<std::vector<int>>(64, i); // plain data, written here
        ASSERT_TRUE(box.post("worker call", [&, w, made] {
          if (QThread::currentThread() != uiThread)
            ++offThread;
          seen[w].push_back(made->back());
        }));
      }
    });
  }
  for (std::thread &t : workers)
    t.join();
  ASSERT_TRUE(testsupport::waitUntil([&] {
    size_t all = 0;
    for (const auto &s : seen)
      all += s.size();
    return all == size_t(kWorkers * kCalls);
  }));
  EXPECT_EQ(offThread, 0);
  for (const auto &s : seen) {
    ASSERT_EQ(s.size(), size_t(kCalls));
    for (int i = 0; i < kCalls; ++i)
      EXPECT_EQ(s[i], i);
  }
}

// A box deleted before its calls came up drops them: they never run, and
// what they hold is let go.
TEST(UiPostBox, ABoxDeletedFirstDropsItsWaitingCalls) {
  auto box = std::make_unique<Fncts::UiPostBox>();
  auto held = std::make_shared<int>(7);
  int ran = 0;
  std::thread worker([&, held] {
    for (int i = 0; i < 3; ++i)
      box->post("dropped call", [&ran, held] { ++ran; });
  });
  worker.join();
  EXPECT_GT(held.use_count(), 1);
  box.reset();
  EXPECT_EQ(held.use_count(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 0);
}

// A posted call that throws is its own boundary: the failure is logged
// under the name it was posted with, and the calls after it still run.
TEST(UiPostBox, ACallThatThrowsIsLoggedUnderItsNameAndTheNextOnesRun) {
  static std::vector<std::string> logged; // the handler takes no capture
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext &, const QString &text) { logged.push_back(text.toStdString()); });
  Fncts::UiPostBox box;
  int ran = 0;
  std::thread worker([&] {
    box.post("failing hand-over", [] { throw std::runtime_error("no room"); });
    box.post("next hand-over", [&ran] { ++ran; });
  });
  worker.join();
  EXPECT_TRUE(testsupport::waitUntil([&] { return ran == 1; }));
  qInstallMessageHandler(previous);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("failing hand-over", 0), 0u) << logged[0];
}

} // namespace
