#pragma once

#include <cstddef>
#include <functional>

namespace host {

// Runs `work` on the calling thread and on helper threads, at most `most` in all and no more than the
// machine has cores, and returns when every one is done. `work` takes its jobs from a shared queue.
// A build without threads (the web build) runs it once on the calling thread.
void RunOnWorkers(std::size_t most, const std::function<void()>& work);

}  // namespace host
