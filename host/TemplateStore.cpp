/*
 * Builds prefab templates on first request and hands out the stored root afterwards. Names still
 * being loaded are kept on a stack, so a circular reference throws instead of recursing forever.
 */
#include "host/TemplateStore.h"

#include <algorithm>

#include "host/SceneLoader.h"

namespace host {

SceneObject& TemplateStore::Get(std::string_view name) {
  if (auto found = templates_.find(name); found != templates_.end()) return *found->second.front();
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
    throw SceneLoadError("prefab '" + std::string(name) + "' refers to itself");
  loading_.emplace_back(name);
  try {
    // Passing this store lets nested prefabs resolve through Get: if a asks for b and b asks for
    // a, loading_ holds a and b, and the second request for a throws.
    auto objects = SceneLoader(catalog_, assets_, layers_, this).LoadPrefab(name);
    loading_.pop_back();
    auto& stored = templates_[std::string(name)] = std::move(objects);
    return *stored.front();
  } catch (...) {
    loading_.pop_back();
    throw;
  }
}

std::vector<std::pair<std::string, SceneObject*>> TemplateStore::Loaded() const {
  std::vector<std::pair<std::string, SceneObject*>> out;
  for (const auto& [name, objects] : templates_) out.emplace_back(name, objects.front().get());
  return out;
}

}  // namespace host
