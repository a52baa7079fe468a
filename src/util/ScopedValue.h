#pragma once

#include <utility>

// Sets a variable for the scope and gives it back its earlier value on the
// way out, however the scope ends (a return, an exception, a failed test
// assertion):
//
//   ScopedValue cleared(Fncts::AinitProg, false);
//
// The variable must outlive the guard. User-interface thread, as the flags
// it is meant for.
template <class T> class ScopedValue {
public:
  template <class U> ScopedValue(T &target, U &&value) : target_(target), saved_(std::move(target)) {
    target_ = std::forward<U>(value);
  }
  // Keeps the value only, for a scope that changes the variable itself.
  explicit ScopedValue(T &target) : target_(target), saved_(target) {}
  ~ScopedValue() { target_ = std::move(saved_); }

  ScopedValue(const ScopedValue &) = delete;
  ScopedValue &operator=(const ScopedValue &) = delete;

private:
  T &target_;
  T saved_;
};

template <class T, class U> ScopedValue(T &, U &&) -> ScopedValue<T>;
