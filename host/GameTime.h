#pragma once

#include <cstdint>

namespace host {

// Slack used when comparing accumulated game time against a due time, so that e.g. sixty
// frames of 1/60 s count as one full second despite float rounding of the step.
inline constexpr double kTimeEpsilon = 1e-5;

// The frame clock: frame time (scaled and unscaled), time since start and the time scale.
// One per running game; the frame loop calls Advance once at the start of every frame.
// Accumulated times are kept in double so long runs do not drift; the float accessors are
// what game code reads.
class GameTime {
 public:
  // Cap on one frame's unscaled time unless changed with SetMaxDelta.
  static constexpr float kDefaultMaxDelta = 1.0f / 3.0f;

  // Starts a new frame that lasted `unscaledDelta` seconds of real time. The value is clamped to
  // [0, MaxDelta()] (NaN counts as 0); the scaled frame time is that times TimeScale().
  void Advance(float unscaledDelta);

  // Scaled duration of the current frame in seconds.
  float DeltaTime() const { return deltaTime_; }
  // Real duration of the current frame in seconds, unaffected by the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since start, including the current frame.
  float Time() const { return static_cast<float>(time_); }
  double TimeExact() const { return time_; }
  // Real seconds since start, including the current frame.
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  double UnscaledTimeExact() const { return unscaledTime_; }

  // Factor from real to game time; 0 stops game time. Takes effect at the next Advance.
  float TimeScale() const { return timeScale_; }
  // Sets the time scale; a negative or NaN value is taken as 0.
  void SetTimeScale(float scale);

  // Number of frames started so far: 0 before the first Advance, n during the n-th frame.
  std::uint64_t FrameCount() const { return frameCount_; }

  // Longest unscaled frame Advance accepts (guards windowed play against long stalls).
  float MaxDelta() const { return maxDelta_; }
  // Sets the cap; a negative value is taken as 0, NaN is ignored.
  void SetMaxDelta(float maxDelta);

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float maxDelta_ = kDefaultMaxDelta;
  std::uint64_t frameCount_ = 0;
};

}  // namespace host
