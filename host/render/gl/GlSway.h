#pragma once

#include <glm/vec3.hpp>

namespace host {

class MeshRenderer;

// Wind sway of a mesh renderer's `sway` (see MeshRenderer), shared by the lit shader and the shadow
// maps so that a swaying mesh casts the shadow of where it is drawn. GLSL for a vertex shader:
// `uniform vec3 uSway` (x metres at 1 m above the mesh's lowest point, growing with the square of
// the height, y that point's height, z the time) and `vec3 Sway(vec3 world, vec3 local, vec3
// origin)`. Each object sways as one piece, out of step with its neighbours.
extern const char* const kSwayVertex;

// The uSway value of `renderer` at `time` seconds: all zero when it stands still.
glm::vec3 SwayOf(const MeshRenderer& renderer, float time);

}  // namespace host
