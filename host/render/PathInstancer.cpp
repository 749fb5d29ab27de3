/*
 * Turns a path definition into one transform per copy, and optionally into a single merged mesh.
 * PathPlacements validates the definition, lists the distances along the path from either the
 * count or the spacing, then uses At to turn each distance into a point and direction before
 * adding jitter. BuildAlongPath feeds those transforms to a MeshCombiner. Randomness comes from a
 * generator seeded afresh on each call, so no state survives between calls.
 */
#include "host/render/PathInstancer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/MathUtil.h"
#include "host/Random.h"
#include "host/render/MeshCombiner.h"

namespace host {

namespace {

struct Placement {
  glm::vec3 position;
  glm::vec3 direction;  // along the path, unit (or +x on a path of one point)
};

// The point and direction at `distance` metres along the legs.
Placement At(const std::vector<glm::vec3>& legs, float distance) {
  // Uses up the distance leg by leg: on legs of 3 and 4 metres, a distance of 5 leaves 2 for the
  // second leg, its midpoint. Legs without length are skipped because they have no direction, and
  // a distance that rounding pushed past the last leg is held at its end.
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    const glm::vec3 leg = legs[i + 1] - legs[i];
    const float length = glm::length(leg);
    if (length <= 0.0f) continue;
    if (distance <= length || i + 2 == legs.size())
      return {legs[i] + leg * std::min(distance / length, 1.0f), leg / length};
    distance -= length;
  }
  return {legs.front(), {1.0f, 0.0f, 0.0f}};
}

}  // namespace

std::vector<glm::mat4> PathPlacements(const PathInstancingDef& def) {
  if (def.points.empty()) throw std::invalid_argument("a path needs at least one point");
  if (def.count < 0) throw std::invalid_argument("count must not be negative");
  // Written as a negated comparison so that a NaN spacing is refused too.
  if (def.count == 0 && !(def.spacing > 0.0f))
    throw std::invalid_argument("a path needs a positive spacing or a count");
  std::vector<glm::vec3> legs = def.points;
  if (def.closed && legs.size() > 1) legs.push_back(legs.front());
  float length = 0.0f;
  for (size_t i = 0; i + 1 < legs.size(); ++i) length += glm::length(legs[i + 1] - legs[i]);

  std::vector<float> distances;
  if (def.count > 0) {
    if (def.count > kMaxPathCopies)
      throw std::invalid_argument("more than " + std::to_string(kMaxPathCopies) + " copies");
    // Evenly from end to end; round a closed path the last copy stops one step short of the start.
    const int steps = def.closed ? def.count : def.count - 1;
    // Over 8 metres, four copies on a closed path use 4 steps and land at 0, 2, 4 and 6; on an
    // open one they use 3 steps and the last lands at 8. A single copy on an open path has 0
    // steps, which must not be divided by.
    for (int i = 0; i < def.count; ++i)
      distances.push_back(steps == 0 ? length * 0.5f : length * static_cast<float>(i) / static_cast<float>(steps));
  } else {
    if (!(length > 0.0f)) throw std::invalid_argument("a path with a spacing needs some length");
    // The small addition keeps a last copy that rounding would lose when the spacing divides the
    // length. An open path of 10 metres at 2.5 gives 4 + 1 copies; a closed one leaves out the
    // extra copy, which would sit on the first. The count stays a double until it has passed the
    // limit, as a huge one would not fit an int.
    const double copies = std::floor(static_cast<double>(length) / def.spacing + 1e-4) + (def.closed ? 0.0 : 1.0);
    if (copies > kMaxPathCopies) throw std::invalid_argument("more than " + std::to_string(kMaxPathCopies) + " copies");
    for (int i = 0; i < static_cast<int>(copies); ++i) distances.push_back(def.spacing * static_cast<float>(i));
  }

  Random random(def.seed);
  // An amount of zero takes no draw, so switching on jitter for one axis also changes the values
  // that later draws receive.
  auto spread = [&](float amount) { return amount == 0.0f ? 0.0f : random.Range(-amount, amount); };
  std::vector<glm::mat4> placements;
  placements.reserve(distances.size());
  for (float distance : distances) {
    const Placement at = At(legs, distance);
    const glm::vec3 offset(spread(def.positionJitter.x), spread(def.positionJitter.y), spread(def.positionJitter.z));
    const glm::vec3 turn(spread(def.rotationJitter.x), spread(def.rotationJitter.y), spread(def.rotationJitter.z));
    const float scale = 1.0f + spread(def.scaleJitter);
    // Stays 0 on a vertical leg, which has no heading. Only the heading is followed, so copies do
    // not tilt with a slope. A leg along +z gives atan2(-1, 0), or -90 degrees.
    float yaw = 0.0f;
    // Our yaw turns +z towards +x, so +x turns towards -z: +x onto (dx, dz) is a yaw of atan2(-dz, dx).
    if (def.align && (at.direction.x != 0.0f || at.direction.z != 0.0f))
      yaw = glm::degrees(std::atan2(-at.direction.z, at.direction.x));
    // Applies from right to left: scale, random turn, yaw, then move. The random turn therefore
    // acts about the part's own axes before the path's heading, while the position offset stays in
    // the path's axes.
    placements.push_back(glm::translate(glm::mat4(1.0f), at.position + offset) *
                         glm::mat4_cast(EulerToQuat(glm::vec3(0.0f, yaw, 0.0f))) * glm::mat4_cast(EulerToQuat(turn)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(scale)));
  }
  return placements;
}

MeshData BuildAlongPath(const MeshData& part, const PathInstancingDef& def) {
  MeshCombiner combiner;
  for (const glm::mat4& placement : PathPlacements(def)) combiner.Add(part, placement);
  return combiner.Take();
}

}  // namespace host
