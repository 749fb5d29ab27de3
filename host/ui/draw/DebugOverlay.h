#pragma once

#include <array>
#include <string>

namespace host {

class Engine;
struct RenderStats;

// The F3 overlay: frames per second, a graph of recent frame times, and counts of objects,
// components and what the renderer drew. Draw it inside a UI frame (UiRenderer::Draw's overlay).
class DebugOverlay {
 public:
  static constexpr int kHistory = 120;

  bool visible = false;

  void Toggle() { visible = !visible; }
  // Records a frame that took `seconds` of real time.
  void AddFrame(float seconds);
  // Average frames per second over the recorded history.
  float FramesPerSecond() const;
  // Draws the overlay window when visible.
  void Draw(const Engine& engine, const RenderStats& stats) const;

 private:
  std::array<float, kHistory> frames_{};
  int next_ = 0;
  int count_ = 0;
};

}  // namespace host
