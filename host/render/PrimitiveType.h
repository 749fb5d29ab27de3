#pragma once

namespace host {

// Built-in shapes a mesh renderer can draw without a mesh asset (sizes in MeshBuilder).
enum class PrimitiveType {
  None,
  Box,
  Sphere,
  Capsule,
  Cylinder,
  Plane,
  Quad,
};

}  // namespace host
