/*
 * Keeps placed shapes in step with scene objects, answers ray and sphere queries on them, and
 * turns overlaps into enter and exit calls. Colliders and added bodies get a proxy in the
 * collision scene and a key from one counter; a collider's proxy comes and goes with enabling,
 * while its key stays so that pairs can be matched from step to step. A trigger step follows moved
 * objects, finds the current pairs, stores them and only then runs hooks, because hooks may remove
 * colliders. A revision counter tells controller moves whether their surroundings have changed.
 */
#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include <glm/trigonometric.hpp>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/CollisionScene.h"
#include "host/physics/ControllerMotion.h"
#include "host/physics/LayerTable.h"

namespace host {

namespace {

// Counts the root itself as part of its subtree, and a null object as outside it.
bool InSubtree(const SceneObject* object, const SceneObject* root) {
  for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    if (&t->GetOwner() == root) return true;
  return false;
}

// Boxes that share just a face count as meeting, so shapes in bare contact still reach the exact
// test.
bool BoundsMeet(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB, const glm::vec3& maxB) {
  return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y && minA.z <= maxB.z &&
         maxA.z >= minB.z;
}

std::string Named(const SceneObject& object) { return "'" + object.name + "'"; }

}  // namespace

// A registered collider has its index in slots and, if it follows its object, also in movingSlots.
// Join, Leave and CloseGaps keep the three containers in agreement, so entries should be added and
// removed only through them.
struct PhysicsWorld::Impl {
  // A collider in the world.
  // The local pose of one transform on the way from a collider's object to its root.
  struct LocalPose {
    const Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  // The poses of a collider's transform and its parents, the first few kept inline: the per-frame
  // check walks every moving collider, and most have short chains.
  class PoseChain {
   public:
    void clear() {
      size_ = 0;
      // Clearing keeps the vector's capacity, so a deep chain need not allocate again each time it
      // is remembered.
      more_.clear();
    }
    void push_back(const LocalPose& pose) {
      if (size_ < near_.size())
        near_[size_] = pose;
      else
        more_.push_back(pose);
      ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Poses 0 to 2 sit in near_; pose 3 is more_[0].
    const LocalPose& operator[](size_t i) const { return i < near_.size() ? near_[i] : more_[i - near_.size()]; }
    const LocalPose& front() const { return near_[0]; }

   private:
    std::array<LocalPose, 3> near_{};
    size_t size_ = 0;
    std::vector<LocalPose> more_;
  };
  struct Registered {
    Collider* collider = nullptr;
    int proxy = 0;
    // The shape last handed to the scene, kept even when the scene refused it.
    ColliderShape placed;
    bool moving = false;
    PoseChain chain;  // poses `placed` was made from
    // Controllers: where the last move left the capsule, and the world's revision then.
    std::uint64_t settledRevision = 0;
    glm::vec3 settledCenter{0.0f};
  };
  // A body added with AddBody.
  struct Body {
    int proxy;
    Ref<SceneObject> owner;
    float radius;
    float height;
    bool warned = false;
  };
  // One side of a trigger pair at a step.
  struct Side {
    int key = 0;
    int proxy = 0;
    Collider* collider = nullptr;  // null for a body
    SceneObject* owner = nullptr;
    bool trigger = false;
    bool body = false;
  };
  // A pair that overlapped at the last step. `report` is what the other side is told.
  struct Pair {
    std::uint64_t key = 0;
    // keyA is the smaller of the two, and the A and B members below follow that order.
    int keyA = 0, keyB = 0;
    Collider* reportA = nullptr;
    Collider* reportB = nullptr;
    Ref<SceneObject> ownerA, ownerB;
  };
  struct Event {
    bool enter;
    Pair pair;
  };

  CollisionScene scene;
  Engine* engine = nullptr;
  // In the order they joined. A removed collider leaves a gap (a null collider) until the gaps
  // outnumber the rest, so removing stays cheap and the order stays.
  std::vector<Registered> colliders;
  std::unordered_map<const Collider*, size_t> slots;  // where each collider is in `colliders`
  std::vector<size_t> movingSlots;                    // colliders that follow their objects
  size_t gaps = 0;
  std::unordered_set<Collider*> known;  // every collider whose world_ is this world
  std::map<int, Body> bodies;           // by id (= participant key)
  // Colliders and bodies draw from this one counter, so a key names one participant within this
  // world. A participant_ of 0 means none has been given yet.
  int nextKey = 1;
  // Starts above the settledRevision of 0 in a fresh Registered, so the first move of a newly
  // joined controller counts as being in changed surroundings.
  std::uint64_t revision = 1;                    // grows whenever solid geometry changes
  std::vector<Side> roles;                       // colliders that are triggers or bodies
  std::unordered_map<int, size_t> triggerRoles;  // proxy -> index in roles, for the triggers
  bool rolesChanged = true;
  std::vector<Pair> pairs;                   // sorted by key
  std::vector<Event>* delivering = nullptr;  // events being delivered now

  // The smaller key fills the high 32 bits, so (7, 3) and (3, 7) both give 3 * 2^32 + 7. Sorting
  // by the result orders pairs by their lower key, then by the higher.
  static std::uint64_t PairKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b))) << 32) |
           static_cast<std::uint32_t>(std::max(a, b));
  }

  // The result points into the colliders vector, so it must not be held across a Join or a Leave.
  Registered* Find(const Collider& collider) {
    const auto found = slots.find(&collider);
    return found == slots.end() ? nullptr : &colliders[found->second];
  }

  void Join(const Registered& registered) {
    // The size before the push below is the slot this collider is about to get.
    slots.emplace(registered.collider, colliders.size());
    if (registered.moving) movingSlots.push_back(colliders.size());
    colliders.push_back(registered);
  }

  void Leave(const Collider& collider) {
    const auto found = slots.find(&collider);
    if (found == slots.end()) return;
    const size_t slot = found->second;
    slots.erase(found);
    // The moving flag has to be read before the slot is blanked on the next line.
    if (colliders[slot].moving) std::erase(movingSlots, slot);
    colliders[slot] = Registered{};
    // Needs at least 33 gaps that also make up more than half: 33 gaps in 65 slots are closed (66
    // > 65), 33 in 66 are not.
    if (++gaps > 32 && gaps * 2 > colliders.size()) CloseGaps();
  }

  // Keeps the joining order but shifts slot numbers, so both indexes are rebuilt from nothing.
  void CloseGaps() {
    std::erase_if(colliders, [](const Registered& registered) { return registered.collider == nullptr; });
    slots.clear();
    movingSlots.clear();
    for (size_t slot = 0; slot < colliders.size(); ++slot) {
      slots.emplace(colliders[slot].collider, slot);
      if (colliders[slot].moving) movingSlots.push_back(slot);
    }
    gaps = 0;
  }

  void LogError(const std::string& text) const {
    if (engine) engine->LogError(text);
  }
  void LogWarning(const std::string& text) const {
    if (engine) engine->LogWarning(text);
  }

  // The height is end to end, caps included. Radius 0.5 and height 2 give a half segment of 0.5
  // and a centre 1 above the foot. Height 0.6 gives a half segment of 0 and a centre 0.5 above it:
  // a sphere, still resting on the foot.
  static ColliderShape BodyShape(const glm::vec3& foot, float radius, float height) {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = std::max(0.0f, radius);
    shape.halfSegment = std::max(0.0f, height * 0.5f - shape.radius);
    shape.position = foot + glm::vec3(0.0f, std::max(height * 0.5f, shape.radius), 0.0f);
    return shape;
  }

  // The collider a body's owner is known by in triggers: its first enabled one, else its first.
  Collider* ReportFor(Body& body) {
    SceneObject* owner = body.owner.Get();
    if (!owner) return nullptr;
    Collider* any = nullptr;
    for (Collider* collider : owner->GetComponents<Collider>()) {
      if (collider->IsActiveAndEnabled()) return collider;
      if (!any) any = collider;
    }
    if (!any && !body.warned) {
      // Stays set, so the log gets one warning per body instead of one per overlap.
      body.warned = true;
      LogWarning("physics: body of " + Named(*owner) +
                 " has no collider, so the trigger volumes it enters cannot be told who came in");
    }
    return any;
  }

  void Deliver(const Ref<SceneObject>& ownerRef, Collider* other, bool enter) {
    SceneObject* owner = ownerRef.Get();
    if (!owner || !other || owner->IsDestroyed() || !engine) return;
    // A hook may add components, which could upset a loop over the live list, so the pointers are
    // gathered first.
    std::vector<Component*> targets;
    for (const auto& component : owner->Components()) targets.push_back(component.get());
    for (Component* component : targets) {
      // Asked just before each call, since an earlier hook may have switched this component off.
      if (!component->IsActiveAndEnabled()) continue;
      if (enter)
        engine->RunHook(*component, "OnTriggerEnter", [component, other] { component->OnTriggerEnter(*other); });
      else
        engine->RunHook(*component, "OnTriggerExit", [component, other] { component->OnTriggerExit(*other); });
    }
  }

  // While the loop runs, delivering points at its list so that Scrub can reach events still
  // waiting. A hook can lead back here through ForgetCollider; the inner call then puts its own
  // list in place and restores the outer one when done.
  void DeliverAll(std::vector<Event>& events) {
    std::vector<Event>* outer = delivering;
    delivering = &events;
    for (Event& event : events) {
      Deliver(event.pair.ownerA, event.pair.reportB, event.enter);
      // reportA is read only after the first delivery, so if that hook led to a Scrub of the
      // collider, this call sees null and does nothing.
      Deliver(event.pair.ownerB, event.pair.reportA, event.enter);
    }
    delivering = outer;
  }

  // Forgets `collider` in the events being delivered (it is going away).
  void Scrub(const Collider* collider) {
    if (!delivering) return;
    for (Event& event : *delivering) {
      if (event.pair.reportA == collider) event.pair.reportA = nullptr;
      if (event.pair.reportB == collider) event.pair.reportB = nullptr;
    }
  }

  // Pairs that involve `collider` (as a side or as what a body is known by), taken out.
  std::vector<Pair> TakePairs(const Collider& collider) {
    std::vector<Pair> taken;
    const int key = collider.participant_;
    std::erase_if(pairs, [&](const Pair& pair) {
      // A pair of an added body carries the body's key, not the collider's, so the collider it is
      // known by can be found only through the report pointers.
      const bool involved = (key != 0 && (pair.keyA == key || pair.keyB == key)) || pair.reportA == &collider ||
                            pair.reportB == &collider;
      if (involved) taken.push_back(pair);
      return involved;
    });
    return taken;
  }

  static bool ChainUnchanged(const Registered& registered) {
    if (registered.chain.empty()) return false;
    size_t i = 0;
    // Only the first stored transform is followed. The stored parents are merely compared by
    // address with the live chain, so one that has gone since is not read.
    for (const Transform* t = registered.chain.front().transform; t; t = t->Parent(), ++i) {
      if (i >= registered.chain.size()) return false;
      const LocalPose& pose = registered.chain[i];
      if (pose.transform != t || pose.position != t->localPosition || pose.rotation != t->localRotation ||
          pose.scale != t->localScale)
        return false;
    }
    // Catches a chain that became shorter: with three poses stored and the object now without a
    // parent, i ends at 1.
    return i == registered.chain.size();
  }

  static void RememberChain(Registered& registered) {
    registered.chain.clear();
    for (const Transform* t = &registered.collider->GetTransform(); t; t = t->Parent())
      registered.chain.push_back({t, t->localPosition, t->localRotation, t->localScale});
  }

  // Places the collider again if its object (or a parent) moved, or `always`.
  void Sync(Registered& registered, bool always = false) {
    if (!always && ChainUnchanged(registered)) return;
    // Remembered even if the shape turns out the same, so that the next check can stop at the
    // chain again.
    RememberChain(registered);
    const ColliderShape shape = registered.collider->WorldShape();
    if (shape.SameAs(registered.placed)) return;
    ++revision;
    try {
      scene.Place(registered.proxy, shape);
      registered.placed = shape;
    } catch (const std::exception& error) {
      LogError("physics: collider on " + Named(registered.collider->GetOwner()) + ": " + error.what());
      registered.placed = shape;  // reported once
    }
  }

  // Colliders that are triggers or bodies, kept until a role changes; `triggerRoles` finds the
  // triggers among them by proxy.
  void RefreshRoles() {
    if (!rolesChanged) return;
    roles.clear();
    triggerRoles.clear();
    for (const Registered& registered : colliders) {
      if (!registered.collider) continue;
      const ProxyEntry& entry = scene.Entry(registered.proxy);
      if (!entry.trigger && !entry.body) continue;
      if (entry.trigger) triggerRoles.emplace(registered.proxy, roles.size());
      roles.push_back(
          {entry.participant, registered.proxy, registered.collider, entry.owner, entry.trigger, entry.body});
    }
    rolesChanged = false;
  }

  // What sets off triggers now: bodies and trigger bodies among the colliders, and the bodies added
  // with AddBody whose objects are active.
  std::vector<Side> Movers() {
    std::vector<Side> movers;
    // The roles are cached across steps, so destruction has to be checked here each time.
    for (const Side& side : roles)
      if (side.body && !side.collider->IsDestroyed()) movers.push_back(side);
    for (auto it = bodies.begin(); it != bodies.end();) {
      SceneObject* owner = it->second.owner.Get();
      if (!owner) {  // its object is gone without removing it
        scene.Remove(it->second.proxy);
        // erase returns the next body, so the loop must not advance the iterator again.
        it = bodies.erase(it);
        continue;
      }
      // The body of an inactive owner keeps its proxy but is left out here, so its pairs end at
      // this step and begin anew once the owner is active.
      if (!owner->IsDestroyed() && owner->ActiveInHierarchy())
        movers.push_back({it->first, it->second.proxy, nullptr, owner, false, true});
      ++it;
    }
    return movers;
  }

  // What overlaps now, sorted by pair key; each entry holds (trigger-ish side, other side). Each
  // mover asks the broadphase what is near it, so the cost follows the movers and what they touch,
  // not the number of triggers.
  std::vector<std::pair<Side, Side>> Overlaps() {
    RefreshRoles();
    std::vector<std::pair<Side, Side>> found;
    // Each pair needs a trigger on one side, so without triggers the movers are not looked at.
    if (triggerRoles.empty()) return found;
    std::vector<int> candidates;
    for (const Side& body : Movers()) {
      glm::vec3 bodyMin, bodyMax;
      scene.Bounds(body.proxy, bodyMin, bodyMax);
      candidates.clear();
      scene.Candidates(bodyMin, bodyMax, candidates);
      for (int id : candidates) {
        // Triggers are handled here whether or not the mover is a trigger too. Two trigger bodies
        // therefore find each other twice, once from each side, and the duplicate is dropped at
        // the end.
        if (const auto role = triggerRoles.find(id); role != triggerRoles.end()) {
          const Side& trigger = roles[role->second];
          if (trigger.collider->IsDestroyed() || trigger.key == body.key || trigger.owner == body.owner) continue;
          glm::vec3 triggerMin, triggerMax;
          scene.Bounds(trigger.proxy, triggerMin, triggerMax);
          if (!BoundsMeet(triggerMin, triggerMax, bodyMin, bodyMax)) continue;
          if (scene.Touching(trigger.proxy, body.proxy)) found.emplace_back(trigger, body);
          continue;
        }
        if (!body.trigger) continue;
        // A trigger body also meets plain solid colliders.
        const ProxyEntry& entry = scene.Entry(id);
        // Other bodies are skipped because they are movers themselves and find this trigger in
        // their own turn, through the branch above.
        if (!entry.collider || entry.trigger || entry.body || entry.collider->IsDestroyed()) continue;
        if (entry.owner == body.owner) continue;
        if (scene.Touching(body.proxy, id))
          found.emplace_back(body, Side{entry.participant, id, entry.collider, entry.owner, false, false});
      }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return PairKey(a.first.key, a.second.key) < PairKey(b.first.key, b.second.key);
    });
    // The sort has put duplicates side by side. They may hold their sides either way round, and it
    // does not matter which one stays, as Step orders the sides by key.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) {
                              return PairKey(a.first.key, a.second.key) == PairKey(b.first.key, b.second.key);
                            }),
                found.end());
    return found;
  }

  Collider* Report(const Side& side) {
    if (side.collider) return side.collider;
    auto found = bodies.find(side.key);
    return found != bodies.end() ? ReportFor(found->second) : nullptr;
  }

  // Walks the stored and the current pairs side by side, both sorted by key. With stored keys 10
  // and 30 and current keys 20 and 30, 10 becomes an exit, 20 an enter, and 30 carries over
  // without an event.
  void Step() {
    std::vector<std::pair<Side, Side>> now = Overlaps();
    std::vector<Pair> next;
    std::vector<Event> exits, enters;
    next.reserve(now.size());
    size_t old = 0;
    for (const auto& [first, second] : now) {
      const std::uint64_t key = PairKey(first.key, second.key);
      while (old < pairs.size() && pairs[old].key < key) exits.push_back({false, pairs[old++]});
      if (old < pairs.size() && pairs[old].key == key) {
        // The stored pair is kept rather than rebuilt, so its exit names the collider that its
        // enter named, even if the body's owner has another first enabled collider by then.
        next.push_back(pairs[old++]);
        continue;
      }
      const Side& a = first.key < second.key ? first : second;
      const Side& b = first.key < second.key ? second : first;
      Pair pair;
      pair.key = key;
      pair.keyA = a.key;
      pair.keyB = b.key;
      pair.reportA = Report(a);
      pair.reportB = Report(b);
      pair.ownerA = Ref<SceneObject>(a.owner);
      pair.ownerB = Ref<SceneObject>(b.owner);
      next.push_back(pair);
      enters.push_back({true, pair});
    }
    while (old < pairs.size()) exits.push_back({false, pairs[old++]});
    // Stored before any hook runs, so that a hook that leads to TakePairs works on the current
    // list and its removals are not overwritten afterwards.
    pairs = std::move(next);
    // One joined list lets Scrub reach the waiting exits and enters alike.
    exits.insert(exits.end(), enters.begin(), enters.end());
    DeliverAll(exits);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // known also holds disabled colliders, which have no proxy but still point to this world.
  for (Collider* collider : impl_->known) {
    collider->world_ = nullptr;
    collider->proxy_ = 0;
  }
}

void PhysicsWorld::Attach(Engine& engine) {
  // Set first, so that problems of colliders joining below can be logged.
  impl_->engine = &engine;
  engine.AttachService<PhysicsWorld>(this);
  engine.AddPhaseHandler(FramePhase::Triggers, [this] { StepTriggers(); });
  LayerTable& layers = engine.Layers();
  const std::filesystem::path content = engine.Assets().ContentDir();
  if (!layers.Loaded() && !content.empty()) {
    const std::filesystem::path file = content / "physics" / "layers.json";
    std::error_code error;
    // With the error code, a failing lookup counts as no file instead of throwing, and the table
    // keeps its names.
    if (std::filesystem::exists(file, error)) {
      try {
        layers.Load(file);
      } catch (const std::exception& failure) {
        engine.LogError(std::string(failure.what()) + " (the built-in layers are used)");
      }
    }
  }
  // Colliders already enabled in the world join now.
  for (SceneObject* object : engine.Objects())
    for (Collider* collider : object->GetComponents<Collider>())
      if (collider->IsActiveAndEnabled() && !collider->World()) AddCollider(*collider);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, bool hitTriggers) const {
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN. An infinite maxDistance passes, an infinite
  // direction does not.
  if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return std::nullopt;
  // The unit direction makes distances independent of its length: from the origin, direction (0,
  // 0, 4) with maxDistance 10 reaches z = 10, not 40.
  const std::optional<ProxyHit> hit = impl_->scene.Raycast(origin, direction / length, maxDistance, mask, hitTriggers);
  if (!hit) return std::nullopt;
  Collider* collider = impl_->scene.Entry(hit->proxy).collider;
  RaycastHit result;
  result.collider = Ref<Collider>(collider);
  result.object = Ref<SceneObject>(&collider->GetOwner());
  result.point = hit->point;
  result.normal = hit->normal;
  result.distance = hit->distance;
  return result;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   bool hitTriggers) const {
  std::vector<int> ids;
  // A negative or NaN radius skips the query and gives an empty result.
  if (radius >= 0.0f) impl_->scene.OverlapSphere(center, radius, mask, hitTriggers, false, ids);
  std::vector<Collider*> found;
  found.reserve(ids.size());
  for (int id : ids) found.push_back(impl_->scene.Entry(id).collider);
  return found;
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, LayerMask mask, bool hitTriggers) const {
  std::vector<int> ids;
  if (radius >= 0.0f) impl_->scene.OverlapSphere(center, radius, mask, hitTriggers, true, ids);
  return !ids.empty();
}

int PhysicsWorld::AddBody(SceneObject& owner, float radius, float height, int layer) {
  ProxyEntry entry;
  entry.owner = &owner;
  entry.layer = layer;
  entry.body = true;
  // The key doubles as the id handed to the caller. The counter only grows, so an old id does not
  // come to mean a newer body.
  entry.participant = impl_->nextKey++;
  const int proxy = impl_->scene.Add(Impl::BodyShape(owner.GetTransform().Position(), radius, height), entry);
  impl_->bodies.emplace(entry.participant, Impl::Body{proxy, Ref<SceneObject>(&owner), radius, height});
  return entry.participant;
}

// Takes effect in the scene at once, but leaves the revision alone: controllers do not meet these
// bodies, so they need no new push-out check.
void PhysicsWorld::MoveBody(int id, const glm::vec3& position) {
  auto found = impl_->bodies.find(id);
  if (found == impl_->bodies.end()) return;
  impl_->scene.Place(found->second.proxy, Impl::BodyShape(position, found->second.radius, found->second.height));
}

void PhysicsWorld::RemoveBody(int id) {
  auto found = impl_->bodies.find(id);
  if (found == impl_->bodies.end()) return;
  // Stored pairs keep the body's key. The next step no longer finds them, and that is what
  // produces the exits.
  impl_->scene.Remove(found->second.proxy);
  impl_->bodies.erase(found);
}

// Colliders of static objects are not visited, apart from controllers; a change to one of those
// gets through by RefreshCollider.
void PhysicsWorld::SyncTransforms() {
  for (const size_t slot : impl_->movingSlots) impl_->Sync(impl_->colliders[slot]);
}

void PhysicsWorld::StepTriggers() {
  SyncTransforms();
  impl_->Step();
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
  std::vector<Collider*> list;
  list.reserve(impl_->colliders.size());
  for (const Impl::Registered& registered : impl_->colliders)
    if (registered.collider) list.push_back(registered.collider);
  return list;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.World()) return;
  SceneObject& owner = collider.GetOwner();
  if (std::string problem = collider.Problem(); !problem.empty()) {
    impl_->LogError("physics: collider on " + Named(owner) + " left out: " + problem);
    return;
  }
  // RemoveCollider leaves world_ set, so a disabled collider can still have pairs in another
  // world. They get their exits there before it joins this one.
  if (collider.world_ && collider.world_ != this) collider.world_->ForgetCollider(collider);
  // The key survives disabling. Switched off and on between two steps, the collider forms the same
  // pair keys, and the step sees no change.
  if (collider.participant_ == 0) collider.participant_ = impl_->nextKey++;
  ProxyEntry entry;
  entry.collider = &collider;
  entry.owner = &owner;
  entry.trigger = collider.ActsAsTrigger();
  entry.body = collider.ActsAsBody();
  entry.participant = collider.participant_;
  const ColliderShape shape = collider.WorldShape();
  // Nothing below has run yet if Add throws, so a refused collider is not in this world's lists
  // and may be offered again later.
  try {
    collider.proxy_ = impl_->scene.Add(shape, entry);
  } catch (const std::exception& error) {
    impl_->LogError("physics: collider on " + Named(owner) + " left out: " + error.what());
    return;
  }
  collider.world_ = this;
  ++impl_->revision;
  impl_->rolesChanged = true;
  impl_->known.insert(&collider);
  // A controller is followed even on a static object, because its own Move shifts it.
  const bool moving = !owner.isStatic || dynamic_cast<CharacterController*>(&collider) != nullptr;
  impl_->Join({&collider, collider.proxy_, shape, moving, {}});
  // Records the poses the shape was made from, so the next SyncTransforms finds the chain
  // unchanged unless something moves.
  Impl::RememberChain(impl_->colliders.back());
}

// Takes out the shape but leaves the pairs, participant_ and world_. The next step then ends the
// pairs, or carries them on if the collider is back by that time. Without a proxy it does nothing,
// so the methods below can call it for disabled colliders.
void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.proxy_ == 0) return;
  impl_->scene.Remove(collider.proxy_);
  ++impl_->revision;
  impl_->rolesChanged = true;
  impl_->Leave(collider);
  collider.proxy_ = 0;
}

// Ends the collider's pairs now instead of at the next step. The exits are delivered while world_
// is still set.
void PhysicsWorld::ForgetCollider(Collider& collider) {
  RemoveCollider(collider);
  std::vector<Impl::Event> exits;
  for (Impl::Pair& pair : impl_->TakePairs(collider)) exits.push_back({false, pair});
  // Runs before the delivery, so it blanks the collider in events already under way but not in the
  // exits made here, which still have to name it.
  impl_->Scrub(&collider);
  impl_->DeliverAll(exits);
  impl_->known.erase(&collider);
  collider.world_ = nullptr;
}

// Cuts the same ties as ForgetCollider but runs no hooks: the pairs taken out are discarded.
void PhysicsWorld::DropCollider(Collider& collider) {
  RemoveCollider(collider);
  impl_->TakePairs(collider);
  impl_->Scrub(&collider);
  impl_->known.erase(&collider);
  collider.world_ = nullptr;
}

// Changes the role in place and keeps the proxy. Stored pairs are left for the next step to sort
// out.
void PhysicsWorld::RefreshRole(Collider& collider) {
  if (collider.proxy_ == 0) return;
  ProxyEntry& entry = impl_->scene.Entry(collider.proxy_);
  entry.trigger = collider.ActsAsTrigger();
  entry.body = collider.ActsAsBody();
  ++impl_->revision;
  impl_->rolesChanged = true;
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
  // Forced, since a change to the collider's own size or offset does not show in the transform
  // chain.
  if (Impl::Registered* registered = impl_->Find(collider)) impl_->Sync(*registered, true);
}

CollisionFlags PhysicsWorld::MoveController(CharacterController& controller, const glm::vec3& offset, bool& grounded,
                                            glm::vec3& moved) {
  // For a controller that is not registered, the move is zero and grounded stays as it was.
  moved = glm::vec3(0.0f);
  Impl::Registered* registered = impl_->Find(controller);
  if (!registered) return CollisionFlags::None;
  // Made from the current transform rather than from the placed shape, so a position set since the
  // last move is where this one starts.
  const ColliderShape shape = controller.WorldShape();
  ControllerMotion::Settings settings;
  settings.radius = shape.radius;
  settings.halfSegment = shape.halfSegment;
  settings.skin = std::max(0.001f, controller.skinWidth);
  settings.stepOffset = std::max(0.0f, controller.stepOffset);
  // The cosine falls as the angle grows: a limit of 45 gives about 0.707. The clamp keeps to
  // 0..180, where no two angles share a cosine.
  settings.slopeCos = std::cos(glm::radians(std::clamp(controller.slopeLimit, 0.0f, 180.0f)));
  settings.grounded = grounded;
  // Push-out is skipped only if the revision is the one seen after the last move and the capsule
  // is exactly where that move left it.
  settings.depenetrate = registered->settledRevision != impl_->revision || registered->settledCenter != shape.position;
  const SceneObject* self = &controller.GetOwner();
  // The test picks out entries on the controller's own object or below it.
  const ControllerMotion motion(
      impl_->scene, [self](const ProxyEntry& entry) { return InSubtree(entry.owner, self); }, settings);
  const ControllerMotion::Result result = motion.Move(shape.position, offset);
  moved = result.center - shape.position;
  Transform& transform = controller.GetTransform();
  // Added as a difference, because the capsule's centre need not be the object's position.
  transform.SetPosition(transform.Position() + moved);
  grounded = result.grounded;
  // A swept move stops short of everything solid, so it leaves nothing for other controllers to be
  // pushed out of: it does not count as a change of the solid geometry.
  const std::uint64_t revision = impl_->revision;
  impl_->Sync(*registered, true);
  // Sync raises the revision when the capsule has moved, so the value saved before it is put back.
  impl_->revision = revision;
  registered->settledRevision = impl_->revision;
  // Taken from the placed shape rather than from result.center, as rounding on the way through the
  // transform could defeat the exact comparison at the next move.
  registered->settledCenter = registered->placed.position;
  return result.flags;
}

PhysicsWorld& Physics(const Engine& engine) { return engine.Service<PhysicsWorld>(); }

}  // namespace host
