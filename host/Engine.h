#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/CallScheduler.h"
#include "host/GameTime.h"
#include "host/Random.h"
#include "host/ScenePaths.h"
#include "host/SceneObject.h"
#include "host/StaticEvent.h"

namespace host {

class AddressOpener;
class AssetStore;
class EventStream;
class LayerTable;
class Logger;
class ResourceFolder;
class SettingsStore;
class SceneCatalog;
class TemplateStore;

// Moments of a frame at which services plug in their work (see Engine::Step).
enum class FramePhase {
  Input,       // poll devices, then input services update and raise their events
  Triggers,    // trigger enter/exit collected by physics are delivered
  Navigation,  // navigation agents advance
  Present,     // drawing and sound
  EndOfFrame,  // after everything else (settings saves and the like)
};

// Runs a world of scene objects: owns them, calls component hooks in the frame order, destroys at the
// frame boundary and swaps scenes. One engine per game (tests may make several, one at a time).
//
// Frame order (Step):
//   Input phase → OnStart of components not yet started → Triggers phase → OnUpdate → routines →
//   due delayed/repeating calls → OnLateUpdate → Navigation phase → pending destroys → requested
//   scene load → Present phase → EndOfFrame phase.
class Engine {
 public:
  Engine(Logger& log, EventStream* events = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  // The one generator of the game's draws, seeded by --seed.
  Random& GetRandom() { return random_; }
  Logger& Log() const { return log_; }
  EventStream* Events() const { return events_; }
  // Emits an observable event stamped with the current game time and frame (no-op without a stream).
  void Emit(std::string_view type, const nlohmann::ordered_json& fields = nullptr) const;
  // Sets the game's time scale (as GameTime::SetTimeScale) and writes the `timescale` event, also
  // when the value does not change.
  void SetGameTimeScale(float scale);

  // The assets loaded for this world (content folders set at start-up) and the names of its physics
  // layers, both owned by the engine.
  AssetStore& Assets() const { return *assets_; }
  LayerTable& Layers() const { return *layers_; }

  // Platform services, owned by the caller and attached for the engine's life. Reaching one that was
  // never attached throws std::logic_error naming it.
  void AttachSettings(SettingsStore* settings) { settings_ = settings; }
  void AttachResources(ResourceFolder* resources) { resources_ = resources; }
  void AttachAddressOpener(AddressOpener* opener) { addressOpener_ = opener; }
  SettingsStore& Settings() const;
  ResourceFolder& Resources() const;
  AddressOpener& Addresses() const;

  // Engine services (physics, navigation, audio, ...) by type, owned by the caller. Components reach
  // them when enabled; FindService gives null when absent, Service throws std::logic_error.
  template <class T>
  void AttachService(T* service) {
    SetService(typeid(T), service);
  }
  template <class T>
  T* FindService() const {
    return static_cast<T*>(GetService(typeid(T)));
  }
  template <class T>
  T& Service() const {
    if (T* service = FindService<T>()) return *service;
    throw std::logic_error(std::string("no service ") + typeid(T).name() + " attached to the engine");
  }

  // Advances one frame of `unscaledDelta` seconds.
  void Step(float unscaledDelta);
  void AddPhaseHandler(FramePhase phase, std::function<void()> handler);

  // Makes an empty active object in the running world (a root unless `parent` is given).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Copies a template (or any object tree) into the world; creation hooks of the copy run at once.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);
  // Marks for removal at the end of the frame (with its children). Nothing happens twice.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Keeps a root object (and its children) alive when another scene loads.
  void KeepAcrossLoads(SceneObject& object);

  // Active, not destroyed objects with `tag`, in scene order.
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  // Active, enabled component of type T, in scene order.
  template <class T>
  T* FindObjectOfType() const;
  // Every live object in scene order (a snapshot).
  std::vector<SceneObject*> Objects() const;

  // Scenes. The catalog tells names, files and build indices.
  void SetSceneCatalog(std::shared_ptr<const SceneCatalog> catalog);
  const SceneCatalog* Catalog() const { return catalog_.get(); }
  // Templates made from prefabs, shared by every scene of this engine (null without a catalog).
  TemplateStore* Templates() const { return templates_.get(); }
  // Requests a load at the end of this frame (the last request wins).
  void LoadScene(std::string_view nameOrPath);
  void LoadScene(int buildIndex);
  // Loads at once (outside a frame, e.g. at start-up). Throws SceneLoadError and keeps the old scene.
  void LoadSceneNow(std::string_view nameOrPath);
  const std::string& CurrentSceneName() const { return sceneName_; }
  // Paths of the objects the current scene's file made, taken when it loaded (persistent roots
  // left out); objects destroyed since read null.
  const ScenePaths& CurrentScenePaths() const { return scenePaths_; }
  int CurrentSceneBuildIndex() const;
  // Raised when a loaded scene's objects are in the world, before any of their creation hooks
  // (services build per-scene data here, e.g. the navigation mesh from static geometry).
  StaticEvent<const std::string&> sceneObjectsReady;
  // Raised after a scene load has run its creation hooks, with the scene's name.
  StaticEvent<const std::string&> sceneLoaded;
  // What the running game does to each object of a freshly loaded scene file before its hooks run
  // (the translation of its texts): SceneState does it to the baselines it compares the live scene
  // with. Set at start-up by whoever wires the services; none by default.
  using ObjectPreparer = std::function<void(SceneObject&)>;
  void SetBaselinePreparer(ObjectPreparer preparer) { baselinePreparer_ = std::move(preparer); }
  const ObjectPreparer& BaselinePreparer() const { return baselinePreparer_; }

  void Quit(std::string_view reason = "requested");
  bool QuitRequested() const { return quitRequested_; }

  // Runs a hook, logging what it throws with the component and object named.
  template <class Call>
  void RunHook(Component& component, const char* hook, Call&& call) {
    try {
      call();
    } catch (const std::exception& error) {
      ReportHookError(component, hook, error);
    }
  }
  void ReportHookError(Component& component, const char* hook, const std::exception& error);
  void LogError(std::string_view text) const;
  void LogWarning(std::string_view text) const;
  void LogInfo(std::string_view text) const;
  // An error-level progress note of the game (Logger::Note): kept out of the terminal by default.
  void LogNote(std::string_view text) const;

  // Schedules a delayed (or repeating) call of a method of `component`, checked against the registry.
  void ScheduleCall(Component& component, std::string_view method, float delay, std::optional<float> interval);

  // Queues a saved call of `component` (Component::RestoreCall), checked as ScheduleCall checks.
  void RestoreCall(Component& component, const CallScheduler::PendingCall& call);

  // Marks `component` as having routines or calls to run (from StartRoutine and ScheduleCall).
  void NoteTimedWork(Component& component);

  // Called by SceneObject and Component when their state changes.
  void OnComponentAdded(Component& component);
  void RefreshActivation(SceneObject& root);
  void OnComponentEnabledChanged(Component& component);

 private:
  void SetService(const std::type_info& type, void* service);
  void* GetService(const std::type_info& type) const;
  static bool RunsBefore(const Component* a, const Component* b);
  // Takes objects into the world; returns the components whose creation hooks are due.
  std::vector<Component*> Adopt(std::vector<std::unique_ptr<SceneObject>> objects);
  // Numbers a component joining the world, reads its execution order and capabilities, and queues
  // it for the update list.
  void Enlist(Component& component);
  void RunCreation(std::vector<Component*> components);
  void Activate(Component& component);
  void Deactivate(Component& component);
  // The hooks a component being destroyed is still owed: OnDisable when enabled, then OnDestroy.
  void Retire(Component& component);
  void RunDestroyHook(Component& component);
  void RefreshViews();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunRoutinesAndCalls();
  void FlushDestroys();
  void RemoveObjects(const std::vector<SceneObject*>& doomed);
  void MergeNewComponents();
  void ApplyPendingSceneLoad();
  void SwapScene(std::string name, std::vector<std::unique_ptr<SceneObject>> objects,
                 const std::vector<SceneObject*>& persistent);
  void InvokeByName(Component& component, const std::string& method);
  void RunPhase(FramePhase phase);

  Logger& log_;
  EventStream* events_;
  // Declared before the objects and templates, so that the assets outlive everything that refers to them.
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<LayerTable> layers_;
  SettingsStore* settings_ = nullptr;
  ResourceFolder* resources_ = nullptr;
  AddressOpener* addressOpener_ = nullptr;
  std::vector<std::pair<const std::type_info*, void*>> services_;
  GameTime time_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // scene order
  std::vector<Component*> updateList_;                 // sorted by (execution order, sequence)
  std::vector<Component*> newComponents_;              // join updateList_ at the next frame
  // Views of updateList_ in its order, so that a frame only visits components with work to do:
  // not yet started, declaring Updates or LateUpdates, with routines or calls pending.
  // Rebuilt when updateList_ changes; each list drops members that no longer need it.
  std::vector<Component*> unstarted_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> timed_;
  bool viewsStale_ = false;
  bool timedUnsorted_ = false;
  std::vector<SceneObject*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  std::array<std::vector<std::function<void()>>, 5> phases_;
  std::shared_ptr<const SceneCatalog> catalog_;
  std::unique_ptr<TemplateStore> templates_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  ScenePaths scenePaths_;
  ObjectPreparer baselinePreparer_;
  long long nextSequence_ = 1;
  bool quitRequested_ = false;
  // Last: the generator's state is large and read by few frames, so it stays clear of the fields
  // every frame walks.
  Random random_;
};

template <class T>
T* Engine::FindObjectOfType() const {
  for (const auto& object : objects_)
    if (!object->IsDestroyed() && object->ActiveInHierarchy())
      for (const auto& component : object->Components())
        if (auto* match = dynamic_cast<T*>(component.get()); match && component->IsActiveAndEnabled()) return match;
  return nullptr;
}

}  // namespace host
