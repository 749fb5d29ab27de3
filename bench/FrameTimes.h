#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/Engine.h"

namespace bench_support {

// Times single headless frames of an engine (up to 65,536 of them); Report sets the "median_us"
// counter, the figure the frame budgets are about.
class FrameTimes {
 public:
  FrameTimes() { frames_.reserve(1 << 16); }

  void Step(host::Engine& engine, float delta = 1.0f / 60) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(delta);
    const auto end = std::chrono::steady_clock::now();
    const double micros = std::chrono::duration<double, std::micro>(end - start).count();
    totalMicros_ += micros;
    if (frames_.size() < frames_.capacity()) frames_.push_back(micros);
  }

  // The frame time below which a share `fraction` of the frames fall (0.5: the median).
  double PercentileMicros(double fraction) {
    if (frames_.empty()) return 0.0;
    const auto at = frames_.begin() + static_cast<long>(static_cast<double>(frames_.size() - 1) * fraction);
    std::nth_element(frames_.begin(), at, frames_.end());
    return *at;
  }
  double MedianMicros() { return PercentileMicros(0.5); }
  double TotalSeconds() const { return totalMicros_ * 1e-6; }

  void Report(benchmark::State& state) {
    if (!frames_.empty()) state.counters["median_us"] = MedianMicros();
  }

 private:
  std::vector<double> frames_;
  double totalMicros_ = 0.0;
};

}  // namespace bench_support
