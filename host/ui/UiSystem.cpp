/*
 * Lays out the enabled canvases on demand and uses that one walk both to list what to draw and to
 * find what lies under a point. Nothing laid out is kept between calls, so results follow the
 * scene as it stands. Pointer input builds on the hit test: each event first refreshes the hover,
 * then acts on the receiver remembered from the press. State per pointer id lives in `pointers_`
 * from its first event until PointerLeave, and hooks reach receivers through Send.
 */
#include "host/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

#include "host/Engine.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerReceiver.h"
#include "host/ui/RectTransform.h"

namespace host {

void UiSystem::Attach(Engine& engine) {
  engine_ = &engine;
  engine.AttachService<UiSystem>(this);
}

// Adding a canvas twice keeps its first place, which matters because the list order breaks ties in
// sorting order.
void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// Only screen canvases are sorted. The sort must be stable so that equal sorting orders keep the
// order of enabling: A(1), B(0), C(1) come out as B, A, C, with C on top.
std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> world, screen;
  for (Canvas* canvas : canvases_)
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
      (canvas->renderMode == CanvasRenderMode::WorldSpace ? world : screen).push_back(canvas);
  std::stable_sort(screen.begin(), screen.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  world.insert(world.end(), screen.begin(), screen.end());
  return world;
}

std::vector<Canvas*> UiSystem::ScreenCanvasesTopFirst() const {
  std::vector<Canvas*> screen;
  for (Canvas* canvas : RootCanvases())
    if (canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) screen.push_back(canvas);
  std::reverse(screen.begin(), screen.end());
  return screen;
}

// Walks depth first, calling the visitor on a parent before its children, which gives drawing
// order. The root's own state is not checked here; callers pass canvases from RootCanvases, which
// has done so.
void UiSystem::Visit(Canvas& root, const glm::vec2& screenSize, const Visitor& visitor) const {
  std::function<void(SceneObject&, const glm::mat3&, const UiRect&)> walk =
      [&](SceneObject& object, const glm::mat3& toCanvas, const UiRect& rect) {
        visitor(object, toCanvas, rect);
        for (Transform* child : object.GetTransform().Children()) {
          SceneObject& next = child->GetOwner();
          // ActiveSelf is enough, because an inactive parent has already ended the walk above this
          // child.
          if (!next.ActiveSelf() || next.IsDestroyed()) continue;
          bool hidden = false;
          // A disabled nested canvas hides its object and everything below it, not just itself.
          for (Canvas* canvas : next.GetComponents<Canvas>()) hidden = hidden || !canvas->Enabled();
          if (hidden) continue;
          RectTransform::Placement placement = RectTransform::Place(next.GetComponent<RectTransform>(), *child, rect);
          // The child's matrix goes on the right: a point is taken to the parent's space first and
          // from there to the canvas. The child's rectangle in turn becomes the one its own
          // children are placed in.
          walk(next, toCanvas * placement.toParent, placement.rect);
        }
      };
  walk(root.GetOwner(), glm::mat3(1.0f), root.RootRect(screenSize));
}

std::vector<UiDrawItem> UiSystem::DrawList(const glm::vec2& screenSize) const {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : RootCanvases())
    Visit(*canvas, screenSize, [&](SceneObject& object, const glm::mat3& toCanvas, const UiRect& rect) {
      for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        UiDrawItem item;
        item.graphic = graphic;
        item.canvas = canvas;
        item.toCanvas = toCanvas;
        item.rect = rect;
        const glm::vec2 lo = rect.min, hi = rect.Max();
        const glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        // The corners are transformed one by one, so a rotated element keeps its true shape
        // instead of becoming a bounding box.
        for (int i = 0; i < 4; ++i)
          item.corners[static_cast<size_t>(i)] =
              canvas->CanvasToWorld(glm::vec2(toCanvas * glm::vec3(corners[i], 1.0f)), screenSize);
        items.push_back(item);
      }
    });
  return items;
}

// Tests each canvas in its own space and joins the lists: screen canvases from the top down, then
// world canvases by distance.
std::vector<UiHit> UiSystem::Raycast(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
  auto hitsOn = [&](Canvas& canvas) {
    std::vector<UiHit> hits;
    auto canvasPoint = canvas.ScreenToCanvas(screenPoint, screenSize);
    if (!canvasPoint) return hits;
    Visit(canvas, screenSize, [&](SceneObject& object, const glm::mat3& toCanvas, const UiRect& rect) {
      std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
      // An element scaled to zero has no inverse matrix and can't be hit. This return leaves only
      // the visitor, so its children are still visited.
      if (graphics.empty() || std::abs(glm::determinant(toCanvas)) < 1e-12f) return;
      // Bringing the point into the element's space lets a plain rectangle test work for rotated
      // and scaled elements.
      glm::vec2 local = glm::vec2(glm::inverse(toCanvas) * glm::vec3(canvasPoint->first, 1.0f));
      if (!rect.Contains(local)) return;
      for (Graphic* graphic : graphics)
        if (graphic->raycastTarget && graphic->IsActiveAndEnabled())
          hits.push_back({&object, graphic, &canvas, screenPoint, local, canvasPoint->second});
    });
    // The walk gives drawing order, bottom first; reversed, the topmost hit comes first.
    std::reverse(hits.begin(), hits.end());
    return hits;
  };

  std::vector<UiHit> result;
  for (Canvas* canvas : ScreenCanvasesTopFirst()) {
    std::vector<UiHit> hits = hitsOn(*canvas);
    result.insert(result.end(), hits.begin(), hits.end());
  }
  std::vector<UiHit> world;
  for (Canvas* canvas : RootCanvases())
    if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
      std::vector<UiHit> hits = hitsOn(*canvas);
      world.insert(world.end(), hits.begin(), hits.end());
    }
  // Stable, so hits at the same distance on one canvas keep their topmost-first order.
  std::stable_sort(world.begin(), world.end(), [](const UiHit& a, const UiHit& b) { return a.distance < b.distance; });
  result.insert(result.end(), world.begin(), world.end());
  return result;
}

// Climbs from the hit object to the nearest enabled receiver, so a press on a button's label
// reaches the button. The root canvas's object is still searched before the climb stops there.
PointerReceiver* UiSystem::ReceiverFor(SceneObject* hit) {
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    SceneObject& object = t->GetOwner();
    for (const auto& component : object.Components())
      if (auto* receiver = dynamic_cast<PointerReceiver*>(component.get()); receiver && receiver->IsActiveAndEnabled())
        return receiver;
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled() && canvas->IsRootCanvas()) break;
  }
  return nullptr;
}

// Before Attach there is no engine to run the hook, so it is called directly.
void UiSystem::Send(PointerReceiver& receiver, const char* hook, const std::function<void()>& call) const {
  if (engine_)
    engine_->RunHook(receiver, hook, call);
  else
    call();
}

// Overwrites the stored position, so callers that need the movement must compute it before calling
// this.
SceneObject* UiSystem::UpdateHover(int pointerId, Pointer& pointer, const glm::vec2& point) {
  glm::vec2 delta = point - pointer.position;
  pointer.position = point;
  std::vector<UiHit> hits = Raycast(point);
  SceneObject* top = hits.empty() ? nullptr : hits.front().object;
  pointer.hoveredObject = top;
  PointerReceiver* now = ReceiverFor(top);
  // Receivers are compared, not hit objects: moving from a button's background to its label sends
  // neither exit nor enter.
  if (now != pointer.hovered.Get()) {
    PointerEvent event{pointerId, point, pointer.down ? pointer.pressPosition : point, delta, screenSize_, top};
    if (PointerReceiver* before = pointer.hovered.Get())
      Send(*before, "OnPointerExit", [&] { before->OnPointerExit(event); });
    pointer.hovered = now;
    if (now) Send(*now, "OnPointerEnter", [&] { now->OnPointerEnter(event); });
  }
  return top;
}

void UiSystem::PointerDown(int pointerId, const glm::vec2& point) {
  Pointer& pointer = pointers_[pointerId];
  SceneObject* top = UpdateHover(pointerId, pointer, point);
  // Set after the hover update, so an enter event sent by this press still carries `point` as its
  // press position.
  pointer.down = true;
  pointer.pressPosition = point;
  pointer.pressed = pointer.hovered;
  if (PointerReceiver* receiver = pointer.pressed.Get()) {
    PointerEvent event{pointerId, point, point, glm::vec2(0.0f), screenSize_, top};
    Send(*receiver, "OnPointerDown", [&] { receiver->OnPointerDown(event); });
  }
}

void UiSystem::PointerMove(int pointerId, const glm::vec2& point) {
  Pointer& pointer = pointers_[pointerId];
  glm::vec2 delta = point - pointer.position;
  SceneObject* top = UpdateHover(pointerId, pointer, point);
  if (!pointer.down) return;
  // Drags go to the receiver that was pressed, even after the pointer has moved off it.
  if (PointerReceiver* receiver = pointer.pressed.Get()) {
    PointerEvent event{pointerId, point, pointer.pressPosition, delta, screenSize_, top};
    Send(*receiver, "OnDrag", [&] { receiver->OnDrag(event); });
  }
}

void UiSystem::PointerUp(int pointerId, const glm::vec2& point) {
  Pointer& pointer = pointers_[pointerId];
  glm::vec2 delta = point - pointer.position;
  SceneObject* top = UpdateHover(pointerId, pointer, point);
  if (!pointer.down) return;
  // The press is cleared before the hooks run, so a hook asking IsPointerDown gets false.
  pointer.down = false;
  PointerReceiver* pressed = pointer.pressed.Get();
  pointer.pressed = nullptr;
  if (!pressed) return;
  PointerEvent event{pointerId, point, pointer.pressPosition, delta, screenSize_, top};
  Send(*pressed, "OnPointerUp", [&] { pressed->OnPointerUp(event); });
  // The up hook may have destroyed or disabled it: check again before the click.
  if (pointer.hovered.Get() == pressed && pressed->IsActiveAndEnabled())
    Send(*pressed, "OnPointerClick", [&] { pressed->OnPointerClick(event); });
}

void UiSystem::PointerLeave(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // Works on a copy and erases the entry first, so hooks already find this pointer gone.
  Pointer pointer = it->second;
  pointers_.erase(it);
  PointerEvent event{pointerId,       pointer.position, pointer.down ? pointer.pressPosition : pointer.position,
                     glm::vec2(0.0f), screenSize_,      nullptr};
  if (PointerReceiver* hovered = pointer.hovered.Get())
    Send(*hovered, "OnPointerExit", [&] { hovered->OnPointerExit(event); });
  if (PointerReceiver* pressed = pointer.down ? pointer.pressed.Get() : nullptr)
    Send(*pressed, "OnPointerUp", [&] { pressed->OnPointerUp(event); });
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && !Raycast(it->second.position).empty();
}

SceneObject* UiSystem::HoveredObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return nullptr;
  // Casts again rather than using the last hover, so elements that moved under a resting pointer
  // count.
  std::vector<UiHit> hits = Raycast(it->second.position);
  return hits.empty() ? nullptr : hits.front().object;
}

bool UiSystem::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

}  // namespace host
