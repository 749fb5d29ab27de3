/*
 * Runs the world one frame at a time: it owns the scene objects, keeps their components in
 * execution order and calls their hooks. New objects are adopted first and get their creation
 * hooks afterwards; their components join the frame lists at the start of the next Step. The frame
 * walks use views built from the update list, and setting viewsStale_ both ends a running walk and
 * makes the next one rebuild them. Destroys mark their targets at once but free them near the
 * frame's end, where a requested scene load is also carried out.
 */
#include "host/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/TemplateStore.h"
#include "host/ObjectCloner.h"
#include "host/physics/LayerTable.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/registry/Registry.h"

namespace host {

namespace {

const TypeInfo* TypeOfComponent(const Component& component) { return Registry::Global().RuntimeType(component); }

std::string TypeName(const Component& component) {
  const TypeInfo* type = TypeOfComponent(component);
  return type ? type->Name() : typeid(component).name();
}

}  // namespace

// Lower execution order runs first; ties go to the one enlisted earlier. Order -5 with sequence 9
// runs before order 0 with sequence 7.
bool Engine::RunsBefore(const Component* a, const Component* b) {
  if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
  return a->sequence_ < b->sequence_;
}

Engine::Engine(Logger& log, EventStream* events)
    : log_(log), events_(events), assets_(std::make_unique<AssetStore>()), layers_(std::make_unique<LayerTable>()) {}

Engine::~Engine() {
  // Everything leaves with its disabled and destroyed hooks, so static event lists and singletons are
  // cleared as they would be by a scene change.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    // Destroy and RemoveObjects take whole subtrees, so the roots are enough. Objects made by the
    // hooks of one round are taken by the next; whatever is left after eight rounds is freed
    // without this treatment.
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_)
      if (!object->GetTransform().Parent()) roots.push_back(object.get());
    for (SceneObject* root : roots) Destroy(*root);
    // RemoveObjects is called directly below, so the queued entries are dropped before their
    // objects are freed.
    doomedObjects_.clear();
    doomedComponents_.clear();
    RemoveObjects(roots);
  }
  objects_.clear();
}

void Engine::SetGameTimeScale(float scale) {
  time_.SetTimeScale(scale);
  Emit("timescale", {{"value", scale}});
}

void Engine::Emit(std::string_view type, const nlohmann::ordered_json& fields) const {
  if (events_) events_->Emit(type, fields);
}

void Engine::LogError(std::string_view text) const { log_.Error(text); }
void Engine::LogWarning(std::string_view text) const { log_.Warning(text); }
void Engine::LogNote(std::string_view text) const { log_.Note(text); }
void Engine::LogInfo(std::string_view text) const { log_.Info(text); }

namespace {
// Turns a missing service into a logic_error that names it, so the accessors below can return
// references.
template <class T>
T& Attached(T* service, const char* name) {
  if (!service) throw std::logic_error(std::string("no ") + name + " attached to the engine");
  return *service;
}
}  // namespace

SettingsStore& Engine::Settings() const { return Attached(settings_, "settings store"); }
ResourceFolder& Engine::Resources() const { return Attached(resources_, "resources folder"); }
AddressOpener& Engine::Addresses() const { return Attached(addressOpener_, "address opener"); }

// Keeps one entry per type: setting a type again replaces its pointer. Types are compared by
// value, as one type may have several type_info objects. The pointer is stored untyped, so it must
// be read back as the same type.
void Engine::SetService(const std::type_info& type, void* service) {
  for (auto& [key, value] : services_)
    if (*key == type) {
      value = service;
      return;
    }
  services_.emplace_back(&type, service);
}

void* Engine::GetService(const std::type_info& type) const {
  for (const auto& [key, value] : services_)
    if (*key == type) return value;
  return nullptr;
}

void Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  phases_[static_cast<size_t>(phase)].push_back(std::move(handler));
}

void Engine::RunPhase(FramePhase phase) {
  // Handlers run in the order they were added. Each has its own guard, so one that throws a
  // std::exception does not keep the later ones from running.
  for (auto& handler : phases_[static_cast<size_t>(phase)]) {
    try {
      handler();
    } catch (const std::exception& error) {
      LogError(std::string("frame phase failed: ") + error.what());
    }
  }
}

void Engine::Step(float unscaledDelta) {
  time_.Advance(unscaledDelta);
  // The stream gets the new time before any hook or handler runs, so events of this frame carry
  // this frame's clock.
  if (events_) events_->SetClock(time_.TimeExact(), time_.FrameCount());
  // Components made since the last merge join before the starts, so they can start and update in
  // this same frame.
  MergeNewComponents();
  RunPhase(FramePhase::Input);
  RunStarts();
  RunPhase(FramePhase::Triggers);
  RunUpdates();
  RunRoutinesAndCalls();
  RunLateUpdates();
  RunPhase(FramePhase::Navigation);
  // Runs after the last component hooks of the frame, so objects destroyed during it stay valid up
  // to here. The scene swap follows, and the Present handlers see the world after both.
  FlushDestroys();
  ApplyPendingSceneLoad();
  RunPhase(FramePhase::Present);
  RunPhase(FramePhase::EndOfFrame);
}

void Engine::ReportHookError(Component& component, const char* hook, const std::exception& error) {
  LogError(TypeName(component) + "." + hook + " on '" + component.GetOwner().name + "': " + error.what());
}

// ---- objects ----

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& created = *object;
  // Set before adoption, because Adopt asks whether the object is active in its hierarchy, and
  // that depends on the parent.
  if (parent) created.GetTransform().SetParent(parent, false);
  std::vector<std::unique_ptr<SceneObject>> batch;
  batch.push_back(std::move(object));
  RunCreation(Adopt(std::move(batch)));
  return created;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
  std::vector<std::unique_ptr<SceneObject>> copies = ObjectCloner::Clone(original);
  // The copy of the original itself comes first in the list. The reference stays good after the
  // move into Adopt, since only the owning pointers move.
  SceneObject& root = *copies.front();
  if (parent) root.GetTransform().SetParent(parent, false);
  RunCreation(Adopt(std::move(copies)));
  return root;
}

SceneObject& Engine::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
  std::vector<std::unique_ptr<SceneObject>> copies = ObjectCloner::Clone(original);
  SceneObject& root = *copies.front();
  if (parent) root.GetTransform().SetParent(parent, false);
  // Placed before the creation hooks run, so OnCreate and OnEnable already see the final position
  // and rotation.
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  RunCreation(Adopt(std::move(copies)));
  return root;
}

// Gives the component its place in the running order and finds its per-frame capabilities. The
// casts go sideways from Component to Updates and LateUpdates and give null when the type does not
// derive from them; doing them here spares the frame walks the cost.
void Engine::Enlist(Component& component) {
  component.sequence_ = nextSequence_++;
  const TypeInfo* type = TypeOfComponent(component);
  component.executionOrder_ = type ? type->ExecutionOrder() : 0;
  component.updates_ = dynamic_cast<Updates*>(&component);
  component.lateUpdates_ = dynamic_cast<LateUpdates*>(&component);
  newComponents_.push_back(&component);
}

// Takes ownership of the objects and returns the components whose creation is due now. Those on
// inactive objects are enlisted too, but left out of the result; RefreshActivation creates them
// later. The hooks are left to the caller, so they run when the whole batch is already in the
// world.
std::vector<Component*> Engine::Adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  std::vector<Component*> toCreate;
  for (auto& object : objects) {
    object->engine_ = this;
    // Objects and components share one counter: an object that gets 10 gives its first two
    // enlisted components 11 and 12.
    object->sequence_ = nextSequence_++;
    for (auto& component : object->components_) {
      if (component.get() == object->transform_) continue;  // no hooks: kept out of every list
      Enlist(*component);
      if (object->ActiveInHierarchy()) toCreate.push_back(component.get());
    }
  }
  for (auto& object : objects) objects_.push_back(std::move(object));
  return toCreate;
}

void Engine::OnComponentAdded(Component& component) {
  Enlist(component);
  // On a destroyed owner the new component goes from Constructed straight to Destroyed, so none of
  // its hooks run.
  if (component.GetOwner().IsDestroyed()) component.lifecycle_.RequestDestroy();
  if (component.GetOwner().ActiveInHierarchy() && !component.IsDestroyed()) RunCreation({&component});
}

// Runs OnCreate and, where due, OnEnable for one component before going on to the next, in
// execution order.
void Engine::RunCreation(std::vector<Component*> components) {
  std::stable_sort(components.begin(), components.end(), RunsBefore);
  for (Component* component : components) {
    // Checked at each turn, because a hook earlier in the batch may have created this component
    // already or deactivated its object.
    if (component->Lifecycle() != LifecycleState::Constructed || !component->GetOwner().ActiveInHierarchy()) continue;
    component->Advance(LifecycleStep::Create);
    RunHook(*component, "OnCreate", [component] { component->OnCreate(); });
    // OnCreate may have changed all of this. If it switched the component off and on again,
    // OnEnable has already run, and a second Enable step would throw.
    if (component->enabled_ && !component->IsDestroyed() && component->GetOwner().ActiveInHierarchy() &&
        !component->lifecycle_.Live())
      Activate(*component);
  }
}

void Engine::Activate(Component& component) {
  // The state moves before the hook, so a hook that disables its own component finds it enabled
  // and makes a legal Disable step.
  component.Advance(LifecycleStep::Enable);
  RunHook(component, "OnEnable", [&component] { component.OnEnable(); });
}

void Engine::Deactivate(Component& component) {
  component.Advance(LifecycleStep::Disable);
  RunHook(component, "OnDisable", [&component] { component.OnDisable(); });
}

// Brings a subtree in line with its root's active state. Going active, components created before
// are enabled during the walk, while new ones are collected and created afterwards in execution
// order. Going inactive, the live ones are disabled.
void Engine::RefreshActivation(SceneObject& root) {
  if (root.IsDestroyed()) return;
  std::vector<SceneObject*> subtree;
  root.CollectSubtree(subtree);
  if (root.ActiveInHierarchy()) {
    std::vector<Component*> toCreate;
    for (SceneObject* object : subtree) {
      // Children that are switched off themselves stay untouched. The test is repeated before each
      // Activate, since a hook in this walk may deactivate the object.
      if (!object->ActiveInHierarchy() || object->IsDestroyed()) continue;
      for (auto& component : object->components_) {
        if (component->IsDestroyed()) continue;
        // Destroyed components were skipped above, so not created can only mean Constructed here.
        if (!component->lifecycle_.Created())
          toCreate.push_back(component.get());
        else if (component->enabled_ && !component->lifecycle_.Live() && object->ActiveInHierarchy())
          Activate(*component);
      }
    }
    RunCreation(std::move(toCreate));
  } else {
    for (SceneObject* object : subtree) {
      for (auto& component : object->components_) {
        // Routines end with the deactivation, also on components that are not enabled, and do not
        // resume when the object comes back. Delayed calls stay queued.
        component->routines_.StopAll();
        if (component->lifecycle_.Live()) Deactivate(*component);
      }
    }
  }
}

void Engine::OnComponentEnabledChanged(Component& component) {
  if (component.IsDestroyed() || !component.GetOwner().ActiveInHierarchy()) return;
  // Happens when a hook switches a component whose turn in the creation batch is still to come. It
  // is created early, and RunCreation skips it later because it is no longer Constructed.
  if (!component.lifecycle_.Created()) {
    RunCreation({&component});
    return;
  }
  // Comparing the switch with the live state leaves a component alone when the two already agree.
  if (component.enabled_ && !component.lifecycle_.Live())
    Activate(component);
  else if (!component.enabled_ && component.lifecycle_.Live())
    Deactivate(component);
}

// Marks the whole subtree at once, so searches and walks skip it from now on, but queues only the
// top object. The disabled and destroyed hooks wait for FlushDestroys.
void Engine::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*> subtree;
  object.CollectSubtree(subtree);
  for (SceneObject* member : subtree) {
    member->destroyed_ = true;
    for (auto& component : member->components_) {
      component->lifecycle_.RequestDestroy();
      component->routines_.StopAll();
      component->calls_.CancelAll();
    }
  }
  doomedObjects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  // An object cannot be without its transform, so destroying the transform destroys the object.
  if (&component == &component.GetOwner().GetTransform()) {
    Destroy(component.GetOwner());
    return;
  }
  // A repeated request ends here, which keeps the component from being queued twice.
  if (!component.lifecycle_.RequestDestroy()) return;
  component.routines_.StopAll();
  component.calls_.CancelAll();
  doomedComponents_.push_back(&component);
}

// Runs OnDestroy at most once, since the step leaves Destroying before the hook is called. A
// component that was never created went straight to Destroyed and gets no hook.
void Engine::RunDestroyHook(Component& component) {
  if (component.Lifecycle() != LifecycleState::Destroying) return;
  component.Advance(LifecycleStep::Destroy);
  RunHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
}

// A component destroyed while enabled goes from DestroyingEnabled through Destroying to Destroyed,
// so OnDisable comes before OnDestroy.
void Engine::Retire(Component& component) {
  if (component.lifecycle_.Live()) Deactivate(component);
  RunDestroyHook(component);
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  Transform& root = object.GetTransform().Root();
  if (&root != &object.GetTransform())
    LogWarning("only root objects can be kept across loads; keeping the root of '" + object.name + "'");
  // SwapScene looks at the flag on root objects only, so a flag on a child would have no effect.
  root.GetOwner().persistent_ = true;
}

void Engine::FlushDestroys() {
  // Hooks run here may destroy more; keep going until nothing is left, within reason.
  for (int round = 0; round < 64 && (!doomedObjects_.empty() || !doomedComponents_.empty()); ++round) {
    // The queue is emptied into a local list, so hooks can queue more destroys without disturbing
    // the walk; those wait for the next round. Anything still queued after 64 rounds stays for the
    // next flush.
    std::vector<Component*> components = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (Component* component : components) {
      if (component->GetOwner().IsDestroyed()) continue;  // goes with its object below
      Retire(*component);
      auto& list = component->GetOwner().components_;
      // The lists hold plain pointers, so the component must leave them before its owner frees it
      // below. The views still hold it too, hence the stale mark.
      std::erase(updateList_, component);
      std::erase(newComponents_, component);
      viewsStale_ = true;
      std::erase_if(list, [component](const auto& owned) { return owned.get() == component; });
    }
    std::vector<SceneObject*> objects = std::move(doomedObjects_);
    doomedObjects_.clear();
    RemoveObjects(objects);
  }
}

// Removes whole trees in passes: request every destroy, run every OnDisable, then every OnDestroy,
// and only then free memory. Any hook can therefore still reach the other objects that are
// leaving. An object queued along with its parent may be collected twice; the state checks and the
// set below make the second visit do nothing.
void Engine::RemoveObjects(const std::vector<SceneObject*>& roots) {
  if (roots.empty()) return;
  std::vector<SceneObject*> doomed;
  for (SceneObject* root : roots) root->CollectSubtree(doomed);
  // Everything in the trees goes, also what joined them after the request.
  for (SceneObject* object : doomed)
    for (auto& component : object->components_) component->lifecycle_.RequestDestroy();
  for (SceneObject* object : doomed)
    for (auto& component : object->components_)
      if (component->lifecycle_.Live()) Deactivate(*component);
  for (SceneObject* object : doomed)
    for (auto& component : object->components_) RunDestroyHook(*component);
  std::unordered_set<const SceneObject*> gone(doomed.begin(), doomed.end());
  auto goneComponent = [&gone](const Component* c) { return gone.count(&c->GetOwner()) != 0; };
  std::erase_if(updateList_, goneComponent);
  std::erase_if(newComponents_, goneComponent);
  viewsStale_ = true;
  // Children are removed with their roots; unhook the roots from surviving parents first.
  for (SceneObject* root : roots) root->GetTransform().Detach();
  std::vector<std::unique_ptr<SceneObject>> removed;
  // Moving the owners out leaves null entries, which the erase drops, so objects_ no longer holds
  // the leaving objects when their destructors run.
  for (auto& owned : objects_)
    if (gone.count(owned.get())) removed.push_back(std::move(owned));
  std::erase(objects_, nullptr);
  // Deepest first, so every child is gone before its parent.
  std::reverse(removed.begin(), removed.end());
  removed.clear();
}

// Inactive objects and those waiting to be destroyed are left out; the rest keep the order in
// which they were adopted.
std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_)
    if (!object->destroyed_ && object->tag == tag && object->ActiveInHierarchy()) found.push_back(object.get());
  return found;
}

// With several matches the one adopted first is returned, with none null.
SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (!object->destroyed_ && object->tag == tag && object->ActiveInHierarchy()) return object.get();
  return nullptr;
}

// Unlike the tag searches, this includes inactive objects.
std::vector<SceneObject*> Engine::Objects() const {
  std::vector<SceneObject*> all;
  for (const auto& object : objects_)
    if (!object->destroyed_) all.push_back(object.get());
  return all;
}

// ---- frame ----

void Engine::MergeNewComponents() {
  if (newComponents_.empty()) return;
  // Taken out as a whole, so components enlisted from here on wait for the next merge.
  std::vector<Component*> joining = std::move(newComponents_);
  newComponents_.clear();
  std::stable_sort(joining.begin(), joining.end(), RunsBefore);
  for (Component* component : joining) component->listed_ = true;
  // The old part is already sorted, so sorting the newcomers and merging is enough. Orders -5, 0
  // joined by -10, 0 become -10, -5, 0, 0, with the older 0 first.
  size_t middle = updateList_.size();
  updateList_.insert(updateList_.end(), joining.begin(), joining.end());
  std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<long>(middle), updateList_.end(),
                     RunsBefore);
  viewsStale_ = true;
}

// Rebuilds the four views in one pass over the update list. They inherit its order, so the timed
// view needs no sorting afterwards.
void Engine::RefreshViews() {
  if (!viewsStale_) return;
  viewsStale_ = false;
  timedUnsorted_ = false;
  unstarted_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  timed_.clear();
  for (Component* component : updateList_) {
    if (component->IsDestroyed()) continue;
    // Includes components that are disabled or on inactive objects; they stay in this view until
    // they start or are destroyed.
    if (component->lifecycle_.Unstarted()) unstarted_.push_back(component);
    if (component->updates_) updaters_.push_back(component);
    if (component->lateUpdates_) lateUpdaters_.push_back(component);
    if (component->timedWork_ == Component::TimedWork::None) continue;
    component->timedWork_ = Component::TimedWork::Listed;
    timed_.push_back(component);
  }
}

// Makes sure the timed walk will find the component. One already listed needs nothing; one not yet
// merged, or noted while the views are stale, is only marked Pending; otherwise it is appended
// directly.
void Engine::NoteTimedWork(Component& component) {
  if (component.timedWork_ == Component::TimedWork::Listed) return;
  component.timedWork_ = Component::TimedWork::Pending;
  if (!component.listed_ || viewsStale_) return;  // the next refresh lists it
  component.timedWork_ = Component::TimedWork::Listed;
  timed_.push_back(&component);
  // Appending ignores execution order, so the next timed walk sorts first.
  timedUnsorted_ = true;
}

void Engine::RunStarts() {
  RefreshViews();
  // Components made meanwhile join next frame. A scene swapped in by a hook leaves the views stale
  // (and their pointers dangling): the walk stops there.
  bool settled = false;  // some component started or is gone: it leaves the list
  for (size_t i = 0; i < unstarted_.size() && !viewsStale_; ++i) {
    Component* component = unstarted_[i];
    if (!component->lifecycle_.Unstarted()) {
      settled = true;
    } else if (component->lifecycle_.AwaitingStart()) {
      component->Advance(LifecycleStep::Start);
      settled = true;
      RunHook(*component, "OnStart", [component] { component->OnStart(); });
    }
  }
  // The view is left alone if it went stale during the walk, because its pointers may no longer be
  // valid.
  if (settled && !viewsStale_) std::erase_if(unstarted_, [](const Component* c) { return !c->lifecycle_.Unstarted(); });
}

void Engine::RunUpdates() {
  RefreshViews();
  for (size_t i = 0; i < updaters_.size() && !viewsStale_; ++i) {
    Component* component = updaters_[i];
    // Tested at each turn, as an earlier hook may have disabled or destroyed this component. One
    // that was started earlier in this frame already passes.
    if (!component->lifecycle_.Running()) continue;
    RunHook(*component, "OnUpdate", [component] { component->updates_->OnUpdate(); });
  }
}

void Engine::RunLateUpdates() {
  RefreshViews();
  for (size_t i = 0; i < lateUpdaters_.size() && !viewsStale_; ++i) {
    Component* component = lateUpdaters_[i];
    if (!component->lifecycle_.Running()) continue;
    RunHook(*component, "OnLateUpdate", [component] { component->lateUpdates_->OnLateUpdate(); });
  }
}

void Engine::RunRoutinesAndCalls() {
  RefreshViews();
  if (timedUnsorted_) {
    std::stable_sort(timed_.begin(), timed_.end(), RunsBefore);
    timedUnsorted_ = false;
  }
  // Routines first, then calls, each in update order. Work started meanwhile on a listed component
  // is appended and still runs this frame, as it would in a walk of the whole list.
  for (size_t i = 0; i < timed_.size() && !viewsStale_; ++i) {
    Component* component = timed_[i];
    if (component->IsDestroyed() || component->routines_.Count() == 0) continue;
    component->routines_.Resume(time_);
  }
  for (size_t i = 0; i < timed_.size() && !viewsStale_; ++i) {
    Component* component = timed_[i];
    // Checked afresh after the routines, which may have queued or cancelled calls, or destroyed
    // the component.
    if (component->IsDestroyed() || !component->calls_.AnyPending()) continue;
    component->calls_.RunDue(time_, [this, component](const std::string& method) { InvokeByName(*component, method); });
  }
  if (viewsStale_) return;
  // Components without work leave the list and go back to None, so that NoteTimedWork lists them
  // again when they next need it. One with either a routine or a call left stays.
  std::erase_if(timed_, [](Component* c) {
    if (!c->IsDestroyed() && (c->routines_.Count() > 0 || c->calls_.AnyPending())) return false;
    c->timedWork_ = Component::TimedWork::None;
    return true;
  });
}

void Engine::ScheduleCall(Component& component, std::string_view method, float delay, std::optional<float> interval) {
  const TypeInfo* type = TypeOfComponent(component);
  const MemberInfo* member = type ? type->FindMethod(method) : nullptr;
  // Checked when the call is queued, so a wrong name is reported where it was asked for and not
  // when the delay has run out.
  if (!member || member->ParameterCount() != 0) {
    LogError("no method '" + std::string(method) + "' without arguments on " + TypeName(component) +
             " to call later (object '" + component.GetOwner().name + "')");
    return;
  }
  // Destroy has already cancelled this component's calls; queuing another would bring timed work
  // back to something about to be freed.
  if (component.IsDestroyed()) return;
  NoteTimedWork(component);
  component.calls_.Schedule(time_, std::string(method), delay, interval);
}

void Engine::RestoreCall(Component& component, const CallScheduler::PendingCall& call) {
  const TypeInfo* type = TypeOfComponent(component);
  const MemberInfo* member = type ? type->FindMethod(call.method) : nullptr;
  // The name comes from earlier recorded data and may no longer match a method, so it passes the
  // same check as a new call.
  if (!member || member->ParameterCount() != 0) {
    LogError("no method '" + call.method + "' without arguments on " + TypeName(component) +
             " to call later (object '" + component.GetOwner().name + "')");
    return;
  }
  if (component.IsDestroyed()) return;
  NoteTimedWork(component);
  component.calls_.Restore(time_, call);
}

void Engine::InvokeByName(Component& component, const std::string& method) {
  // The scheduler hands back only a name, so the method is looked up again for each run.
  const TypeInfo* type = TypeOfComponent(component);
  const MemberInfo* member = type ? type->FindMethod(method) : nullptr;
  if (!member) {
    LogError("no method '" + method + "' on " + TypeName(component));
    return;
  }
  RunHook(component, method.c_str(), [&] { member->Invoke(&component, Value()); });
}

// ---- scenes ----

void Engine::SetSceneCatalog(std::shared_ptr<const SceneCatalog> catalog) {
  catalog_ = std::move(catalog);
  // The template store is built on this catalog, so it is replaced along with it; without a
  // catalog there is none.
  templates_ = catalog_ ? std::make_unique<TemplateStore>(*catalog_, *assets_, *layers_) : nullptr;
}

// Only notes the request. A later one in the same frame replaces it, and the current scene runs on
// until the swap.
void Engine::LoadScene(std::string_view nameOrPath) { pendingScene_ = std::string(nameOrPath); }

void Engine::LoadScene(int buildIndex) {
  // A bad index is logged and leaves an earlier request in place.
  if (!catalog_ || !catalog_->NameAt(buildIndex)) {
    LogError("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = *catalog_->NameAt(buildIndex);
}

int Engine::CurrentSceneBuildIndex() const { return catalog_ ? catalog_->IndexOf(sceneName_) : -1; }

void Engine::ApplyPendingSceneLoad() {
  if (!pendingScene_) return;
  // Taken out before loading, so a LoadScene call from the new scene's hooks is kept for the next
  // frame, and a failed load is not tried again.
  std::string request = std::move(*pendingScene_);
  pendingScene_.reset();
  try {
    LoadSceneNow(request);
  } catch (const std::exception& error) {
    LogError(error.what());
  }
}

void Engine::LoadSceneNow(std::string_view nameOrPath) {
  if (!catalog_) throw SceneLoadError("no scene catalog to load '" + std::string(nameOrPath) + "' from");
  // The new scene is built completely before the old one is touched; if loading throws, the swap
  // is not reached and the current scene stays.
  LoadedScene scene = SceneLoader(*catalog_, *assets_, *layers_, templates_.get()).Load(nameOrPath);
  SwapScene(std::move(scene.name), std::move(scene.objects), scene.persistent);
}

void Engine::SwapScene(std::string name, std::vector<std::unique_ptr<SceneObject>> objects,
                       const std::vector<SceneObject*>& persistent) {
  // Destroys requested in the old scene finish first, so the queues hold only what the swap itself
  // adds.
  FlushDestroys();
  std::vector<SceneObject*> leaving;
  for (const auto& object : objects_)
    if (!object->persistent_ && !object->GetTransform().Parent()) {
      Destroy(*object);
      leaving.push_back(object.get());
    }
  // RemoveObjects takes these roots directly; entries left in the queue would point to freed
  // objects at the next flush.
  doomedObjects_.clear();
  RemoveObjects(leaving);
  // Carries out the destroys that the leaving scene's hooks requested, before any new object
  // enters.
  FlushDestroys();
  sceneName_ = std::move(name);
  for (SceneObject* object : persistent) object->persistent_ = true;
  std::vector<SceneObject*> fileOrder;
  // Collected now because Adopt moves the owning pointers away.
  for (const auto& object : objects) fileOrder.push_back(object.get());
  scenePaths_ = ScenePaths(fileOrder, persistent);
  std::vector<Component*> created = Adopt(std::move(objects));
  // Raised when the new objects are in the world but before this swap runs their creation hooks.
  // sceneLoaded below follows those hooks, while OnStart waits for a later Step.
  sceneObjectsReady.Raise(sceneName_);
  RunCreation(std::move(created));
  Emit("scene", {{"name", sceneName_}});
  LogInfo("scene '" + sceneName_ + "' loaded");
  sceneLoaded.Raise(sceneName_);
}

void Engine::Quit(std::string_view reason) {
  // Only the first request counts, so one quit event is sent, with the first reason. The frame in
  // progress is not cut short.
  if (quitRequested_) return;
  quitRequested_ = true;
  Emit("quit", {{"reason", std::string(reason)}});
}

}  // namespace host
