#pragma once

#include <memory>
#include <utility>
#include <version>

#if defined(__cpp_lib_atomic_shared_ptr)
#include <atomic>
#else
#include <mutex>
#endif

namespace host {

// A shared_ptr read and replaced from several threads: std::atomic<std::shared_ptr<T>> where the C++
// library has it, a pointer behind a mutex where it does not (Emscripten 3.1's libc++).
template <class T>
class AtomicSharedPtr {
 public:
  std::shared_ptr<T> load() const {
#if defined(__cpp_lib_atomic_shared_ptr)
    return pointer_.load();
#else
    std::lock_guard lock(mutex_);
    return pointer_;
#endif
  }

  void store(std::shared_ptr<T> desired) {
#if defined(__cpp_lib_atomic_shared_ptr)
    pointer_.store(std::move(desired));
#else
    std::lock_guard lock(mutex_);
    pointer_ = std::move(desired);
#endif
  }

  // Replaces the pointer with `desired` if it still is `expected`; otherwise loads it into `expected`.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
#if defined(__cpp_lib_atomic_shared_ptr)
    return pointer_.compare_exchange_weak(expected, std::move(desired));
#else
    std::lock_guard lock(mutex_);
    if (pointer_ == expected) {
      pointer_ = std::move(desired);
      return true;
    }
    expected = pointer_;
    return false;
#endif
  }

 private:
#if defined(__cpp_lib_atomic_shared_ptr)
  std::atomic<std::shared_ptr<T>> pointer_;
#else
  mutable std::mutex mutex_;
  std::shared_ptr<T> pointer_;
#endif
};

}  // namespace host
