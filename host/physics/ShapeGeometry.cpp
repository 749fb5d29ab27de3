/*
 * Answers ray, overlap and sweep queries against posed collider shapes, and turns the shapes into
 * triangles. The public methods branch on the shape's kind and hand the harder cases to the
 * helpers in the unnamed namespace; spheres and capsules share one path, as a segment with a
 * radius. The three sweeps differ only in the distance function and fallback normal they pass to
 * one stepping loop. No state is kept between calls: results are returned, or appended to the
 * caller's vectors. Meshes are handled only by the triangulation.
 */
#include "host/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace host {

namespace {

// Entry distance of a ray (origin outside) into a sphere; none on a miss.
std::optional<float> RaySphereEntry(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center,
                                    float radius) {
  // With a unit direction the hit solves t*t + 2*b*t + c = 0. Origin (0, 0, -5), direction +z and
  // radius 1 around zero give b = -5, c = 24, h = 1 and t = 5 - 1 = 4.
  const glm::vec3 oc = origin - center;
  const float b = glm::dot(oc, direction);
  const float c = glm::dot(oc, oc) - radius * radius;
  if (c >= 0.0f && b >= 0.0f) return std::nullopt;  // outside (or on it) and pointing away
  const float h = b * b - c;
  if (h < 0.0f) return std::nullopt;
  // The smaller root is the entry. It can fall just below zero when the origin is on the surface,
  // so it is held at 0.
  return std::max(0.0f, -b - std::sqrt(h));
}

std::optional<ShapeGeometry::RayHit> RayBox(const ColliderShape& shape, const glm::vec3& origin,
                                            const glm::vec3& direction, float maxDistance) {
  // The conjugate is the inverse only for a unit quaternion. The rotation keeps lengths, so
  // distances found in the box's frame also hold in the world.
  const glm::quat inverse = glm::conjugate(shape.rotation);
  const glm::vec3 o = inverse * (origin - shape.position);
  const glm::vec3 d = inverse * direction;
  const glm::vec3& e = shape.halfExtents;
  // The comparison is strict, so an origin lying on a face is not inside and can still hit at
  // distance 0.
  if (std::abs(o.x) < e.x && std::abs(o.y) < e.y && std::abs(o.z) < e.z) return std::nullopt;  // inside
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces never crosses them: it is between them for its whole
    // length or misses the box. This also keeps the division below away from zero.
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < -e[axis] || o[axis] > e[axis]) return std::nullopt;
      continue;
    }
    const float inv = 1.0f / d[axis];
    float t0 = (-e[axis] - o[axis]) * inv;
    float t1 = (e[axis] - o[axis]) * inv;
    float sign = -1.0f;  // entering through the negative face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    // The ray is in the box only once it is between all three pairs of faces, so the latest entry
    // names the face that was hit. With half extents 1, origin (-3, 0, -5) and direction (0.6, 0,
    // 0.8), x is entered at 3.33 and z at 5, so the normal is -z; x is left at 6.67, after that
    // entry, so it is a hit.
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    leave = std::min(leave, t1);
  }
  // The axis is still -1 when each component of the direction was close to zero. A negative entry
  // means that the box is behind the origin, or that the ray leaves from its surface.
  if (enterAxis < 0 || enter > leave || enter < 0.0f || enter > maxDistance) return std::nullopt;
  glm::vec3 normal(0.0f);
  normal[enterAxis] = enterSign;
  return ShapeGeometry::RayHit{enter, shape.rotation * normal};
}

std::optional<ShapeGeometry::RayHit> RayCapsule(const glm::vec3& a, const glm::vec3& b, float radius,
                                                const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) {
  // Raycast promises no hit from inside, and the root tests below rely on an outside origin, so
  // this check has to come first.
  const glm::vec3 closest = ShapeGeometry::ClosestOnSegment(origin, a, b);
  if (glm::dot(origin - closest, origin - closest) < radius * radius) return std::nullopt;  // inside
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 normal(0.0f);
  const glm::vec3 ba = b - a;
  const glm::vec3 oa = origin - a;
  const float baba = glm::dot(ba, ba);
  // Coinciding ends leave no side to hit; the end spheres below then do all the work.
  if (baba > 1e-12f) {
    // The side: the infinite cylinder, limited to the segment's span.
    const float bard = glm::dot(ba, direction);
    const float baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(direction, oa);
    const float oaoa = glm::dot(oa, oa);
    // The quadratic is multiplied through by baba, which avoids normalizing the axis. With a unit
    // direction, qa falls to zero as the ray turns parallel to the axis, and then only the end
    // spheres can be hit.
    const float qa = baba - bard * bard;
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
    const float h = qb * qb - qa * qc;
    if (qa > 1e-12f && h >= 0.0f) {
      const float t = (-qb - std::sqrt(h)) / qa;
      // This is the hit's position along the axis times the axis length, so the segment spans 0 to
      // baba. For a = (0, 0, 0), b = (0, 2, 0), radius 0.5, origin (-3, 1, 0) and direction +x, t
      // is 2.5 and y is 2 of 4, halfway up.
      const float y = baoa + t * bard;
      if (t >= 0.0f && y > 0.0f && y < baba) {
        best = t;
        const glm::vec3 point = origin + direction * t;
        normal = glm::normalize(point - (a + ba * (y / baba)));
      }
    }
  }
  // Whole spheres can be tested here: where one lies within the capsule, the ray has already
  // entered through another part at a smaller t, and the nearest entry is kept.
  for (const glm::vec3& center : {a, b}) {
    if (std::optional<float> t = RaySphereEntry(origin, direction, center, radius); t && *t < best) {
      best = *t;
      normal = glm::normalize(origin + direction * *t - center);
    }
  }
  if (best > maxDistance) return std::nullopt;
  return ShapeGeometry::RayHit{best, normal};
}

// Squared distance between segments (p1, q1) and (p2, q2) and the closest points (Ericson, Real-Time
// Collision Detection 5.1.9).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                              glm::vec3* c1 = nullptr, glm::vec3* c2 = nullptr) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kEpsilon = 1e-12f;
  float s = 0.0f, t = 0.0f;
  // Both segments are points. The cases are split by length because e and a are divisors below.
  if (a <= kEpsilon && e <= kEpsilon) {
    if (c1) *c1 = p1;
    if (c2) *c2 = p2;
    return glm::dot(r, r);
  }
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      // For parallel segments the denominator vanishes and s starts at 0; the clamping of t below
      // then corrects it. With (0,0,0)-(4,0,0) and (3,1,0)-(6,1,0), s = 0 gives t = -1, which
      // becomes 0, and s is recomputed as 12 / 16 = 0.75, the point (3,0,0) at squared distance 1.
      s = denominator > kEpsilon ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is moved to an end of the second segment, the old s no longer belongs to it, so s
      // is solved again for that fixed end.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 on1 = p1 + d1 * s, on2 = p2 + d2 * t;
  if (c1) *c1 = on1;
  if (c2) *c2 = on2;
  return glm::dot(on1 - on2, on1 - on2);
}

// Squared distance between segment (a, b) and triangle (p, q, r), with the closest points.
float SegmentTriangleDistance2(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p, const glm::vec3& q,
                               const glm::vec3& r, glm::vec3& onSegment, glm::vec3& onTriangle) {
  // The normal is left unscaled, since only the signs and the ratio of da and db are used.
  const glm::vec3 n = glm::cross(q - p, r - p);
  const float da = glm::dot(a - p, n), db = glm::dot(b - p, n);
  if ((da <= 0.0f) != (db <= 0.0f) || da == 0.0f || db == 0.0f) {
    // The segment meets the plane: inside the triangle it touches it.
    const float t = da == db ? 0.0f : da / (da - db);
    const glm::vec3 x = a + (b - a) * std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 closest = ShapeGeometry::ClosestOnTriangle(x, p, q, r);
    if (glm::dot(closest - x, closest - x) < 1e-12f) {
      onSegment = onTriangle = x;
      return 0.0f;
    }
  }
  // Without a crossing, the closest pair includes an end of the segment or a point on an edge of
  // the triangle, so two ends and three edges cover every case.
  float best = std::numeric_limits<float>::infinity();
  auto keep = [&](float distance2, const glm::vec3& s, const glm::vec3& t) {
    if (distance2 < best) {
      best = distance2;
      onSegment = s;
      onTriangle = t;
    }
  };
  for (const glm::vec3& end : {a, b}) {
    const glm::vec3 closest = ShapeGeometry::ClosestOnTriangle(end, p, q, r);
    keep(glm::dot(closest - end, closest - end), end, closest);
  }
  const glm::vec3 corners[3] = {p, q, r};
  for (int i = 0; i < 3; ++i) {
    glm::vec3 s(0.0f), t(0.0f);
    const float distance2 = SegmentSegmentDistance2(a, b, corners[i], corners[(i + 1) % 3], &s, &t);
    keep(distance2, s, t);
  }
  return best;
}

// Conservative advancement of a translating capsule towards a convex obstacle: `distance2(a, b,
// onCapsule, onObstacle)` gives the squared distance of the capsule core a-b. The distance is convex
// along a straight motion, so stepping by distance over closing speed never passes the first touch.
template <class Distance>
std::optional<ShapeGeometry::SweepContact> Advance(const glm::vec3& a, const glm::vec3& b, float radius,
                                                   const glm::vec3& motion, const glm::vec3& fallbackNormal,
                                                   Distance distance2) {
  // A gap this small counts as touching; without the margin the steps could creep towards contact
  // and never report it.
  constexpr float kTolerance = 1e-4f;
  float t = 0.0f;
  for (int i = 0; i < 24; ++i) {
    glm::vec3 onCapsule(0.0f), onObstacle(0.0f);
    const float d2 = distance2(a + motion * t, b + motion * t, onCapsule, onObstacle);
    const float gap = std::sqrt(d2) - radius;
    // The closest points are on the capsule's core, not its surface. When the core itself meets
    // the obstacle they coincide and give no direction, so the caller's normal is used.
    glm::vec3 normal = d2 > 1e-12f ? (onCapsule - onObstacle) / std::sqrt(d2) : fallbackNormal;
    // This is how much the gap shrinks per unit of t along the normal. The motion is not
    // normalized, so t stays a fraction of it.
    const float closing = -glm::dot(motion, normal);
    // Contact is tested before the step, so a capsule that starts in touch and moves inwards
    // reports fraction 0, while one sliding along the surface is not stopped.
    if (gap <= kTolerance) {
      if (closing <= 0.0f) return std::nullopt;  // touching, but moving along or away
      return ShapeGeometry::SweepContact{t, normal, onObstacle};
    }
    // The distance is convex along the motion, so a gap that is not closing now will not close
    // later. This also guards the division.
    if (closing <= 1e-9f) return std::nullopt;
    // A gap of 2 with motion (0, 0, -4) and normal +z closes at 4, so t grows by 0.5. Against a
    // flat face one such step reaches contact; curved or edge contacts take more.
    t += gap / closing;
    if (t > 1.0f) return std::nullopt;
  }
  return std::nullopt;
}

// Squared distance from segment (a, b) to a box, with the closest points; the distance along the
// segment is convex, so a golden-section search finds its least value.
float SegmentBoxDistance2(const ColliderShape& box, const glm::vec3& a, const glm::vec3& b,
                          glm::vec3* onSegment = nullptr, glm::vec3* onBox = nullptr) {
  const glm::quat inverse = glm::conjugate(box.rotation);
  const glm::vec3 la = inverse * (a - box.position), lb = inverse * (b - box.position);
  auto at = [&](float t) {
    const glm::vec3 p = la + (lb - la) * t;
    // Clamping gives the nearest point of the box. For a point inside, it is the point itself, so
    // the distance is 0.
    const glm::vec3 gap = p - glm::clamp(p, -box.halfExtents, box.halfExtents);
    return glm::dot(gap, gap);
  };
  // With this ratio, one of the two inner samples lands where the next, smaller range needs it, so
  // each step costs one new evaluation. Samples at 0.382 and 0.618 become 0.236 and 0.382 when the
  // upper part is dropped.
  constexpr float kRatio = 0.6180340f;
  float low = 0.0f, high = 1.0f;
  float x1 = high - kRatio, x2 = low + kRatio;
  float f1 = at(x1), f2 = at(x2);
  // A distance of zero cannot be improved, so the search stops as soon as either sample is in the
  // box.
  for (int i = 0; i < 40 && f1 > 0.0f && f2 > 0.0f; ++i) {
    if (f1 < f2) {
      high = x2;
      x2 = x1;
      f2 = f1;
      x1 = high - kRatio * (high - low);
      f1 = at(x1);
    } else {
      low = x1;
      x1 = x2;
      f1 = f2;
      x2 = low + kRatio * (high - low);
      f2 = at(x2);
    }
  }
  float bestT = f1 < f2 ? x1 : x2, best = std::min(f1, f2);
  // The search only closes in on an end of the segment, so both ends are tested directly to get an
  // exact answer there.
  for (float end : {0.0f, 1.0f})
    if (const float f = at(end); f < best) {
      best = f;
      bestT = end;
    }
  if (onSegment || onBox) {
    const glm::vec3 p = la + (lb - la) * bestT;
    if (onSegment) *onSegment = box.position + box.rotation * p;
    if (onBox) *onBox = box.position + box.rotation * glm::clamp(p, -box.halfExtents, box.halfExtents);
  }
  return best;
}

// Separating axis test of two boxes (Ericson 4.4.1).
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // glm matrices are indexed by column first, so r[j] is the axis j of b expressed in the
      // frame of a.
      r[j][i] = glm::dot(ra[i], rb[j]);
      // The small addition covers near-parallel edges: their cross product is almost zero, and
      // rounding alone could otherwise pass for a separating gap.
      absR[j][i] = std::abs(r[j][i]) + 1e-6f;
    }
  const glm::vec3 offset = b.position - a.position;
  const glm::vec3 t(glm::dot(offset, ra[0]), glm::dot(offset, ra[1]), glm::dot(offset, ra[2]));
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  // The face axes of a come first. The boxes are apart if the centre distance along an axis
  // exceeds both reaches: unrotated boxes of half extent 1 with centres 2.5 apart give 2.5 > 2,
  // while 2 apart counts as touching.
  for (int i = 0; i < 3; ++i) {
    const float reachB = eb[0] * absR[0][i] + eb[1] * absR[1][i] + eb[2] * absR[2][i];
    if (std::abs(t[i]) > ea[i] + reachB) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reachA = ea[0] * absR[j][0] + ea[1] * absR[j][1] + ea[2] * absR[j][2];
    if (std::abs(t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2]) > reachA + eb[j]) return false;
  }
  // The cross products of each edge direction of a with each of b catch boxes that are apart only
  // edge to edge, which the six face axes miss.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float reachA = ea[i1] * absR[j][i2] + ea[i2] * absR[j][i1];
      const float reachB = eb[j1] * absR[j2][i] + eb[j2] * absR[j1][i];
      if (std::abs(t[i2] * r[j][i1] - t[i1] * r[j][i2]) > reachA + reachB) return false;
    }
  }
  return true;
}

// Splits the quad along the diagonal a-c. The corners must be given in order around it, and both
// triangles keep that winding.
void AddQuad(std::vector<int>& indices, int a, int b, int c, int d) {
  indices.insert(indices.end(), {a, b, c, a, c, d});
}

// A capsule (or sphere, halfSegment 0) along local `axis`, as rings of latitude.
void AppendRounded(const ColliderShape& shape, float halfSegment, std::vector<glm::vec3>& vertices,
                   std::vector<int>& indices) {
  constexpr int kSegments = 12;  // around the axis
  constexpr int kCapRings = 3;   // per hemisphere, pole excluded
  // The clamp keeps the index within the vector for an out-of-range axis. A sphere looks the same
  // from any side, so it takes y.
  const int axis = shape.kind == ColliderShape::Kind::Capsule ? std::clamp(shape.axis, 0, 2) : 1;
  // Local frame: u, v around the axis, w along it, with cross(u, v) = w so the winding stays outward.
  glm::vec3 w(0.0f), u(0.0f), v(0.0f);
  w[axis] = 1.0f;
  u[(axis + 1) % 3] = 1.0f;
  v[(axis + 2) % 3] = 1.0f;
  auto place = [&](const glm::vec3& local) { return shape.position + shape.rotation * local; };
  // The vectors may already hold other shapes, so each index is offset by the vertices present at
  // the start.
  const int base = static_cast<int>(vertices.size());
  // Rings from the bottom pole upwards; each hemisphere's rings sit at its sphere centre's height.
  std::vector<std::pair<float, float>> rings;  // (height along w, ring radius)
  // The angles run 60, 30 and 0 degrees below the equator, so the last ring is the lower
  // hemisphere's widest.
  for (int i = 1; i <= kCapRings; ++i) {
    const float angle = glm::half_pi<float>() * (1.0f - static_cast<float>(i) / static_cast<float>(kCapRings));
    rings.emplace_back(-halfSegment - shape.radius * std::sin(angle), shape.radius * std::cos(angle));
  }
  // A capsule gets a second equator at its upper centre, and the quads between the two equators
  // form its side. A sphere has one equator, already added, so it starts at 30 degrees; repeating
  // it would give flat, empty quads. That makes 6 rings or 5.
  if (halfSegment > 0.0f)
    for (int i = 0; i < kCapRings; ++i) {
      const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(kCapRings);
      rings.emplace_back(halfSegment + shape.radius * std::sin(angle), shape.radius * std::cos(angle));
    }
  else
    for (int i = 1; i < kCapRings; ++i) {
      const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(kCapRings);
      rings.emplace_back(shape.radius * std::sin(angle), shape.radius * std::cos(angle));
    }
  const int bottom = base;
  vertices.push_back(place(-w * (halfSegment + shape.radius)));
  for (const auto& [height, ringRadius] : rings)
    for (int s = 0; s < kSegments; ++s) {
      const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(kSegments);
      vertices.push_back(place(w * height + (u * std::cos(angle) + v * std::sin(angle)) * ringRadius));
    }
  const int top = static_cast<int>(vertices.size());
  vertices.push_back(place(w * (halfSegment + shape.radius)));
  // The remainder joins the last segment to the first: with base 0, ring(0, 12) is vertex 1, the
  // same as ring(0, 0). The added 1 skips the bottom pole.
  auto ring = [&](int r, int s) { return base + 1 + r * kSegments + (s % kSegments); };
  const int ringCount = static_cast<int>(rings.size());
  for (int s = 0; s < kSegments; ++s) {
    // The bottom fan runs the opposite way round to the top one, because outward is down here and
    // up there.
    indices.insert(indices.end(), {bottom, ring(0, s + 1), ring(0, s)});
    for (int r = 0; r + 1 < ringCount; ++r)
      AddQuad(indices, ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r + 1, s));
    indices.insert(indices.end(), {top, ring(ringCount - 1, s), ring(ringCount - 1, s + 1)});
  }
}

}  // namespace

glm::vec3 ShapeGeometry::ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // Ends this close count as one point, which avoids dividing by almost zero.
  if (length2 < 1e-12f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
}

glm::vec3 ShapeGeometry::ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                           const glm::vec3& c) {
  // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  // These six dot products place p against each corner along ab and ac. The tests below run in
  // order, and the final return relies on all corner and edge regions having been ruled out.
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // A value of zero or less puts p on or beyond the edge ab, as seen from c. For a = (0,0,0), b =
  // (4,0,0), c = (0,4,0) and p = (1,-2,0), vc is -128, and d1 = 4 with d3 = -12 gives 4 / 16 =
  // 0.25 along ab, the point (1,0,0).
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The projection falls inside, and va, vb and vc are the weights of a, b and c before scaling to
  // a sum of 1.
  const float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

std::optional<ShapeGeometry::RayHit> ShapeGeometry::Raycast(const ColliderShape& shape, const glm::vec3& origin,
                                                            const glm::vec3& direction, float maxDistance) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: return RayBox(shape, origin, direction, maxDistance);
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Capsule: {
      glm::vec3 a, b;
      shape.Segment(a, b);
      return RayCapsule(a, b, shape.radius, origin, direction, maxDistance);
    }
    case ColliderShape::Kind::Mesh: break;
  }
  return std::nullopt;
}

bool ShapeGeometry::SphereOverlaps(const ColliderShape& shape, const glm::vec3& center, float radius) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 local = glm::conjugate(shape.rotation) * (center - shape.position);
      // A centre inside the box clamps to itself, so the gap is zero and the sphere overlaps at
      // any radius.
      const glm::vec3 nearest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
      const glm::vec3 gap = local - nearest;
      return glm::dot(gap, gap) <= radius * radius;
    }
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Capsule: {
      glm::vec3 a, b;
      shape.Segment(a, b);
      const glm::vec3 gap = center - ClosestOnSegment(center, a, b);
      const float reach = radius + shape.radius;
      return glm::dot(gap, gap) <= reach * reach;
    }
    case ColliderShape::Kind::Mesh: break;
  }
  return false;
}

std::optional<bool> ShapeGeometry::Overlaps(const ColliderShape& a, const ColliderShape& b) {
  using Kind = ColliderShape::Kind;
  // An empty result tells the caller that the pair was not tested, which false would hide.
  if (a.kind == Kind::Mesh || b.kind == Kind::Mesh) return std::nullopt;
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
  if (a.kind == Kind::Box || b.kind == Kind::Box) {
    // The distance function takes the box first, so the pair is sorted here and the answer does
    // not depend on argument order.
    const ColliderShape& box = a.kind == Kind::Box ? a : b;
    const ColliderShape& round = a.kind == Kind::Box ? b : a;
    glm::vec3 p, q;
    round.Segment(p, q);
    return SegmentBoxDistance2(box, p, q) <= round.radius * round.radius;
  }
  glm::vec3 p1, q1, p2, q2;
  a.Segment(p1, q1);
  b.Segment(p2, q2);
  // Two round shapes touch when their core segments are no further apart than the sum of the
  // radii.
  const float reach = a.radius + b.radius;
  return SegmentSegmentDistance2(p1, q1, p2, q2) <= reach * reach;
}

std::optional<ShapeGeometry::SweepContact> ShapeGeometry::SweepCapsuleTriangle(const glm::vec3& a, const glm::vec3& b,
                                                                               float radius, const glm::vec3& motion,
                                                                               const glm::vec3& p, const glm::vec3& q,
                                                                               const glm::vec3& r) {
  glm::vec3 face = glm::cross(q - p, r - p);
  const float size = glm::length(face);
  // The length is twice the triangle's area; a collapsed triangle has no face direction and is
  // never hit.
  if (size < 1e-12f) return std::nullopt;
  face /= size;
  // The triangle is solid from both sides, so the fallback normal is turned towards the middle of
  // the capsule, whatever the winding.
  if (glm::dot(face, (a + b) * 0.5f - p) < 0.0f) face = -face;
  return Advance(a, b, radius, motion, face,
                 [&](const glm::vec3& s0, const glm::vec3& s1, glm::vec3& onCapsule, glm::vec3& onObstacle) {
                   return SegmentTriangleDistance2(s0, s1, p, q, r, onCapsule, onObstacle);
                 });
}

std::optional<ShapeGeometry::SweepContact> ShapeGeometry::SweepCapsuleBox(const glm::vec3& a, const glm::vec3& b,
                                                                          float radius, const glm::vec3& motion,
                                                                          const ColliderShape& box) {
  const float length = glm::length(motion);
  // Opposing the motion makes the closing speed positive, so a capsule whose core is already in
  // the box reports contact at fraction 0. The upward vector only avoids dividing by zero; without
  // motion the sweep finds nothing.
  const glm::vec3 fallback = length > 0.0f ? -motion / length : glm::vec3(0.0f, 1.0f, 0.0f);
  return Advance(a, b, radius, motion, fallback,
                 [&](const glm::vec3& s0, const glm::vec3& s1, glm::vec3& onCapsule, glm::vec3& onObstacle) {
                   return SegmentBoxDistance2(box, s0, s1, &onCapsule, &onObstacle);
                 });
}

std::optional<ShapeGeometry::SweepContact> ShapeGeometry::SweepCapsuleRound(const glm::vec3& a, const glm::vec3& b,
                                                                            float radius, const glm::vec3& motion,
                                                                            const ColliderShape& round) {
  glm::vec3 p, q;
  round.Segment(p, q);
  const float length = glm::length(motion);
  const glm::vec3 fallback = length > 0.0f ? -motion / length : glm::vec3(0.0f, 1.0f, 0.0f);
  // Adding the obstacle's radius to the capsule's lets the obstacle be treated as a bare segment;
  // the touch comes at the same fraction.
  auto contact = Advance(a, b, radius + round.radius, motion, fallback,
                         [&](const glm::vec3& s0, const glm::vec3& s1, glm::vec3& onCapsule, glm::vec3& onObstacle) {
                           return SegmentSegmentDistance2(s0, s1, p, q, &onCapsule, &onObstacle);
                         });
  if (contact) contact->point += contact->normal * round.radius;  // on the obstacle's surface
  return contact;
}

void ShapeGeometry::AppendTriangles(const ColliderShape& shape, std::vector<glm::vec3>& vertices,
                                    std::vector<int>& indices) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const int base = static_cast<int>(vertices.size());
      const glm::vec3& e = shape.halfExtents;
      for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it takes +x, -y and +z.
        const glm::vec3 corner((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z);
        vertices.push_back(shape.position + shape.rotation * corner);
      }
      // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Each face is wound outward.
      const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
      for (const auto& face : faces) AddQuad(indices, base + face[0], base + face[1], base + face[2], base + face[3]);
      return;
    }
    case ColliderShape::Kind::Sphere: AppendRounded(shape, 0.0f, vertices, indices); return;
    case ColliderShape::Kind::Capsule: AppendRounded(shape, shape.halfSegment, vertices, indices); return;
    case ColliderShape::Kind::Mesh: {
      if (!shape.vertices || !shape.indices) return;
      const int base = static_cast<int>(vertices.size());
      // Every vertex is copied, even unused ones, so source indices need only the base added. The
      // offset is applied before the scale, and so is scaled and rotated with the mesh.
      for (const glm::vec3& vertex : *shape.vertices)
        vertices.push_back(shape.position + shape.rotation * (shape.meshScale * (vertex + shape.meshOffset)));
      // An odd number of negative axes mirrors the mesh and turns its triangles inside out: (-1,
      // 1, 1) does, (-1, -1, 1) does not.
      const bool mirrored = shape.meshScale.x * shape.meshScale.y * shape.meshScale.z < 0.0f;
      const int count = static_cast<int>(shape.vertices->size());
      const std::vector<int>& source = *shape.indices;
      // One or two indices left over at the end form no triangle and are ignored.
      for (size_t i = 0; i + 2 < source.size(); i += 3) {
        const int a = source[i], b = source[i + 1], c = source[i + 2];
        // The check is against the mesh's own count, before the base is added; a bad index could
        // otherwise land on another shape's vertex.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (mirrored)
          indices.insert(indices.end(), {base + a, base + c, base + b});
        else
          indices.insert(indices.end(), {base + a, base + b, base + c});
      }
      return;
    }
  }
}

}  // namespace host
