/*
 * Turns scene and prefab JSON into SceneObjects with their components. A Builder works in two
 * passes: Build creates the object tree depth first, expanding prefab entries into plain ones as
 * it meets them and recording ids and pending fields; SetFields then writes the fields and
 * resolves references against the finished id maps. SetFields must therefore run after the whole
 * tree is built. Malformed input is reported by throwing SceneLoadError, and the objects made so
 * far are then freed with the Builder that owns them.
 */
#include "host/SceneLoader.h"

#include <map>
#include <set>
#include <optional>

#include "host/AssetStore.h"
#include "host/TemplateStore.h"
#include "host/platform/FileReader.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"
#include "host/physics/LayerTable.h"
#include "host/registry/JsonIO.h"
#include "host/registry/Registry.h"

namespace host {

namespace {

using nlohmann::json;

// An entry with a key outside its set is rejected, so a misspelt key is an error and not a
// silently ignored setting.
const std::set<std::string> kObjectKeys = {"id",        "name",       "tag",      "layer",  "active",    "persist",
                                           "transform", "components", "children", "prefab", "overrides", "static"};
const std::set<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};
const std::set<std::string> kTransformKeys = {"position", "rotation", "scale"};
// Deeper hierarchies are certainly broken files, and would exhaust the stack.
constexpr int kMaxDepth = 200;

std::string Describe(const json& value) { return JsonExcerpt(value); }

std::string ReadFile(const std::filesystem::path& file) {
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) throw SceneLoadError(file.string() + ": " + problem);
  return text;
}

json Parse(const std::string& text, const std::string& file) {
  std::string problem;
  std::optional<json> document = JsonDocument::Parse(text, problem);
  if (!document) throw SceneLoadError(file + ": " + problem);
  return std::move(*document);
}

// The fields of one component, held back until the objects of the file exist. The component
// belongs to its object, not to this struct; `where` is kept because the position in the JSON is
// no longer known when the fields are set.
struct PendingFields {
  Component* component;
  const TypeInfo* type;
  json fields;
  std::string where;
};

// Builds the objects of one file in two passes: make everything, then set fields (so references
// may point forward).
class Builder : public JsonReadContext {
 public:
  // The catalog, assets and layers are held by reference and must outlive the Builder. `templates`
  // may be null: references to prefabs then fail, but prefab instances still expand, since they go
  // through the catalog.
  Builder(const SceneCatalog& catalog, AssetStore& assets, const LayerTable& layers, TemplateStore* templates,
          std::string file)
      : catalog_(catalog), assets_(assets), layers_(layers), templates_(templates), file_(std::move(file)) {}

  // Joins file, place and problem: file "a.json" with place "name" gives "a.json: name: expected a
  // string". An empty place is left out.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SceneLoadError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  void BuildRoots(const json& objects) {
    if (!objects.is_array()) Fail("", "\"objects\" must be an array");
    for (size_t i = 0; i < objects.size(); ++i) Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
  }

  // The whole file as one template tree (a prefab).
  void BuildPrefabRoot(const json& root) { Build(root, nullptr, "prefab root"); }

  // The second pass takes components in the order they were created. Within one component the
  // fields are set in sorted key order, because nlohmann::json sorts object keys, so the order
  // written in the file has no effect.
  void SetFields() {
    for (auto& pending : pending_) {
      if (!pending.fields.is_object()) Fail(pending.where, "\"fields\" must be an object");
      for (auto& [key, value] : pending.fields.items()) {
        std::string where = pending.where + ", field '" + key + "'";
        const MemberInfo* member = pending.type->FindMember(key);
        if (!member || member->IsStatic() || member->Kind() == MemberKind::Method)
          Fail(where, "no such field on " + pending.type->Name());
        if (!member->CanWrite()) Fail(where, "cannot be set");
        try {
          // Passing the Builder as context lets the reader come back to ResolveReference and
          // Layers.
          member->ReadJson(pending.component, value, *this);
        } catch (const SceneLoadError&) {
          // A SceneLoadError passes through unchanged; wrapping it would put a second file and
          // place in front of its message.
          throw;
        } catch (const std::exception& error) {
          Fail(where, error.what());
        }
      }
    }
  }

  const LayerTable* Layers() const override { return &layers_; }

  // Finds the object or component a field value points at. The keys are tried in the order
  // "asset", "prefab", "ref", and the first one present decides; JSON null gives a null reference.
  // Errors are thrown as JsonReadError without a place, which SetFields adds when it catches them.
  Object* ResolveReference(const json& j, const TypeInfo& wanted) override {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw JsonReadError("expected {\"ref\": \"id\"} or null, got " + Describe(j));
    const TypeInfo* componentType = nullptr;
    if (j.contains("component")) {
      if (!j["component"].is_string()) throw JsonReadError("\"component\" must be a type name");
      componentType = Registry::Global().FindType(j["component"].get<std::string>());
      if (!componentType) throw JsonReadError("unknown component type '" + j["component"].get<std::string>() + "'");
    }
    SceneObject* object = nullptr;
    std::string label;
    if (j.contains("asset")) {
      if (!j["asset"].is_string()) throw JsonReadError("\"asset\" must be an asset name");
      try {
        return &assets_.Get(wanted, j["asset"].get<std::string>());
      } catch (const std::runtime_error& error) {
        throw JsonReadError(error.what());
      }
    }
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) throw JsonReadError("\"prefab\" must be a prefab name");
      if (!templates_) throw JsonReadError("prefab references are not available here");
      // The object comes from the template store and is not added to this file's objects.
      object = &templates_->Get(j["prefab"].get<std::string>());
      label = "prefab '" + j["prefab"].get<std::string>() + "'";
    } else if (j.contains("ref") && j["ref"].is_string()) {
      std::string id = j["ref"].get<std::string>();
      // Component ids are tried before object ids. The order cannot hide an object, because Build
      // and BuildComponent refuse an id that either map already holds.
      if (auto found = componentIds_.find(id); found != componentIds_.end()) {
        Component* component = found->second;
        const TypeInfo* type = Registry::Global().RuntimeType(*component);
        if (!type || !type->DerivesFrom(wanted))
          throw JsonReadError("component '" + id + "' is not a " + wanted.Name());
        return component;
      }
      auto found = ids_.find(id);
      if (found == ids_.end()) throw JsonReadError("no object with id '" + id + "' in this file");
      object = found->second;
      label = "object '" + id + "'";
    } else {
      throw JsonReadError("expected {\"ref\": \"id\"}, got " + Describe(j));
    }
    const TypeInfo& objectType = TypeOf<SceneObject>();
    // With no "component" key, a field whose type can hold a SceneObject gets the object itself.
    // Otherwise the object is only the place to search, and one of its components is returned.
    if (!componentType && objectType.DerivesFrom(wanted)) return object;
    const TypeInfo& target = componentType ? *componentType : wanted;
    if (componentType && !componentType->DerivesFrom(wanted))
      throw JsonReadError(componentType->Name() + " is not a " + wanted.Name());
    // The first matching component in list order wins. To reach a later one of the same type, give
    // it an id and refer to that.
    for (const auto& component : object->Components()) {
      const TypeInfo* type = Registry::Global().RuntimeType(*component);
      if (type && type->DerivesFrom(target)) return component.get();
    }
    throw JsonReadError(label + " has no " + target.Name() + " component");
  }

  // Owns the objects of the whole tree, parents before their children, until the loader moves them
  // out.
  std::vector<std::unique_ptr<SceneObject>> objects;
  // Root objects marked "persist"; the pointers refer to elements of `objects`.
  std::vector<SceneObject*> persistent;

 private:
  // Makes one object, then its components, then its children by recursion. `path` is the position
  // in the JSON; messages switch to the object's id once one is known, since that is easier to
  // find in a file.
  void Build(const json& source, Transform* parent, const std::string& path, int depth = 0) {
    if (!source.is_object()) Fail(path, "an object entry must be a JSON object");
    // Roots have depth 0, so an entry at depth 200 still passes and one at 201 fails. This also
    // ends a prefab that contains itself through one of its children.
    if (depth > kMaxDepth) Fail(path, "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    json expanded;
    if (source.contains("prefab")) expanded = ExpandPrefab(source, path);
    const json& entry = source.contains("prefab") ? expanded : source;
    // Id and name are first read leniently, so that `where` can mention them; a wrong type is
    // reported further down, when the place is known.
    std::string id = entry.contains("id") && entry["id"].is_string() ? entry["id"].get<std::string>() : "";
    std::string name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "";
    std::string where = id.empty() ? path + " (\"" + name + "\")" : "object '" + id + "' (\"" + name + "\")";
    for (auto& [key, value] : entry.items())
      if (!kObjectKeys.count(key)) Fail(where, "unknown key '" + key + "'");
    if (entry.contains("id") && !entry["id"].is_string()) Fail(where, "\"id\" must be a string");
    // Objects and components share one set of ids, since a "ref" does not say which of the two it
    // means.
    if (!id.empty() && (ids_.count(id) || componentIds_.count(id))) Fail(where, "id '" + id + "' is used twice");

    auto object = std::make_unique<SceneObject>(name.empty() ? "Object" : name);
    SceneObject& made = *object;
    // This pointer survives the move into `objects` below, as only the unique_ptr moves and not
    // the object.
    if (!id.empty()) ids_[id] = &made;
    ReadString(entry, "name", made.name, where);
    ReadString(entry, "tag", made.tag, where);
    if (entry.contains("layer")) {
      try {
        made.layer = layers_.ReadLayer(entry["layer"]);
      } catch (const JsonReadError& error) {
        Fail(where + ", layer", error.what());
      }
    }
    bool active = true;
    ReadBool(entry, "active", active, where);
    bool persist = false;
    ReadBool(entry, "persist", persist, where);
    ReadBool(entry, "static", made.isStatic, where);
    if (persist) {
      if (parent) Fail(where, "only root objects can persist");
      persistent.push_back(&made);
    }
    if (entry.contains("transform")) ReadTransform(entry["transform"], made.GetTransform(), where + ", transform");
    if (parent) made.GetTransform().SetParent(parent, false);
    objects.push_back(std::move(object));

    if (entry.contains("components")) {
      const json& components = entry["components"];
      if (!components.is_array()) Fail(where, "\"components\" must be an array");
      for (size_t i = 0; i < components.size(); ++i) BuildComponent(components[i], made, where, i);
    }
    if (entry.contains("children")) {
      const json& children = entry["children"];
      if (!children.is_array()) Fail(where, "\"children\" must be an array");
      for (size_t i = 0; i < children.size(); ++i)
        Build(children[i], &made.GetTransform(), where + ", children[" + std::to_string(i) + "]", depth + 1);
    }
    // Runs after the components and the whole subtree are attached; the children have made their
    // own call by then.
    made.SetActive(active);
  }

  // Creates one component through the registry and hands it to its owner. The fields are only
  // queued here, because they may refer to objects that are built later.
  void BuildComponent(const json& entry, SceneObject& owner, const std::string& objectWhere, size_t index) {
    std::string where = objectWhere + ", components[" + std::to_string(index) + "]";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(where, "a component entry needs a \"type\" name");
    std::string typeName = entry["type"].get<std::string>();
    where = objectWhere + ", component " + typeName;
    for (auto& [key, value] : entry.items())
      if (!kComponentKeys.count(key)) Fail(where, "unknown key '" + key + "'");
    const TypeInfo* type = Registry::Global().FindType(typeName);
    if (!type) Fail(where, "unknown component type '" + typeName + "'");
    if (type == &TypeOf<Transform>()) Fail(where, "set the transform with the object's \"transform\" key");
    if (!type->DerivesFrom(TypeOf<Component>())) Fail(where, typeName + " is not a component");
    if (type->IsAbstract() || !type->CanCreate()) Fail(where, typeName + " cannot be created (abstract)");
    std::unique_ptr<Object> created = type->Create();
    // The cast is checked while `created` still owns the object, so a failure frees it. Only after
    // that is ownership released and passed to the owner.
    auto* component = dynamic_cast<Component*>(created.get());
    if (!component) Fail(where, typeName + " is not a component");
    created.release();
    owner.AddComponent(std::unique_ptr<Component>(component));
    if (entry.contains("id")) {
      if (!entry["id"].is_string()) Fail(where, "\"id\" must be a string");
      std::string id = entry["id"].get<std::string>();
      if (ids_.count(id) || componentIds_.count(id)) Fail(where, "id '" + id + "' is used twice");
      componentIds_[id] = component;
    }
    bool enabled = true;
    ReadBool(entry, "enabled", enabled, where);
    component->SetEnabled(enabled);
    // The JSON is copied because `entry` may be part of an expanded prefab, which is a local of
    // Build and gone when SetFields runs.
    if (entry.contains("fields")) pending_.push_back({component, type, entry["fields"], where});
  }

  // Parts that are not given keep the value the transform already has.
  void ReadTransform(const json& entry, Transform& transform, const std::string& where) {
    if (!entry.is_object()) Fail(where, "expected an object with position, rotation, scale");
    for (auto& [key, value] : entry.items())
      if (!kTransformKeys.count(key)) Fail(where, "unknown key '" + key + "'");
    try {
      if (entry.contains("position")) JsonIO<glm::vec3>::Read(transform.localPosition, entry["position"], *this);
      if (entry.contains("rotation")) JsonIO<glm::quat>::Read(transform.localRotation, entry["rotation"], *this);
      if (entry.contains("scale")) {
        // A single number scales all three axes alike: 2 gives (2, 2, 2).
        if (entry["scale"].is_number())
          transform.localScale = glm::vec3(entry["scale"].get<float>());
        else
          JsonIO<glm::vec3>::Read(transform.localScale, entry["scale"], *this);
      }
    } catch (const std::exception& error) {
      Fail(where, error.what());
    }
  }

  // An absent key leaves `out` alone, so the caller's value serves as the default. A present value
  // of another type, null included, is an error.
  void ReadString(const json& entry, const char* key, std::string& out, const std::string& where) {
    if (!entry.contains(key)) return;
    if (!entry[key].is_string()) Fail(where + ", " + key, "expected a string, got " + Describe(entry[key]));
    out = entry[key].get<std::string>();
  }

  // Same contract as ReadString; the numbers 0 and 1 are not accepted as booleans.
  void ReadBool(const json& entry, const char* key, bool& out, const std::string& where) {
    if (!entry.contains(key)) return;
    if (!entry[key].is_boolean()) Fail(where + ", " + key, "expected true or false, got " + Describe(entry[key]));
    out = entry[key].get<bool>();
  }

  // ---- prefab instances ----

  json ExpandPrefab(const json& instance, const std::string& path) {
    // The result is a plain object entry: the prefab's JSON with the overrides applied, ids
    // prefixed and the instance's own keys merged on top. Overrides come before the renaming
    // because they use the prefab's local ids. The instance's keys come after it because their
    // references already use the ids of the surrounding file and must not be prefixed.
    if (!instance["prefab"].is_string()) Fail(path, "\"prefab\" must be a prefab name");
    std::string prefabName = instance["prefab"].get<std::string>();
    // The stack covers prefabs whose root is itself an instance of another prefab. Its names are
    // popped before children are built, so nesting through children is bounded by kMaxDepth
    // instead.
    for (const std::string& open : prefabStack_)
      if (open == prefabName) Fail(path, "prefab '" + prefabName + "' contains itself");
    SceneCatalog::Entry prefab;
    try {
      prefab = catalog_.ResolvePrefab(prefabName);
    } catch (const SceneLoadError& error) {
      // Thrown again so that the message also names the entry that asked for the prefab.
      Fail(path, error.what());
    }
    json root = Parse(ReadFile(prefab.file), prefab.file.string());
    if (!root.is_object()) Fail(path, prefab.file.string() + " must hold one object entry");
    prefabStack_.push_back(prefabName);
    // A root that is itself an instance is flattened first, so the overrides below can reach into
    // the inner prefab. If that root has the id "v", the inner object "wheel" is addressed as
    // "v/wheel".
    if (root.contains("prefab")) root = ExpandPrefab(root, prefab.file.string());
    prefabStack_.pop_back();

    // An instance without an id gets one from a counter, for example "#Car1" and then "#Car2", so
    // that the inner ids of two unnamed copies do not clash.
    std::string instanceId = instance.contains("id") && instance["id"].is_string()
                                 ? instance["id"].get<std::string>()
                                 : "#" + prefabName + std::to_string(++anonymousInstances_);
    if (instance.contains("overrides")) {
      if (!instance["overrides"].is_object()) Fail(path, "\"overrides\" must be an object of id → changes");
      for (auto& [localId, patch] : instance["overrides"].items()) {
        json* target = FindEntry(root, localId);
        if (!target) Fail(path, "prefab '" + prefabName + "' has no object with id '" + localId + "'");
        Merge(*target, patch, path);
      }
    }
    std::map<std::string, std::string> renamed;
    std::string rootId = root.contains("id") && root["id"].is_string() ? root["id"].get<std::string>() : "";
    // Children that are instances are not expanded yet, so only their own id is prefixed here.
    // Under instance "car" a child "door" becomes "car/door"; when Build expands it, its "handle"
    // becomes "car/door/handle".
    CollectIds(root, rootId, instanceId, renamed);
    if (rootId.empty()) root["id"] = instanceId;
    Rename(root, renamed, false);
    // What remains after these three keys are removed are ordinary object keys, and they change
    // the prefab's root.
    json patch = instance;
    patch.erase("prefab");
    patch.erase("overrides");
    patch.erase("id");
    Merge(root, patch, path);
    root["id"] = instanceId;
    return root;
  }

  // Searches depth first and returns the first match, or null. The pointer can go stale when a
  // merge makes an array grow, so each override looks up its target afresh.
  static json* FindEntry(json& entry, const std::string& id) {
    if (entry.contains("id") && entry["id"] == id) return &entry;
    if (entry.contains("children") && entry["children"].is_array())
      for (auto& child : entry["children"])
        if (json* found = FindEntry(child, id)) return found;
    return nullptr;
  }

  // Maps each old id in the tree to its new one. For instance "car", a root id "body" becomes
  // "car" itself and a child id "wheel" becomes "car/wheel".
  static void CollectIds(const json& entry, const std::string& rootId, const std::string& instanceId,
                         std::map<std::string, std::string>& renamed) {
    if (!entry.is_object()) return;
    if (entry.contains("id") && entry["id"].is_string()) {
      std::string id = entry["id"].get<std::string>();
      renamed[id] = id == rootId ? instanceId : instanceId + "/" + id;
    }
    if (entry.contains("components") && entry["components"].is_array())
      for (const auto& component : entry["components"])
        if (component.is_object() && component.contains("id") && component["id"].is_string())
          renamed[component["id"].get<std::string>()] = instanceId + "/" + component["id"].get<std::string>();
    if (entry.contains("children") && entry["children"].is_array())
      for (const auto& child : entry["children"]) CollectIds(child, rootId, instanceId, renamed);
  }

  // Gives a prefab's ids and the references between them the instance's prefix.
  static void Rename(json& value, const std::map<std::string, std::string>& renamed, bool inFields) {
    // An id that is not in the map stays as written.
    auto rename = [&renamed](json& slot) {
      if (!slot.is_string()) return;
      if (auto found = renamed.find(slot.get<std::string>()); found != renamed.end()) slot = found->second;
    };
    if (value.is_array()) {
      for (auto& item : value) Rename(item, renamed, inFields);
      return;
    }
    if (!value.is_object()) return;
    // Inside "fields" an "id" is the component's own data and is left alone, while "ref" is a
    // reference. A "target" counts as one only beside a "method", so a plain field of that name
    // keeps its text.
    if (inFields) {
      if (value.contains("ref")) rename(value["ref"]);
      if (value.contains("target") && value.contains("method")) rename(value["target"]);
    } else if (value.contains("id")) {
      rename(value["id"]);
    }
    // Once set by a "fields" key, the flag holds for everything nested below it.
    for (auto& [key, child] : value.items())
      if (key != "id") Rename(child, renamed, inFields || key == "fields");
  }

  // Applies an instance's or an override's changes to an object entry.
  void Merge(json& target, const json& patch, const std::string& path) {
    // How a change is applied depends on its key: transform parts and component fields merge one
    // by one, children are appended, and other values replace the old ones.
    if (!patch.is_object()) Fail(path, "prefab changes must be an object");
    for (auto& [key, value] : patch.items()) {
      // Changing only "position" keeps the prefab's rotation and scale. If the target has no
      // transform object, the last branch takes the value whole.
      if (key == "transform" && value.is_object() && target.contains("transform") && target["transform"].is_object()) {
        for (auto& [part, v] : value.items()) target["transform"][part] = v;
      } else if (key == "components" && value.is_array()) {
        // For a missing key operator[] inserts null, which the next line turns into an empty
        // array.
        json& list = target["components"];
        if (!list.is_array()) list = json::array();
        for (const auto& change : value) {
          // A change goes to the first component with the same "type"; with no match it is added
          // as a new component. The pointer is found anew for each change, because push_back may
          // move the elements.
          json* match = nullptr;
          if (change.is_object() && change.contains("type"))
            for (auto& existing : list)
              if (existing.is_object() && existing.contains("type") && existing["type"] == change["type"]) {
                match = &existing;
                break;
              }
          if (!match) {
            list.push_back(change);
            continue;
          }
          for (auto& [part, v] : change.items()) {
            // Changing the field "speed" keeps the component's other fields. The merge goes no
            // deeper: a field whose value is an object is replaced whole.
            if (part == "fields" && v.is_object() && match->contains("fields") && (*match)["fields"].is_object())
              for (auto& [field, fieldValue] : v.items()) (*match)["fields"][field] = fieldValue;
            else
              (*match)[part] = v;
          }
        }
      } else if (key == "children" && value.is_array()) {
        json& list = target["children"];
        if (!list.is_array()) list = json::array();
        // Existing children are not touched here; they are changed through "overrides" by id.
        for (const auto& child : value) list.push_back(child);
      } else {
        target[key] = value;
      }
    }
  }

  const SceneCatalog& catalog_;
  AssetStore& assets_;
  const LayerTable& layers_;
  TemplateStore* templates_;
  std::string file_;
  // Keyed by the id after prefab expansion, such as "car/wheel". The pointers do not own.
  std::map<std::string, SceneObject*> ids_;
  std::map<std::string, Component*> componentIds_;
  std::vector<PendingFields> pending_;
  std::vector<std::string> prefabStack_;
  // Shared by all prefabs of the file, so a made-up id does not repeat within one Builder.
  int anonymousInstances_ = 0;
};

}  // namespace

SceneLoader::SceneLoader(const SceneCatalog& catalog, AssetStore& assets, const LayerTable& layers,
                         TemplateStore* templates)
    : catalog_(catalog), assets_(assets), layers_(layers), templates_(templates) {}

LoadedScene SceneLoader::Load(std::string_view nameOrPath) const {
  SceneCatalog::Entry entry = catalog_.ResolveScene(nameOrPath);
  return LoadFile(entry.file, entry.name);
}

LoadedScene SceneLoader::LoadFile(const std::filesystem::path& file, std::string name) const {
  return LoadText(ReadFile(file), file.string(), std::move(name));
}

LoadedScene SceneLoader::LoadText(const std::string& text, const std::string& file, std::string name) const {
  json document = Parse(text, file);
  Builder builder(catalog_, assets_, layers_, templates_, file);
  // The Builder is made before this check so that Fail can name the file.
  if (!document.is_object()) builder.Fail("", "a scene file holds one JSON object");
  for (auto& [key, value] : document.items())
    if (key != "name" && key != "objects") builder.Fail("", "unknown key '" + key + "'");
  if (document.contains("name")) {
    if (!document["name"].is_string()) builder.Fail("name", "expected a string");
    // A "name" in the file takes precedence over the one passed in.
    name = document["name"].get<std::string>();
  }
  // A file without "objects" is an empty scene. This is a named array because a temporary would
  // make the conditional below copy the whole list.
  static const json noObjects = json::array();
  builder.BuildRoots(document.contains("objects") ? document["objects"] : noObjects);  // no copy
  builder.SetFields();
  return {std::move(name), std::move(builder.objects), std::move(builder.persistent)};
}

// The root is the first element of the result, since Build stores parents before children. Ids
// written directly in the file get no prefix here, because it is read as a tree of its own and not
// as an instance.
std::vector<std::unique_ptr<SceneObject>> SceneLoader::LoadPrefab(std::string_view name) const {
  SceneCatalog::Entry entry = catalog_.ResolvePrefab(name);
  std::string text = ReadFile(entry.file);
  json root = Parse(text, entry.file.string());
  Builder builder(catalog_, assets_, layers_, templates_, entry.file.string());
  builder.BuildPrefabRoot(root);
  builder.SetFields();
  return std::move(builder.objects);
}

}  // namespace host
