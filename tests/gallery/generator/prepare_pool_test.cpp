#include "gallery/generator/PreparePool.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct TestPlan {
  int index = -1; // the item planned; -1: a default plan
  qint64 bytes = 0, early = 0;
};

struct TestResult {
  int index = -1;     // the item prepared; -1: a default result
  int planIndex = -2; // the plan it was given
  qint64 held = 0;
  qint64 heldBytes() const { return held; }
};

using Pool = gen::PreparePool<TestPlan, TestResult>;

TEST(GenPreparePool, GivesEveryItemInOrderPreparedOnce) {
  constexpr int kCount = 300;
  std::array<std::atomic<int>, kCount> planned{}, prepared{};
  Pool pool(
      "test pool", kCount, 4, 1 << 20,
      [&](int i) {
        planned[i].fetch_add(1);
        return TestPlan{i, 10, 0};
      },
      [&](int i, const TestPlan &plan, const std::function<void()> &) {
        prepared[i].fetch_add(1);
        if (i % 7 == 0) // some items take longer than the ones after them
          std::this_thread::sleep_for(200us);
        return TestResult{i, plan.index, 10};
      });
  for (int i = 0; i < kCount; ++i) {
    const TestResult r = pool.take(i);
    EXPECT_EQ(r.index, i);
    EXPECT_EQ(r.planIndex, i);
  }
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(planned[i].load(), 1) << "item " << i;
    EXPECT_EQ(prepared[i].load(), 1) << "item " << i;
  }
}

TEST(GenPreparePool, AThrowingJobGivesADefaultAndTheOthersGoOn) {
  Pool pool(
      "test pool", 8, 3, 1 << 20,
      [](int i) {
        if (i == 5)
          throw std::runtime_error("plan failed");
        return TestPlan{i, 1, 0};
      },
      [](int i, const TestPlan &plan, const std::function<void()> &) {
        if (i == 3)
          throw 42;
        return TestResult{i, plan.index, 1};
      });
  for (int i = 0; i < 8; ++i) {
    const TestResult r = pool.take(i);
    if (i == 3) {
      EXPECT_EQ(r.index, -1);
    } else if (i == 5) { // prepared after a default plan
      EXPECT_EQ(r.index, 5);
      EXPECT_EQ(r.planIndex, -1);
    } else {
      EXPECT_EQ(r.index, i);
      EXPECT_EQ(r.planIndex, i);
    }
  }
}

TEST(GenPreparePool, WithoutWorkersTakePreparesOnTheCallersThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  Pool pool(
      "test pool", 3, 0, 100,
      [](int i) {
        return TestPlan{i, 1, 0};
      },
      [&](int i, const TestPlan &plan, const std::function<void()> &release) {
        if (std::this_thread::get_id() != caller)
          elsewhere.fetch_add(1);
        release();
        return TestResult{i, plan.index, 1};
      });
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(pool.take(i).index, i);
  EXPECT_EQ(elsewhere.load(), 0);
}

struct Budget {
  qint64 bytes, early, held; // each item's plan and what its result holds
  int letIn;                 // items prepared while none is taken (budget 100)
};

// An item is let in when, with what is held, it stays within the budget,
// or when nothing is held; the part a job gives back early serves the next.
TEST(GenPreparePool, LetsItemsInWithinTheMemoryBudget) {
  const Budget rows[] = {
      {60, 0, 60, 1},   // the second would go over
      {50, 0, 50, 2},   // exactly the budget
      {500, 0, 500, 1}, // over the budget alone: let in when nothing is held
      {60, 50, 10, 5},  // 10 held a picture: four of them and a fifth's 60 fit
      {30, 0, 0, 8},    // nothing kept: every item
  };
  for (const Budget &b : rows) {
    std::atomic<int> prepared{0};
    {
      Pool pool(
          "test pool", 8, 4, 100,
          [&](int i) {
            return TestPlan{i, b.bytes, b.early};
          },
          [&](int i, const TestPlan &plan, const std::function<void()> &release) {
            release();
            prepared.fetch_add(1);
            return TestResult{i, plan.index, b.held};
          });
      ASSERT_TRUE(testsupport::waitUntil([&] { return prepared.load() >= b.letIn; })) << "bytes " << b.bytes;
      std::this_thread::sleep_for(50ms); // nothing more is let in
      EXPECT_EQ(prepared.load(), b.letIn) << "bytes " << b.bytes << " early " << b.early << " held " << b.held;
      // Taking an item frees what it held: the next comes in.
      if (b.letIn < 8) {
        EXPECT_EQ(pool.take(0).index, 0);
        EXPECT_TRUE(testsupport::waitUntil([&] { return prepared.load() > b.letIn; })) << "bytes " << b.bytes;
      }
    }
  }
}

TEST(GenPreparePool, AStopLeavesTheItemsNotLetInUnstarted) {
  std::atomic<int> started{0};
  {
    Pool pool(
        "test pool", 100, 4, 100,
        [](int i) {
          return TestPlan{i, 100, 0};
        },
        [&](int i, const TestPlan &plan, const std::function<void()> &) {
          started.fetch_add(1);
          return TestResult{i, plan.index, 100};
        });
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.load() == 1; }));
    EXPECT_EQ(pool.take(0).index, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.load() == 2; }));
    EXPECT_EQ(pool.take(1).index, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.load() == 3; }));
    // The pool ends with three workers waiting to let items in.
  }
  EXPECT_EQ(started.load(), 3);
}

} // namespace
