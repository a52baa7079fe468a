#pragma once

#include "util/plain/Guarded.h"

#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace gen {

// Workers that prepare the items 0 .. count-1 of a list ahead of one
// consumer, which takes them in order with take(). Each item is planned and
// prepared once, on a worker (or by take() itself when there is no worker).
//
// The look-ahead is bounded by memory, not by a number of items: a worker
// starts an item only when its working memory, with what the other workers
// hold and the prepared items not yet taken, stays within the budget. Items
// are let in in the list's order, and one item is always let in when nothing
// is held, so the item the consumer waits for can always start.
//
// Plan: what preparing an item will take, known before the work (default-
// constructible): `bytes`, the most working memory it holds at once, and
// `early`, the part of it the job gives back when it calls `release` (a
// decoded picture freed once scaled, say).
// Result: the prepared item (default-constructible, movable); `heldBytes()`
// the memory it holds until taken.
//
// A job that throws is logged under `where` and gives a default Plan or
// Result; the other items go on. The destructor is the stop: items not yet
// let in are never started, the ones under work are finished, the workers
// joined.
template <class Plan, class Result> class PreparePool {
public:
  using PlanJob = std::function<Plan(int index)>;
  using PrepareJob = std::function<Result(int index, const Plan &plan, const std::function<void()> &release)>;

  PreparePool(const char *where, int count, int workers, qint64 budget, PlanJob plan, PrepareJob prepare)
      : where_(where), count_(count), budget_(budget), plan_(std::move(plan)), prepare_(std::move(prepare)),
        results_(std::max(count, 0)) {
    for (int i = 0; i < workers && i < count_; ++i)
      threads_.emplace_back([this] { work(); });
  }
  ~PreparePool() {
    {
      std::lock_guard lock(m_);
      cancel_ = true;
    }
    cv_.notify_all();
    for (auto &t : threads_)
      t.join();
  }
  PreparePool(const PreparePool &) = delete;
  PreparePool &operator=(const PreparePool &) = delete;

  // The item `index`, waiting until it is prepared. Each index is taken
  // once, from the thread that made the pool.
  Result take(int index) {
    std::unique_lock lock(m_);
    if (threads_.empty()) { // no worker: prepare here
      lock.unlock();
      const Plan plan = planOf(index);
      return run(index, plan, [] {});
    }
    cv_.wait(lock, [&] { return results_[index].has_value(); });
    Result r = std::move(*results_[index]);
    results_[index].reset();
    used_ -= r.heldBytes();
    lock.unlock();
    cv_.notify_all();
    return r;
  }

private:
  Plan planOf(int index) {
    Plan plan;
    Fncts::Guarded(where_, [&] { plan = plan_(index); });
    return plan;
  }
  Result run(int index, const Plan &plan, const std::function<void()> &release) {
    Result r;
    Fncts::Guarded(where_, [&] { r = prepare_(index, plan, release); });
    return r;
  }

  void work() {
    while (true) {
      int index;
      {
        std::lock_guard lock(m_);
        if (cancel_ || next_ >= count_)
          return;
        index = next_++;
      }
      const Plan plan = planOf(index);
      {
        std::unique_lock lock(m_);
        cv_.wait(lock,
                 [&] { return cancel_ || (admitted_ == index && (used_ == 0 || used_ + plan.bytes <= budget_)); });
        if (cancel_)
          return;
        ++admitted_;
        used_ += plan.bytes;
      }
      cv_.notify_all();
      qint64 charged = plan.bytes;
      const auto release = [&] {
        {
          std::lock_guard lock(m_);
          const qint64 freed = std::min(plan.early, charged);
          used_ -= freed;
          charged -= freed;
        }
        cv_.notify_all();
      };
      Result r = run(index, plan, release);
      {
        std::lock_guard lock(m_);
        used_ += r.heldBytes() - charged;
        results_[index] = std::move(r);
      }
      cv_.notify_all();
    }
  }

  const char *const where_;
  const int count_;
  const qint64 budget_;
  const PlanJob plan_;
  const PrepareJob prepare_;
  std::mutex m_;
  std::condition_variable cv_;
  int next_ = 0, admitted_ = 0;
  qint64 used_ = 0;
  bool cancel_ = false;
  std::vector<std::optional<Result>> results_;
  std::vector<std::thread> threads_;
};

} // namespace gen
