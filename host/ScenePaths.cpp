/*
 * Gives listed objects a text path built on the parent's path, and keeps two indexes into
 * entries_, one by path and one by address. The constructor does all the naming in one pass, so a
 * parent must come before its children. Find and PathOf only look up, and ask the entry's Ref
 * before they answer.
 */
#include "host/ScenePaths.h"

#include <algorithm>
#include <set>

#include "host/Transform.h"

namespace host {

namespace {

std::string Escaped(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Unescaped, an object named "Wheat#2" would get the path of the second "Wheat"; it becomes
    // "Wheat\#2".
    if (c == '/' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

ScenePaths::ScenePaths(const std::vector<SceneObject*>& objects, const std::vector<SceneObject*>& skippedRoots) {
  std::set<const SceneObject*> skipped(skippedRoots.begin(), skippedRoots.end());
  // Same-named siblings are counted per parent (null for roots).
  std::map<std::pair<const Transform*, std::string>, int> seen;
  for (SceneObject* object : objects) {
    const Transform* parent = object->GetTransform().Parent();
    // Only the direct parent is looked up, so a skipped object joins the set to pass the skip on
    // to its children.
    if (skipped.count(object) || (parent && skipped.count(&parent->GetOwner()))) {
      skipped.insert(object);
      continue;
    }
    std::string path;
    if (parent) {
      const auto found = byObject_.find(&parent->GetOwner());
      if (found == byObject_.end()) continue;  // a parent outside the list
      path = entries_[found->second].path + "/";
    }
    const int n = ++seen[{parent, object->name}];
    path += Escaped(object->name);
    if (n > 1) path += "#" + std::to_string(n);
    // The size before push_back is the index of the new entry.
    byPath_.emplace(path, entries_.size());
    byObject_.emplace(object, entries_.size());
    entries_.push_back({std::move(path), Ref<SceneObject>(object)});
  }
}

SceneObject* ScenePaths::Find(const std::string& path) const {
  const auto found = byPath_.find(path);
  if (found == byPath_.end()) return nullptr;
  SceneObject* object = entries_[found->second].object.Get();
  return object && !object->IsDestroyed() ? object : nullptr;
}

const std::string* ScenePaths::PathOf(const SceneObject& object) const {
  const auto found = byObject_.find(&object);
  // The address may have been reused by a later object: the Ref tells.
  if (found == byObject_.end() || entries_[found->second].object.Get() != &object) return nullptr;
  return &entries_[found->second].path;
}

}  // namespace host
