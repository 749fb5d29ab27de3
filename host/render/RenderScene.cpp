/*
 * Registers the scene as an engine service and sorts a copy of the camera list by depth, leaving
 * the order of enabling intact.
 */
#include "host/render/RenderScene.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/render/Camera.h"

namespace host {

void RenderScene::Attach(Engine& engine) { engine.AttachService<RenderScene>(this); }

std::vector<Camera*> RenderScene::CamerasByDepth() const {
  std::vector<Camera*> sorted = cameras_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return sorted;
}

}  // namespace host
