#pragma once

// The largest block of memory asked for while a watch is on, through the
// sanitizer runtime's allocation hooks (AddressSanitizer builds only; the
// watch reports itself unavailable elsewhere, and tests that need it skip).

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QV_TEST_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_TEST_ALLOCATION_HOOKS 1
#endif
#endif
#if defined(QV_TEST_ALLOCATION_HOOKS)
// The sanitizer runtime's hook, as its interface header declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));
#endif

namespace testsupport {

class LargestBlockWatch {
public:
  static constexpr bool available() {
#if defined(QV_TEST_ALLOCATION_HOOKS)
    return true;
#else
    return false;
#endif
  }
  LargestBlockWatch() {
    largest().store(0);
    watching().store(true);
  }
  ~LargestBlockWatch() {
    watching().store(false);
  }
  LargestBlockWatch(const LargestBlockWatch &) = delete;
  LargestBlockWatch &operator=(const LargestBlockWatch &) = delete;
  // The largest block asked for since the watch began, in bytes.
  size_t largestBlock() const {
    return largest().load();
  }

private:
  static std::atomic<size_t> &largest() {
    static std::atomic<size_t> value{0};
    return value;
  }
  static std::atomic<bool> &watching() {
    static std::atomic<bool> on{false};
#if defined(QV_TEST_ALLOCATION_HOOKS)
    // Put in place once for the process.
    static const bool installed = [] {
      __sanitizer_install_malloc_and_free_hooks(
          [](const volatile void *, size_t size) {
            if (!watching().load(std::memory_order_relaxed))
              return;
            // Only ever grows, whichever of two threads allocating at once
            // comes last.
            size_t seen = largest().load();
            while (size > seen && !largest().compare_exchange_weak(seen, size)) {
            }
          },
          [](const volatile void *) {});
      return true;
    }();
    (void)installed;
#endif
    return on;
  }
};

} // namespace testsupport
