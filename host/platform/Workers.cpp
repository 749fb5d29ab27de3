/*
 * Runs one callable on several threads at once and joins them all before returning.
 */
#include "host/platform/Workers.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace host {

void RunOnWorkers(std::size_t most, const std::function<void()>& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)most;
  work();
#else
  // For `most` 8 on 4 cores, 3 helpers start and the caller is the fourth; an unknown core count
  // of 0 is taken as 1.
  const std::size_t count = std::min<std::size_t>(most, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> helpers;
  struct JoinAll {
    std::vector<std::thread>& threads;
    ~JoinAll() {
      for (std::thread& thread : threads) thread.join();
    }
  } join{helpers};
  for (std::size_t i = 1; i < count; ++i) helpers.emplace_back(work);
  work();
#endif
}

}  // namespace host
