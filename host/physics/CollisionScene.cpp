/*
 * Keeps a Bullet collision object for each placed shape under an integer id and answers rays,
 * overlaps, touch tests, capsule sweeps and push-out queries against them. Add builds a Proxy and
 * enters it into the world, Place moves or rebuilds it, and Remove takes it out before freeing it.
 * Queries find objects by their bounding boxes, get back to the Proxy through the object's user
 * pointer and filter on its ProxyEntry. ShapeGeometry does the exact tests where it has one, and
 * Bullet supplies the box tree, the mesh triangles and the remaining contact tests.
 */
#include "host/physics/CollisionScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "host/SceneObject.h"
#include "host/physics/Collider.h"
#include "host/physics/ShapeGeometry.h"

namespace host {

namespace {

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet takes x, y, z, w, while glm's own constructor takes w first.
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Contacts closer than this count as touching.
constexpr float kTouchDistance = 1e-4f;

}  // namespace

// Everything Bullet needs for one object. Bullet keeps raw pointers from the object to the shape,
// from the shape to the mesh array and from there to the baked vectors, so the members are
// declared in the order that destroys the users first. A Proxy must also stay at one address,
// because the object's user pointer leads back to it.
struct CollisionScene::Proxy {
  int id = 0;
  ProxyEntry entry;
  ColliderShape shape;
  std::vector<float> meshVertices;  // baked: scale and offset applied, xyz
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btCollisionShape> collisionShape;
  btCollisionObject object;
};

namespace {

// Works only for objects entered through Add, which sets the user pointer.
CollisionScene::Proxy* ProxyOf(const btCollisionObject* object) {
  return static_cast<CollisionScene::Proxy*>(object->getUserPointer());
}

// Seen by rays and overlaps: a live collider (not a body) on a layer of `mask`, a trigger only when asked.
bool Queryable(const ProxyEntry& entry, LayerMask mask, bool hitTriggers) {
  if (!entry.collider || entry.collider->IsDestroyed()) return false;
  if (entry.trigger && !hitTriggers) return false;
  return mask.Contains(entry.owner->layer);
}

// Met by controllers: a live solid collider.
bool Solid(const ProxyEntry& entry) { return entry.collider && !entry.trigger && !entry.collider->IsDestroyed(); }

// Tells whether a sphere reaches any triangle it is shown. The centre must be in the same space as
// the triangles, which for a mesh is its local space.
class SphereTriangleTest : public btTriangleCallback {
 public:
  SphereTriangleTest(const glm::vec3& center, float radius) : center_(center), radius2_(radius * radius) {}
  void processTriangle(btVector3* triangle, int, int) override {
    // The callback has no way to stop the walk, so later triangles are passed over once one has
    // touched.
    if (touched) return;
    const glm::vec3 closest =
        ShapeGeometry::ClosestOnTriangle(center_, ToGlm(triangle[0]), ToGlm(triangle[1]), ToGlm(triangle[2]));
    // Compares squared distances, which saves a square root; a sphere that just reaches the
    // triangle counts as touching.
    touched = glm::dot(closest - center_, closest - center_) <= radius2_;
  }
  bool touched = false;

 private:
  glm::vec3 center_;
  float radius2_;
};

// Queries only make short-lived contact algorithms: small pools (Bullet's default of 4096 each holds
// about 4 MB); a full pool falls back to the heap.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

}  // namespace

// The Bullet world and the proxies in it. Each Bullet part takes pointers to those declared above
// it, so the order of these members matters both for construction and for destruction.
struct CollisionScene::Impl {
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btNullPairCache pairs;  // queries only: no pair bookkeeping
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::unordered_map<int, std::unique_ptr<Proxy>> proxies;
  // Ids start at 1 because a Collider uses 0 for having no collision object.
  int nextId = 1;

  Impl() {
    // Keeps the broadphase from searching for overlapping pairs at each add or move; the null pair
    // cache would not keep them anyway.
    broadphase.m_deferedcollide = true;
    world.setForceUpdateAllAabbs(false);
  }

  // The proxies are destroyed before the world, so their objects must leave it first or it would
  // be left with dangling pointers.
  ~Impl() {
    for (auto& [id, proxy] : proxies) world.removeCollisionObject(&proxy->object);
  }

  // For callers that must have a valid id; an unknown one throws std::out_of_range.
  Proxy& Get(int id) const {
    auto found = proxies.find(id);
    if (found == proxies.end()) throw std::out_of_range("no collision object " + std::to_string(id));
    return *found->second;
  }

  // Gives a proxy its Bullet shape and pose. The object must not be in the world meanwhile, since
  // the shape it points to is replaced. After an exception the proxy is half changed, and the
  // caller has to discard it or build it again.
  static void Build(Proxy& proxy, const ColliderShape& shape) {
    proxy.shape = shape;
    proxy.meshArray.reset();
    switch (shape.kind) {
      case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
        const float smallest = std::min(shape.halfExtents.x, std::min(shape.halfExtents.y, shape.halfExtents.z));
        // Bullet's margin lies inside the box, so a thin box needs a smaller one. A smallest half
        // extent of 0.02 gives a margin of 0.01, while 1 gives the full 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.5f));
        proxy.collisionShape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere: proxy.collisionShape = std::make_unique<btSphereShape>(shape.radius); break;
      case ColliderShape::Kind::Capsule: {
        // Bullet measures a capsule between its sphere centres, without the round ends.
        const float length = shape.halfSegment * 2.0f;
        if (shape.axis == 0)
          proxy.collisionShape = std::make_unique<btCapsuleShapeX>(shape.radius, length);
        else if (shape.axis == 2)
          proxy.collisionShape = std::make_unique<btCapsuleShapeZ>(shape.radius, length);
        else
          proxy.collisionShape = std::make_unique<btCapsuleShape>(shape.radius, length);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        if (!shape.vertices || !shape.indices || shape.indices->size() < 3)
          throw std::invalid_argument("a mesh collider needs triangles");
        proxy.meshVertices.clear();
        proxy.meshVertices.reserve(shape.vertices->size() * 3);
        for (const glm::vec3& vertex : *shape.vertices) {
          // Scale and offset go into the vertices, so the object's pose is only a rotation and a
          // position, and lengths such as a radius are the same in mesh space. The offset comes
          // first: vertex 1 with offset 1 and scale 2 becomes 4.
          const glm::vec3 baked = shape.meshScale * (vertex + shape.meshOffset);
          proxy.meshVertices.insert(proxy.meshVertices.end(), {baked.x, baked.y, baked.z});
        }
        // Drops an incomplete last triangle: of 7 indices, 6 are kept.
        proxy.meshIndices.assign(shape.indices->begin(),
                                 shape.indices->end() - static_cast<long>(shape.indices->size() % 3));
        const int vertexCount = static_cast<int>(shape.vertices->size());
        // Must come before the shape is made, because Bullet reads the vertices through these
        // indices while it builds its tree.
        for (int index : proxy.meshIndices)
          if (index < 0 || index >= vertexCount) throw std::invalid_argument("a mesh index is out of range");
        // Refers to the baked vectors without copying them, so they must not change or grow while
        // the shape is in use.
        proxy.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(proxy.meshIndices.size() / 3), proxy.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            vertexCount, proxy.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
        proxy.collisionShape = std::make_unique<btBvhTriangleMeshShape>(proxy.meshArray.get(), true, true);
        break;
      }
    }
    proxy.object.setCollisionShape(proxy.collisionShape.get());
    proxy.object.setWorldTransform(btTransform(ToBt(shape.rotation), ToBt(shape.position)));
  }

  // Derives Bullet's flags from the entry when the object is added. The queries here read the
  // entry itself, so a role changed through Entry counts for them without new flags.
  static void SetFlags(Proxy& proxy) {
    int flags =
        proxy.entry.collider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (proxy.entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    proxy.object.setCollisionFlags(flags);
  }

  // Gives a length that reaches past everything in the scene. With bounds from -10 to 10 on each
  // axis and an origin at (20, 0, 0), the farthest corner is (30, 10, 10) away, about 33.2, and
  // the result is 34.2.
  float ReachFrom(const glm::vec3& origin) const {
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    const glm::vec3 far = glm::max(glm::abs(origin - ToGlm(min)), glm::abs(origin - ToGlm(max)));
    return glm::length(far) + 1.0f;
  }
};

CollisionScene::CollisionScene() : impl_(std::make_unique<Impl>()) {}

CollisionScene::~CollisionScene() = default;

int CollisionScene::Add(const ColliderShape& shape, const ProxyEntry& entry) {
  auto proxy = std::make_unique<Proxy>();
  proxy->id = impl_->nextId;
  proxy->entry = entry;
  // May throw for a bad mesh. Nothing has been entered yet and the id is not used up, so the scene
  // stays as it was.
  Impl::Build(*proxy, shape);
  Impl::SetFlags(*proxy);
  proxy->object.setUserPointer(proxy.get());
  proxy->object.setUserIndex(proxy->id);
  impl_->world.addCollisionObject(&proxy->object);
  const int id = impl_->nextId++;
  // Only the owning pointer moves into the map; the Proxy stays where it is, so the user pointer
  // set above remains valid.
  impl_->proxies.emplace(id, std::move(proxy));
  return id;
}

void CollisionScene::Remove(int id) {
  auto found = impl_->proxies.find(id);
  if (found == impl_->proxies.end()) return;
  // The object has to leave the world before erasing frees it. An unknown id was ignored above, so
  // removing twice does no harm.
  impl_->world.removeCollisionObject(&found->second->object);
  impl_->proxies.erase(found);
}

bool CollisionScene::Contains(int id) const { return impl_->proxies.count(id) != 0; }

// Moves an object, or gives it a new shape. The same sizes need only a new pose, which avoids
// building a mesh's tree again; other changes take the object out, rebuild it and put it back.
void CollisionScene::Place(int id, const ColliderShape& shape) {
  Proxy& proxy = impl_->Get(id);
  if (proxy.shape.SameSizeAs(shape)) {
    proxy.shape = shape;
    proxy.object.setWorldTransform(btTransform(ToBt(shape.rotation), ToBt(shape.position)));
    // Queries look objects up by their boxes, so without this the object would still be found at
    // its old place.
    impl_->world.updateSingleAabb(&proxy.object);
    return;
  }
  impl_->world.removeCollisionObject(&proxy.object);
  // Copied because Build overwrites proxy.shape before it can fail.
  ColliderShape previous = proxy.shape;
  try {
    Impl::Build(proxy, shape);
  } catch (...) {
    // Restores the old shape and enters the object again, so a refused change leaves it as it was
    // before the exception goes on.
    Impl::Build(proxy, previous);
    impl_->world.addCollisionObject(&proxy.object);
    throw;
  }
  impl_->world.addCollisionObject(&proxy.object);
}

const ColliderShape& CollisionScene::Shape(int id) const { return impl_->Get(id).shape; }

ProxyEntry& CollisionScene::Entry(int id) { return impl_->Get(id).entry; }

const ProxyEntry& CollisionScene::Entry(int id) const { return impl_->Get(id).entry; }

// Reads the axis-aligned box that the broadphase holds for the object, without computing it again
// from the shape.
void CollisionScene::Bounds(int id, glm::vec3& min, glm::vec3& max) const {
  const btBroadphaseProxy* handle = impl_->Get(id).object.getBroadphaseHandle();
  min = ToGlm(handle->m_aabbMin);
  max = ToGlm(handle->m_aabbMax);
}

std::optional<ProxyHit> CollisionScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, bool hitTriggers, const Skip* skip) const {
  if (impl_->proxies.empty()) return std::nullopt;
  // Cutting the ray to the scene's reach lets a caller pass infinity, which would otherwise give
  // an unusable end point. The direction must have length 1, since distances are multiplied by it
  // directly.
  const float length = std::min(maxDistance, impl_->ReachFrom(origin));
  // The negated comparison also refuses NaN.
  if (!(length > 0.0f)) return std::nullopt;

  // Boxes, spheres and capsules are tested exactly as the broadphase offers them; meshes go on to
  // Bullet's triangle test.
  struct Callback : btCollisionWorld::RayResultCallback {
    glm::vec3 origin, direction;
    float length;
    LayerMask mask;
    bool hitTriggers;
    const Skip* skip;
    // Mutable because needsCollision is const but already records hits for the simple shapes.
    mutable std::optional<ProxyHit> best;

    bool needsCollision(btBroadphaseProxy* handle) const override {
      const Proxy* proxy = ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
      if (!Queryable(proxy->entry, mask, hitTriggers) || (skip && (*skip)(proxy->entry))) return false;
      if (proxy->shape.kind == ColliderShape::Kind::Mesh) return true;
      const float limit = best ? best->distance : length;
      if (auto hit = ShapeGeometry::Raycast(proxy->shape, origin, direction, limit);
          hit && (!best || hit->distance < best->distance)) {
        best = ProxyHit{proxy->id, origin + direction * hit->distance, hit->normal, hit->distance};
        // Passes the hit on to Bullet as a fraction of the ray, so that farther mesh triangles can
        // be dropped: a hit at 5 on a ray of 20 gives 0.25.
        const_cast<Callback*>(this)->m_closestHitFraction = hit->distance / length;
      }
      // The simple shape has been dealt with here, so Bullet must not test it again.
      return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      const float distance = result.m_hitFraction * length;
      // Simple shapes and meshes share one best hit, whichever order the broadphase offers them
      // in.
      if (best && distance >= best->distance) return m_closestHitFraction;
      const btCollisionObject* object = result.m_collisionObject;
      const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      glm::vec3 n = ToGlm(normal);
      const float size = glm::length(n);
      // A normal without length cannot be normalized; the reverse of the ray stands in for it.
      n = size > 0.0f ? n / size : -direction;
      // Triangles are hit from both sides, so the normal is turned to face the ray's start.
      if (glm::dot(n, direction) > 0.0f) n = -n;
      best = ProxyHit{ProxyOf(object)->id, origin + direction * distance, n, distance};
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = object;
      return m_closestHitFraction;
    }
  } callback;
  callback.origin = origin;
  callback.direction = direction;
  callback.length = length;
  callback.mask = mask;
  callback.hitTriggers = hitTriggers;
  callback.skip = skip;
  impl_->world.rayTest(ToBt(origin), ToBt(origin + direction * length), callback);
  return callback.best;
}

void CollisionScene::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, bool hitTriggers, bool first,
                                   std::vector<int>& out) const {
  struct Callback : btBroadphaseAabbCallback {
    glm::vec3 center;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    bool first;
    std::vector<int>* out;
    bool process(const btBroadphaseProxy* handle) override {
      const Proxy* proxy = ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject));
      if (!Queryable(proxy->entry, mask, hitTriggers)) return true;
      bool touching;
      if (proxy->shape.kind == ColliderShape::Kind::Mesh) {
        const btTransform& pose = proxy->object.getWorldTransform();
        // The sphere is taken into mesh space instead of moving each triangle into the world. The
        // pose has no scale, so the radius holds there too.
        const btVector3 local = pose.invXform(ToBt(center));
        SphereTriangleTest test(ToGlm(local), radius);
        const btVector3 reach(radius, radius, radius);
        static_cast<const btBvhTriangleMeshShape*>(proxy->collisionShape.get())
            ->processAllTriangles(&test, local - reach, local + reach);
        touching = test.touched;
      } else {
        touching = ShapeGeometry::SphereOverlaps(proxy->shape, center, radius);
      }
      if (touching) out->push_back(proxy->id);
      return !(touching && first);
    }
  } callback;
  callback.center = center;
  callback.radius = radius;
  callback.mask = mask;
  callback.hitTriggers = hitTriggers;
  callback.first = first;
  callback.out = &out;
  const size_t start = out.size();
  const btVector3 reach(radius, radius, radius);
  impl_->broadphase.aabbTest(ToBt(center) - reach, ToBt(center) + reach, callback);
  // The box tree gives no useful order, so the new ids are sorted to make results repeatable. What
  // the caller already had in `out` stays untouched in front.
  std::sort(out.begin() + static_cast<long>(start), out.end());
}

bool CollisionScene::Touching(int a, int b) const {
  const Proxy& first = impl_->Get(a);
  const Proxy& second = impl_->Get(b);
  // Pairs that ShapeGeometry can decide end here; an empty result means it has no exact answer,
  // and Bullet's contact test decides.
  if (std::optional<bool> exact = ShapeGeometry::Overlaps(first.shape, second.shape)) return *exact;
  struct Callback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet can report points that are still slightly apart, so the distance has to be checked.
      if (point.getDistance() <= kTouchDistance) touching = true;
      return 0;
    }
  } callback;
  impl_->world.contactPairTest(const_cast<btCollisionObject*>(&first.object),
                               const_cast<btCollisionObject*>(&second.object), callback);
  return callback.touching;
}

// Appends the id of each object whose box meets the given one. It tests no shapes and filters no
// roles, so callers must do both.
void CollisionScene::Candidates(const glm::vec3& min, const glm::vec3& max, std::vector<int>& out) const {
  struct Callback : btBroadphaseAabbCallback {
    std::vector<int>* out;
    bool process(const btBroadphaseProxy* handle) override {
      out->push_back(ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject))->id);
      return true;
    }
  } callback;
  callback.out = &out;
  impl_->broadphase.aabbTest(ToBt(min), ToBt(max), callback);
}

// Finds the first solid surface that an upright capsule runs into between two centre positions.
// Boxes narrow the choice, each candidate is swept exactly, and `consider` keeps the earliest hit,
// with its fraction of the way from 0 at `from` to 1 at `to`.
std::optional<SweepHit> CollisionScene::SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius,
                                                     float halfSegment, const Skip& skip) const {
  const glm::vec3 motion = to - from;
  const float length = glm::length(motion);
  // A motion this short has no reliable direction, and zero would divide by zero.
  if (length < 1e-7f) return std::nullopt;
  const glm::vec3 direction = motion / length;
  btCapsuleShape capsule(radius, halfSegment * 2.0f);
  // The identity rotation, as Bullet's plain capsule already stands along y.
  const btQuaternion upright(0, 0, 0, 1);
  const btTransform start(upright, ToBt(from)), end(upright, ToBt(to));
  std::optional<SweepHit> best;

  // A hit counts only when the capsule moves into the surface, not along or away from it.
  auto consider = [&](const glm::vec3& normal, const glm::vec3& point, float fraction, int id) {
    const float size = glm::length(normal);
    if (size < 1e-6f) return;
    const glm::vec3 n = normal / size;
    // The small margin lets rounding errors pass while sliding. Moving along x, a floor normal (0,
    // 1, 0) gives 0 and is ignored, while a wall normal (-1, 0, 0) gives -1 and counts.
    if (glm::dot(n, direction) > -1e-4f) return;
    if (!best || fraction < best->fraction) best = SweepHit{id, fraction, point, n};
  };

  // Triangles the capsule moves along or away from are passed over before any casting (the ground
  // under a walking controller).
  struct Triangles : btTriangleCallback {
    glm::vec3 a, b, motion;  // the capsule's core and motion, in the mesh's space
    float radius;
    std::function<void(const ShapeGeometry::SweepContact&)> report;
    void processTriangle(btVector3* triangle, int, int) override {
      const glm::vec3 p = ToGlm(triangle[0]), q = ToGlm(triangle[1]), r = ToGlm(triangle[2]);
      glm::vec3 face = glm::cross(q - p, r - p);
      // Turns the face normal towards the middle of the capsule, so the winding does not matter
      // and both sides block.
      if (glm::dot(face, (a + b) * 0.5f - p) < 0.0f) face = -face;
      if (glm::dot(face, motion) >= 0.0f) return;
      if (auto contact = ShapeGeometry::SweepCapsuleTriangle(a, b, radius, motion, p, q, r)) report(*contact);
    }
  };
  btVector3 min0, max0, min1, max1;
  capsule.getAabb(start, min0, max0);
  capsule.getAabb(end, min1, max1);
  // The capsule moves straight and does not turn, so the box around its start and end boxes covers
  // the whole way.
  min0.setMin(min1);
  max0.setMax(max1);
  std::vector<int> candidates;
  Candidates(ToGlm(min0), ToGlm(max0), candidates);
  for (int id : candidates) {
    const Proxy& proxy = impl_->Get(id);
    if (!Solid(proxy.entry) || skip(proxy.entry)) continue;
    const btTransform& pose = proxy.object.getWorldTransform();
    if (proxy.shape.kind == ColliderShape::Kind::Mesh) {
      const btTransform local = pose.inverseTimes(start);
      // The capsule is upright in the world but may lean in mesh space, so its core is turned
      // along with it.
      const btVector3 axis = local.getBasis() * btVector3(0, halfSegment, 0);
      Triangles triangles;
      triangles.a = ToGlm(local.getOrigin() - axis);
      triangles.b = ToGlm(local.getOrigin() + axis);
      // The transpose of a rotation is its inverse. Motion is a direction, so the mesh's position
      // must not enter.
      triangles.motion = ToGlm(pose.getBasis().transpose() * ToBt(motion));
      triangles.radius = radius;
      triangles.report = [&](const ShapeGeometry::SweepContact& contact) {
        // Back to world space: the normal is only rotated, the point takes the whole pose. The
        // fraction needs no change, as the pose keeps lengths.
        consider(ToGlm(pose.getBasis() * ToBt(contact.normal)), ToGlm(pose * ToBt(contact.point)), contact.fraction,
                 id);
      };
      // The swept box is computed again in mesh space, because the triangle tree is searched
      // there.
      btVector3 lowA, highA, lowB, highB;
      capsule.getAabb(local, lowA, highA);
      capsule.getAabb(pose.inverseTimes(end), lowB, highB);
      lowA.setMin(lowB);
      highA.setMax(highB);
      static_cast<const btBvhTriangleMeshShape*>(proxy.collisionShape.get())
          ->processAllTriangles(&triangles, lowA, highA);
    } else {
      const glm::vec3 axis(0.0f, halfSegment, 0.0f);
      // Boxes have a sweep of their own; the other branch takes spheres and capsules.
      auto contact = proxy.shape.kind == ColliderShape::Kind::Box
                         ? ShapeGeometry::SweepCapsuleBox(from - axis, from + axis, radius, motion, proxy.shape)
                         : ShapeGeometry::SweepCapsuleRound(from - axis, from + axis, radius, motion, proxy.shape);
      if (contact) consider(contact->normal, contact->point, contact->fraction, id);
    }
  }
  return best;
}

// Finds how far and which way to move an overlapping capsule out of the one contact it is deepest
// in. The result is zero when no contact is deeper than `tolerance`. Pushes are not added up, so
// after applying one the capsule may still overlap something else.
glm::vec3 CollisionScene::DeepestPush(const glm::vec3& center, float radius, float halfSegment, float tolerance,
                                      const Skip& skip) const {
  btCapsuleShape capsule(radius, halfSegment * 2.0f);
  // A temporary object that is never added to the world and has no user pointer, so it must not
  // reach ProxyOf.
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const Skip* skip;
    const btCollisionObject* probe;
    float tolerance;
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
    bool needsCollision(btBroadphaseProxy* handle) const override {
      const auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
      if (object == probe) return false;
      const Proxy* proxy = ProxyOf(object);
      return Solid(proxy->entry) && !(*skip)(proxy->entry);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet gives overlap as a negative distance: -0.05 is a depth of 0.05.
      const float depth = -point.getDistance();
      if (depth <= tolerance || depth <= deepest) return 0;
      // The normal on B points from B towards A.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      deepest = depth;
      // Either object of the pair can be A, so the normal is flipped when the capsule is B. The
      // push then leads the capsule out: a depth of 0.05 in a floor gives (0, 0.05, 0).
      push = (a->getCollisionObject() == probe ? normal : -normal) * depth;
      return 0;
    }
  } callback;
  callback.skip = &skip;
  callback.probe = &probe;
  callback.tolerance = tolerance;
  impl_->world.contactTest(&probe, callback);
  return callback.push;
}

}  // namespace host
