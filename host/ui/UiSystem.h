#pragma once

#include <functional>
#include <map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "host/Ref.h"
#include "host/ui/UiDrawItem.h"
#include "host/ui/UiHit.h"
#include "host/ui/UiRect.h"

namespace host {

class Canvas;
class Engine;
class PointerReceiver;
class SceneObject;

// The UI of one engine: its canvases, the screen they are laid out on, what to draw, what lies under
// a screen point, and the delivery of pointer presses and moves to buttons, sliders and other
// receivers. Owned by whoever runs the game (made before the engine, destroyed after it); canvases
// join it while enabled. Screen points are pixels from the lower-left corner (y up).
//
// Order: within a canvas, hierarchy order (a parent before its children, earlier siblings first) is
// drawing order, so later elements are on top. Screen-space canvases are above world-space ones;
// among them a higher sorting order is on top (ties: the one enabled later). World-space canvases
// are ordered by distance from their camera. Inactive objects, disabled graphics and graphics with
// raycastTarget false are never hit; a hit graphic blocks the pointer for everything under it.
class UiSystem {
 public:
  // Joins `engine`: reachable as engine.FindService<UiSystem>().
  void Attach(Engine& engine);

  // The screen (window) size in pixels used when none is given; 1280 x 720 until set.
  void SetScreenSize(const glm::vec2& size) { screenSize_ = size; }
  const glm::vec2& ScreenSize() const { return screenSize_; }

  // Called by Canvas when enabled and disabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled root canvases, drawing order (world-space first, then screen-space bottom to top).
  std::vector<Canvas*> RootCanvases() const;

  // Every enabled graphic to draw, bottom first.
  std::vector<UiDrawItem> DrawList() const { return DrawList(screenSize_); }
  std::vector<UiDrawItem> DrawList(const glm::vec2& screenSize) const;
  // Every hit under `screenPoint`, topmost first.
  std::vector<UiHit> Raycast(const glm::vec2& screenPoint) const { return Raycast(screenPoint, screenSize_); }
  std::vector<UiHit> Raycast(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;

  // Pointer input, fed by the input layer (mouse: one id; touches: one id per finger). Down presses
  // the receiver under the point, Move updates hover and drags the pressed receiver, Up releases it
  // (a click when released over the same receiver), Leave ends a pointer that left the screen (a
  // lifted finger): exit, and a release without click if it was still down.
  void PointerDown(int pointerId, const glm::vec2& point);
  void PointerMove(int pointerId, const glm::vec2& point);
  void PointerUp(int pointerId, const glm::vec2& point);
  void PointerLeave(int pointerId);
  // Whether the pointer's last known point is over a UI element that takes hits.
  bool IsPointerOverUi(int pointerId) const;
  // Topmost element under the pointer's last known point, or null.
  SceneObject* HoveredObject(int pointerId) const;
  bool IsPointerDown(int pointerId) const;

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool down = false;
    Ref<SceneObject> hoveredObject;
    Ref<PointerReceiver> hovered;
    Ref<PointerReceiver> pressed;
  };
  using Visitor = std::function<void(SceneObject&, const glm::mat3&, const UiRect&)>;

  void Visit(Canvas& root, const glm::vec2& screenSize, const Visitor& visitor) const;
  std::vector<Canvas*> ScreenCanvasesTopFirst() const;
  static PointerReceiver* ReceiverFor(SceneObject* hit);
  // Moves the pointer to `point` and sends enter and exit; returns the topmost hit object.
  SceneObject* UpdateHover(int pointerId, Pointer& pointer, const glm::vec2& point);
  void Send(PointerReceiver& receiver, const char* hook, const std::function<void()>& call) const;

  Engine* engine_ = nullptr;
  glm::vec2 screenSize_{1280.0f, 720.0f};
  std::vector<Canvas*> canvases_;  // in the order enabled
  std::map<int, Pointer> pointers_;
};

}  // namespace host
