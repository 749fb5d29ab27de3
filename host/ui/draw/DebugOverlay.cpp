/*
 * Keeps recent frame times in a ring buffer and draws them with scene and renderer counts in a
 * small ImGui window. AddFrame fills the ring whether or not the window is visible, so the graph
 * has its history as soon as it is shown. Draw needs a current ImGui frame.
 */
#include "host/ui/draw/DebugOverlay.h"

#include <algorithm>

#include <imgui.h>

#include "host/Engine.h"
#include "host/render/gl/GlRenderer.h"

namespace host {

void DebugOverlay::AddFrame(float seconds) {
  // Once the ring is full, `next_` is the oldest entry, which is overwritten.
  frames_[next_] = seconds;
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

float DebugOverlay::FramesPerSecond() const {
  float total = 0.0f;
  for (int i = 0; i < count_; ++i) total += frames_[i];
  // Divides frames by total time, so slow frames weigh more: 10 ms and 30 ms give 2 / 0.04 = 50.
  return total > 0.0f ? count_ / total : 0.0f;
}

void DebugOverlay::Draw(const Engine& engine, const RenderStats& stats) const {
  if (!visible) return;
  std::array<float, kHistory> ordered{};
  float worst = 0.0f;
  for (int i = 0; i < count_; ++i) {
    // Unrolls the ring oldest first. When full with `next_` at 5, i = 0 reads slot 5; adding
    // kHistory keeps the index from going negative.
    ordered[i] = frames_[(next_ - count_ + i + kHistory) % kHistory] * 1000.0f;
    worst = std::max(worst, ordered[i]);
  }
  size_t objects = 0, components = 0;
  for (const SceneObject* object : engine.Objects()) {
    ++objects;
    components += object->Components().size();
  }
  // Top right, clear of the objective list in the top-left corner.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The pivot (1, 0) pins the window's top-right corner, so it grows leftwards as its text widens.
  ImGui::SetNextWindowPos(ImVec2(display.x - 8.0f, 8.0f), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("debug", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
  ImGui::SetWindowFontScale(0.5f);
  ImGui::Text("%.0f fps  %.2f ms (worst %.2f)", FramesPerSecond(), count_ ? ordered[count_ - 1] : 0.0f, worst);
  // The scale never drops below 16.7 ms, so short frames stay low in the graph.
  ImGui::PlotLines("##frames", ordered.data(), count_, 0, nullptr, 0.0f, std::max(worst, 16.7f), ImVec2(240.0f, 48.0f));
  ImGui::Text("scene %s", engine.CurrentSceneName().c_str());
  ImGui::Text("objects %zu  components %zu", objects, components);
  ImGui::Text("draw calls %d  meshes %d  triangles %lld", stats.drawCalls, stats.meshes, stats.triangles);
  ImGui::Text("lights %d  particles %d", stats.lights, stats.particles);
  ImGui::End();
}

}  // namespace host
