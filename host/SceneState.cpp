/*
 * Saves a scene as its differences from a baseline load, brings a live scene back from them, and
 * hashes live state for comparison. Objects are matched by path and components by key, and
 * references are written as paths too, so live and baseline values can be compared as JSON
 * although the pointers differ. Capture records what differs. Apply checks the layout first, then
 * sets fields, activation and scheduled calls in that order, with the baseline filling in what was
 * not saved. Digest covers the live scene's objects in full and needs no baseline.
 */
#include "host/SceneState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "host/AssetStore.h"
#include "host/Component.h"
#include "host/Engine.h"
#include "host/ScenePaths.h"
#include "host/TemplateStore.h"
#include "host/Transform.h"
#include "host/platform/Fnv1a.h"
#include "host/registry/JsonReadContext.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/JsonWriteContext.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"

namespace host {

namespace {

using json = nlohmann::json;

// A component with the key that stands for it in saved states. ComponentsOf makes the keys anew on
// each call from the order of the components: three of type "Timer" get "Timer", "Timer#2" and
// "Timer#3".
struct NamedComponent {
  std::string key;  // "Type" or "Type#N"
  Component* component;
  const TypeInfo* type;
};

// The registered components of `object` with their keys, in order.
std::vector<NamedComponent> ComponentsOf(const SceneObject& object) {
  std::vector<NamedComponent> out;
  std::map<std::string, int> seen;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    const TypeInfo* type = Registry::Global().RuntimeType(*component);
    if (!type) continue;
    const int n = ++seen[type->Name()];
    out.push_back({n > 1 ? type->Name() + "#" + std::to_string(n) : type->Name(), component.get(), type});
  }
  return out;
}

Component* FindComponent(const SceneObject& object, const std::string& key) {
  for (const NamedComponent& named : ComponentsOf(object))
    if (named.key == key) return named.component;
  return nullptr;
}

// Writable instance fields of `type` and its bases, the most derived first.
std::vector<const MemberInfo*> FieldsOf(const TypeInfo& type) {
  std::vector<const MemberInfo*> out;
  for (const TypeInfo* level = &type; level; level = level->Base())
    for (const MemberInfo* member : level->Members())
      if (member->Kind() == MemberKind::Field && !member->IsStatic() && member->CanWrite()) out.push_back(member);
  return out;
}

// References as paths of one set of scene objects (the live scene or its baseline).
class PathWriter final : public JsonWriteContext {
 public:
  // `lenient` decides what a reference without a name becomes: a JsonWriteError, which lets
  // Capture report the field, or the marker {"unnamed": true}, which lets Apply and Digest carry
  // on. The writer keeps references, so the ScenePaths must outlive it.
  PathWriter(const ScenePaths& paths, TemplateStore* templates, const AssetStore& assets, bool lenient)
      : paths_(paths), templates_(templates), assets_(assets), lenient_(lenient) {}

  // A scene object is tried as part of the scene, then as the root of a loaded template. A
  // component needs an owner with a path, so one on a template ends at the marker or the
  // exception, as does a child object of a template.
  json WriteReference(const Object& object) override {
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(&object)) {
      if (const std::string* path = paths_.PathOf(*sceneObject)) return {{"ref", *path}};
      if (auto prefab = PrefabName(*sceneObject)) return {{"prefab", *prefab}};
    } else if (const auto* component = dynamic_cast<const Component*>(&object)) {
      if (const std::string* path = paths_.PathOf(component->GetOwner()))
        for (const NamedComponent& named : ComponentsOf(component->GetOwner()))
          if (named.component == component) return {{"ref", *path}, {"component", named.key}};
    } else if (auto asset = assets_.NameOf(object)) {
      return {{"asset", *asset}};
    }
    if (lenient_) return {{"unnamed", true}};
    throw JsonWriteError("refers to an object that is not part of the scene file");
  }

 private:
  std::optional<std::string> PrefabName(const SceneObject& object) const {
    if (!templates_) return std::nullopt;
    for (const auto& [name, root] : templates_->Loaded())
      if (root == &object) return name;
    return std::nullopt;
  }

  const ScenePaths& paths_;
  TemplateStore* templates_;
  const AssetStore& assets_;
  bool lenient_;
};

class PathReader final : public JsonReadContext {
 public:
  PathReader(const ScenePaths& paths, TemplateStore* templates, AssetStore& assets)
      : paths_(paths), templates_(templates), assets_(assets) {}

  // Keys are tried in the order asset, prefab, ref, and `wanted` is used only to pick the asset.
  // `contains` comes before each [] because on a const json [] must not be asked for an absent
  // key.
  Object* ResolveReference(const json& j, const TypeInfo& wanted) override {
    if (j.contains("asset") && j["asset"].is_string()) {
      try {
        return &assets_.Get(wanted, j["asset"].get<std::string>());
      } catch (const std::runtime_error& error) {
        // Apply catches JsonReadError to add the object and component to the message, so the
        // store's error is turned into that type.
        throw JsonReadError(error.what());
      }
    }
    if (j.contains("prefab") && j["prefab"].is_string()) {
      if (!templates_) throw JsonReadError("prefab references are not available here");
      return &templates_->Get(j["prefab"].get<std::string>());
    }
    if (!j.contains("ref") || !j["ref"].is_string())
      throw JsonReadError("expected {\"ref\": \"path\"}, {\"asset\": \"name\"} or {\"prefab\": \"name\"}");
    const std::string path = j["ref"].get<std::string>();
    SceneObject* object = paths_.Find(path);
    if (!object) return nullptr;  // gone since the scene loaded: the reference reads null, as it did
    if (!j.contains("component")) return object;
    if (!j["component"].is_string()) throw JsonReadError("\"component\" must be a type name");
    return FindComponent(*object, j["component"].get<std::string>());
  }

 private:
  const ScenePaths& paths_;
  TemplateStore* templates_;
  AssetStore& assets_;
};

// The fields of `component` as JSON, by name; fields that cannot be written are left out (and
// described in `problems` when given).
std::map<std::string, json> WriteFields(const NamedComponent& named, JsonWriteContext& context, const std::string& path,
                                        std::vector<std::string>* problems) {
  std::map<std::string, json> out;
  for (const MemberInfo* field : FieldsOf(*named.type)) {
    try {
      // emplace keeps the first value for a name. FieldsOf lists the most derived type first, so
      // its field wins over a base field of the same name.
      out.emplace(field->Name(), field->WriteJson(named.component, context));
    } catch (const JsonWriteError& error) {
      if (problems) problems->push_back(path + " " + named.key + "." + error.what());
    }
  }
  return out;
}

// The objects belong to the LoadedScene given to BaselineOf, which must live as long as this.
// `objects` serves Check as the set of valid paths.
struct Baseline {
  ScenePaths paths;
  std::map<std::string, SceneObject*> objects;
};

Baseline BaselineOf(const Engine& engine, const LoadedScene& scene) {
  std::vector<SceneObject*> objects;
  for (const auto& object : scene.objects) objects.push_back(object.get());
  // The preparer, if the engine has one, runs on every object, the persistent trees included, and
  // before the paths are taken, so a name it sets is the one that shows in the path.
  if (const Engine::ObjectPreparer& prepare = engine.BaselinePreparer())
    for (SceneObject* object : objects) prepare(*object);
  Baseline baseline{ScenePaths(objects, scene.persistent), {}};
  for (const ScenePaths::Entry& entry : baseline.paths.Entries()) baseline.objects[entry.path] = entry.object.Get();
  return baseline;
}

// Null means the key is absent; a key holding JSON null gives a pointer to that null. The pointer
// leads into `object`, which must stay unchanged while it is used.
const json* Member(const json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

void Require(bool ok, const std::string& where, const std::string& what) {
  if (!ok) throw JsonReadError(where, what);
}

// The live object at `path` while it belongs to the scene: one kept across loads (the scene made it,
// then a singleton kept it, as when the game starts straight in this scene) counts as gone, as its
// copy does when the scene is loaded after another that brought its own.
SceneObject* InScene(const ScenePaths& live, const std::string& path) {
  SceneObject* object = live.Find(path);
  if (object && object->GetTransform().Root().GetOwner().KeptAcrossLoads()) return nullptr;
  return object;
}

// Checks the layout of a state against the scene before anything is applied.
void Check(Engine& engine, const Baseline& baseline, const json& state) {
  // No live object is changed until all these checks have passed. Entries under "objects" need an
  // object both in the baseline and in the live scene, while "destroyed" and "calls" need only the
  // baseline path: Apply skips those whose live object is gone.
  Require(state.is_object(), "", "the scene state must be an object");
  const ScenePaths& live = engine.CurrentScenePaths();
  if (const json* objects = Member(state, "objects")) {
    Require(objects->is_object(), "objects", "must be an object");
    for (const auto& [path, entry] : objects->items()) {
      const std::string where = "objects[\"" + path + "\"]";
      Require(baseline.objects.count(path) && InScene(live, path), where, "no such object in the scene");
      Require(entry.is_object(), where, "must be an object");
      for (const auto& [key, value] : entry.items()) {
        if (key == "active") {
          Require(value.is_boolean(), where + ".active", "must be true or false");
        } else if (key == "removed") {
          Require(value.is_array(), where + ".removed", "must be a list of components");
          // A component may be gone already (one that removes itself when created).
          for (const json& removed : value)
            Require(removed.is_string(), where + ".removed", "must be a component name");
        } else if (key == "components") {
          Require(value.is_object(), where + ".components", "must be an object");
          for (const auto& [componentKey, component] : value.items()) {
            const std::string at = where + ".components[\"" + componentKey + "\"]";
            // InScene cannot be null here, as the check of the path above has thrown in that case.
            Component* target = FindComponent(*InScene(live, path), componentKey);
            Require(target != nullptr, at, "no such component on the object");
            Require(component.is_object(), at, "must be an object");
            if (const json* enabled = Member(component, "enabled"))
              Require(enabled->is_boolean(), at + ".enabled", "must be true or false");
            if (const json* fields = Member(component, "fields")) {
              Require(fields->is_object(), at + ".fields", "must be an object");
              // FindComponent returns registered components only, so there is a type to
              // dereference. The loop below checks field names; a value is first read by ReadJson
              // in Apply.
              const TypeInfo& type = *Registry::Global().RuntimeType(*target);
              for (const auto& [name, ignored] : fields->items()) {
                const MemberInfo* member = type.FindInstanceMember(name);
                Require(member && member->Kind() == MemberKind::Field && member->CanWrite(), at + ".fields." + name,
                        type.Name() + " has no writable field of that name");
              }
            }
          }
        } else {
          throw JsonReadError(where, "unknown key '" + key + "'");
        }
      }
    }
  }
  if (const json* destroyed = Member(state, "destroyed")) {
    Require(destroyed->is_array(), "destroyed", "must be a list of paths");
    for (size_t i = 0; i < destroyed->size(); ++i)
      Require((*destroyed)[i].is_string() && baseline.objects.count((*destroyed)[i].get<std::string>()),
              "destroyed[" + std::to_string(i) + "]", "no such object in the scene");
  }
  if (const json* calls = Member(state, "calls")) {
    Require(calls->is_array(), "calls", "must be a list");
    for (size_t i = 0; i < calls->size(); ++i) {
      const json& call = (*calls)[i];
      const std::string at = "calls[" + std::to_string(i) + "]";
      // The order of the tests matters: && stops at the first that fails, so [] is reached only
      // for a key that is there.
      Require(call.is_object() && call.contains("object") && call["object"].is_string() && call.contains("component") &&
                  call["component"].is_string() && call.contains("method") && call["method"].is_string() &&
                  call.contains("remaining") && call["remaining"].is_number(),
              at, "needs \"object\", \"component\", \"method\" and \"remaining\"");
      Require(!call.contains("interval") || call["interval"].is_null() || call["interval"].is_number(),
              at + ".interval", "must be a number or null");
      Require(baseline.objects.count(call["object"].get<std::string>()) > 0, at + ".object",
              "no such object in the scene");
    }
  }
}

// Colliders and navigation agents take their place from the transform when they are enabled.
bool FollowsTransformWhenEnabled(const Component& component) {
  // Looked up once, on the first call, so both types must be registered by then. A type that is
  // not found is null and matches nothing.
  static const TypeInfo* collider = Registry::Global().FindType("Collider");
  static const TypeInfo* agent = Registry::Global().FindType("NavMeshAgent");
  const TypeInfo* type = Registry::Global().RuntimeType(component);
  return type && ((collider && type->DerivesFrom(*collider)) || (agent && type->DerivesFrom(*agent)));
}

// Numbers cut to six significant digits: the same state gives the same digest on every platform, though
// the maths library may round the last bit of a sine differently (rotations made from angles).
void RoundNumbers(json& value) {
  // Integers, strings and booleans stay as they are; arrays and objects are walked down to their
  // values. For example 0.70710678 and 0.70710681 both print as "0.707107" and are read back as
  // the same number.
  if (value.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value.get<double>());
    value = std::strtod(text, nullptr);
  } else if (value.is_structured()) {
    for (json& item : value) RoundNumbers(item);
  }
}

}  // namespace

// Walks the baseline's paths, so an object made since the load is not visited and not saved. A
// path with no live object goes to "destroyed". `problems` is added to, not cleared.
json SceneState::Capture(Engine& engine, const LoadedScene& baselineScene, std::vector<std::string>& problems) {
  const Baseline baseline = BaselineOf(engine, baselineScene);
  const ScenePaths& live = engine.CurrentScenePaths();
  // Both writers are strict, so a reference without a name makes WriteFields drop the field
  // instead of saving a marker that PathReader would reject.
  PathWriter liveWriter(live, engine.Templates(), engine.Assets(), false);
  PathWriter baseWriter(baseline.paths, engine.Templates(), engine.Assets(), false);
  json objects = json::object();
  json destroyed = json::array();
  json calls = json::array();
  for (const ScenePaths::Entry& entry : baseline.paths.Entries()) {
    SceneObject* object = InScene(live, entry.path);
    if (!object) {
      destroyed.push_back(entry.path);
      continue;
    }
    const SceneObject& base = *entry.object;
    json state = json::object();
    if (object->ActiveSelf() != base.ActiveSelf()) state["active"] = object->ActiveSelf();
    const std::vector<NamedComponent> baseComponents = ComponentsOf(base);
    json components = json::object();
    for (const NamedComponent& named : ComponentsOf(*object)) {
      // Calls are saved in full and not as a difference, because Apply cancels what is scheduled
      // before it restores them. A call without an interval is saved with null.
      for (const CallScheduler::PendingCall& call : named.component->PendingCalls()) {
        json saved = {
            {"object", entry.path}, {"component", named.key}, {"method", call.method}, {"remaining", call.remaining}};
        saved["interval"] = call.interval ? json(*call.interval) : json(nullptr);
        calls.push_back(std::move(saved));
      }
      const NamedComponent* match = nullptr;
      for (const NamedComponent& candidate : baseComponents)
        if (candidate.key == named.key) match = &candidate;
      if (!match) {
        problems.push_back(entry.path + " " + named.key + ": added since the scene loaded; not saved");
        continue;
      }
      json component = json::object();
      if (named.component->Enabled() != match->component->Enabled()) component["enabled"] = named.component->Enabled();
      // A live field that cannot be written is reported and not saved. For the baseline no
      // problems are collected: a field absent from `before` counts as changed, so its live value
      // is saved.
      const auto now = WriteFields(named, liveWriter, entry.path, &problems);
      const auto before = WriteFields(*match, baseWriter, entry.path, nullptr);
      json fields = json::object();
      for (const auto& [name, value] : now) {
        const auto found = before.find(name);
        // With a baseline value of 2.0, a live 2.0 adds nothing and a live 3.5 is saved as 3.5.
        // References to the object at the same path are equal, though the pointers differ.
        if (found == before.end() || found->second != value) fields[name] = value;
      }
      if (!fields.empty()) component["fields"] = std::move(fields);
      // Empty parts are left out at each level, so an unchanged object has no entry under
      // "objects"; Apply takes an absent key to mean the baseline's value.
      if (!component.empty()) components[named.key] = std::move(component);
    }
    if (!components.empty()) state["components"] = std::move(components);
    json removed = json::array();
    const std::vector<NamedComponent> liveComponents = ComponentsOf(*object);
    for (const NamedComponent& named : baseComponents) {
      bool present = false;
      for (const NamedComponent& candidate : liveComponents) present |= candidate.key == named.key;
      if (!present) removed.push_back(named.key);
    }
    if (!removed.empty()) state["removed"] = std::move(removed);
    if (!state.empty()) objects[entry.path] = std::move(state);
  }
  return {{"objects", std::move(objects)}, {"destroyed", std::move(destroyed)}, {"calls", std::move(calls)}};
}

// Brings the live scene to the baseline plus the saved differences, so a field the state does not
// mention goes back to its baseline value. An object already gone is not made again, and a
// component without a counterpart in the baseline keeps its fields. `activations` and `moved`
// collect work that has to wait until the loop over the objects is done.
void SceneState::Apply(Engine& engine, const LoadedScene& baselineScene, const json& state) {
  const Baseline baseline = BaselineOf(engine, baselineScene);
  Check(engine, baseline, state);
  const ScenePaths& live = engine.CurrentScenePaths();
  // Lenient, so a live field with an unnamed reference still shows in `now`, where the marker
  // differs from a wanted path and the field gets written.
  PathWriter liveWriter(live, engine.Templates(), engine.Assets(), true);
  PathWriter baseWriter(baseline.paths, engine.Templates(), engine.Assets(), true);
  PathReader reader(live, engine.Templates(), engine.Assets());
  const json empty = json::object();
  const json* objects = Member(state, "objects");
  std::set<std::string> destroyed;
  if (const json* list = Member(state, "destroyed"))
    for (const json& path : *list) destroyed.insert(path.get<std::string>());

  struct Activation {
    SceneObject* object;
    bool active;
  };
  std::vector<Activation> activations;
  std::vector<Component*> moved;
  for (const ScenePaths::Entry& entry : baseline.paths.Entries()) {
    SceneObject* object = InScene(live, entry.path);
    if (!object) continue;
    if (destroyed.count(entry.path)) {
      engine.Destroy(*object);
      continue;
    }
    const json* saved = objects ? Member(*objects, entry.path.c_str()) : nullptr;
    if (!saved) saved = &empty;
    if (const json* removed = Member(*saved, "removed"))
      for (const json& key : *removed)
        if (Component* component = FindComponent(*object, key.get<std::string>())) engine.Destroy(*component);
    const json* components = Member(*saved, "components");
    const std::vector<NamedComponent> baseComponents = ComponentsOf(*entry.object);
    for (const NamedComponent& named : ComponentsOf(*object)) {
      const NamedComponent* match = nullptr;
      for (const NamedComponent& candidate : baseComponents)
        if (candidate.key == named.key) match = &candidate;
      if (!match) continue;
      const json* component = components ? Member(*components, named.key.c_str()) : nullptr;
      const json* fields = component ? Member(*component, "fields") : nullptr;
      const auto now = WriteFields(named, liveWriter, entry.path, nullptr);
      const auto before = WriteFields(*match, baseWriter, entry.path, nullptr);
      bool transformChanged = false;
      // The wanted value is the saved one or else the baseline's. With a baseline of 2 and a live
      // 5, a saved 3 writes 3 and no saved value writes 2; a live value that is already the wanted
      // one is not written.
      for (const MemberInfo* field : FieldsOf(*named.type)) {
        const json* wanted = fields ? Member(*fields, field->Name().c_str()) : nullptr;
        if (!wanted) {
          const auto found = before.find(field->Name());
          // The marker says only that the baseline's reference has no name, and PathReader could
          // not read it, so the live value stays.
          if (found == before.end() || found->second.contains("unnamed")) continue;
          wanted = &found->second;
        }
        const auto current = now.find(field->Name());
        if (current != now.end() && current->second == *wanted) continue;
        try {
          field->ReadJson(named.component, *wanted, reader);
        } catch (const JsonReadError& error) {
          throw error.Within("objects[\"" + entry.path + "\"].components[\"" + named.key + "\"].fields");
        }
        if (dynamic_cast<Transform*>(named.component)) transformChanged = true;
      }
      const json* enabled = component ? Member(*component, "enabled") : nullptr;
      const bool wantEnabled = enabled ? enabled->get<bool>() : match->component->Enabled();
      if (named.component->Enabled() != wantEnabled) named.component->SetEnabled(wantEnabled);
      if (transformChanged)
        for (const NamedComponent& other : ComponentsOf(*object))
          if (FollowsTransformWhenEnabled(*other.component)) moved.push_back(other.component);
    }
    const json* active = Member(*saved, "active");
    activations.push_back({object, active ? active->get<bool>() : entry.object->ActiveSelf()});
  }
  // Hooks run once every field holds its saved value.
  for (const Activation& activation : activations)
    if (activation.object->ActiveSelf() != activation.active) activation.object->SetActive(activation.active);
  for (Component* component : moved) {
    // Tested after the activations, which can change the answer. A disabled component must be
    // skipped because the off and on below would leave it enabled; it takes its place when it is
    // next enabled.
    if (!component->IsActiveAndEnabled()) continue;
    component->SetEnabled(false);
    component->SetEnabled(true);
  }

  // Comes after the hooks, which may schedule calls of their own; cancelled here, these do not run
  // beside the saved ones. It is done even if the state has no "calls", and then nothing stays
  // scheduled on these objects.
  for (const ScenePaths::Entry& entry : live.Entries())
    if (SceneObject* object = InScene(live, entry.path))
      for (const auto& component : object->Components()) component->CancelAllCalls();
  if (const json* calls = Member(state, "calls")) {
    for (const json& call : *calls) {
      SceneObject* object = InScene(live, call["object"].get<std::string>());
      Component* component = object ? FindComponent(*object, call["component"].get<std::string>()) : nullptr;
      // Check asked only for the baseline path, so the object or component may be gone; its call
      // is then dropped.
      if (!component) continue;
      CallScheduler::PendingCall pending{call["method"].get<std::string>(), call["remaining"].get<double>(),
                                         std::nullopt};
      // An absent or null interval leaves nullopt, the counterpart of the null that Capture
      // writes.
      if (call.contains("interval") && call["interval"].is_number()) pending.interval = call["interval"].get<double>();
      component->RestoreCall(pending);
    }
  }
}

// Equal states give equal text: objects come in file order and nlohmann::json keeps object keys
// sorted, so the order of insertion does not count. The writer is lenient, so a reference without
// a name goes in as the marker, and two such references look the same.
std::string SceneState::Digest(Engine& engine) {
  const ScenePaths& live = engine.CurrentScenePaths();
  PathWriter writer(live, engine.Templates(), engine.Assets(), true);
  json all = json::array();
  for (const ScenePaths::Entry& entry : live.Entries()) {
    SceneObject* object = InScene(live, entry.path);
    if (!object) {
      // A gone object keeps its place in the list, so its loss shows in the digest.
      all.push_back({{"path", entry.path}, {"gone", true}});
      continue;
    }
    json components = json::object();
    for (const NamedComponent& named : ComponentsOf(*object)) {
      json fields = json::object();
      for (auto& [name, value] : WriteFields(named, writer, entry.path, nullptr)) fields[name] = value;
      json calls = json::array();
      for (const CallScheduler::PendingCall& call : named.component->PendingCalls()) {
        // Rounded: a restored call's remaining time is exact only to the last bits.
        char remaining[32];
        // Kept as text, which RoundNumbers leaves alone: 1.23456 gives "1.2346". In the next line
        // -1.0 stands for a call without an interval.
        std::snprintf(remaining, sizeof remaining, "%.4f", call.remaining);
        calls.push_back({call.method, remaining, call.interval ? *call.interval : -1.0});
      }
      components[named.key] = {{"enabled", named.component->Enabled()}, {"fields", fields}, {"calls", calls}};
    }
    all.push_back({{"path", entry.path}, {"active", object->ActiveSelf()}, {"components", components}});
  }
  // Must come before dump, since the hash sees only the text.
  RoundNumbers(all);
  Fnv1a hash;
  hash.Add(all.dump());
  // Room for sixteen hex digits, padded with zeros, and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
  return text;
}

}  // namespace host
