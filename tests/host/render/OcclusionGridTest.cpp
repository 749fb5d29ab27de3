#include <gtest/gtest.h>

#include <memory>

#include "host/Engine.h"
#include "host/Transform.h"
#include "host/platform/Logger.h"
#include "host/render/MeshRenderer.h"
#include "host/render/OcclusionGrid.h"
#include "host/render/RenderScene.h"

namespace {

class OcclusionGridTest : public ::testing::Test {
 protected:
  void SetUp() override { scene_.Attach(engine_); }

  host::MeshRenderer& Box(glm::vec3 at, glm::vec3 scale) {
    host::SceneObject& object = engine_.CreateObject("Box");
    object.GetTransform().SetPosition(at);
    object.GetTransform().localScale = scale;
    auto& renderer = object.AddComponent<host::MeshRenderer>();
    renderer.primitive = host::PrimitiveType::Box;
    return renderer;
  }

  host::Logger log_;
  host::RenderScene scene_;  // outlives the engine, whose renderers leave it as they go
  host::Engine engine_{log_};
  host::OcclusionGrid grid_;
};

// A table top 0.8 m up, a shed of 3 m, the ground as one wide slab, the viewer standing at 1.6 m.
TEST_F(OcclusionGridTest, CoverIsHighUnderRoofsAndPropsAndLowInTheOpen) {
  Box({0, -0.05f, 0}, {100, 0.1f, 100});   // ground: too wide to count
  Box({0, 0.8f, 3}, {1.5f, 0.05f, 1.0f});  // table top
  Box({10, 1.5f, 0}, {6, 3, 6});           // shed
  const glm::vec3 eye(0, 1.6f, 0);
  grid_.Build(scene_, eye, -1);
  const float open = grid_.CoverAt({-12, -12});
  const float underTable = grid_.CoverAt({0, 3});
  const float inShed = grid_.CoverAt({10, 0});
  const float besideShed = grid_.CoverAt({6.5f, 0});
  EXPECT_LT(open, 0.0f);  // the open ground lies above it
  EXPECT_GT(underTable, 0.2f);
  EXPECT_LT(underTable, 0.8f);  // softened with the open ground around the table
  EXPECT_NEAR(inShed, 3.0f, 0.05f);
  EXPECT_GT(besideShed, 0.3f);  // along the wall outside: some cover
  EXPECT_LT(besideShed, inShed);
  EXPECT_EQ(grid_.CoverAt({1000, 0}), host::OcclusionGrid::kNoCover);
}

TEST_F(OcclusionGridTest, OnlyShadowCastersCountAndTheGridFollowsTheViewer) {
  host::MeshRenderer& shed = Box({0, 1.5f, 0}, {4, 3, 4});
  grid_.Build(scene_, {0, 1.6f, 0}, -1);
  EXPECT_GT(grid_.CoverAt({0, 0}), 2.0f);
  shed.castShadows = false;
  grid_.Build(scene_, {0, 1.6f, 0}, -1);
  EXPECT_LT(grid_.CoverAt({0, 0}), 0.0f);
  // Far away the grid holds other cells: the shed is out of it.
  shed.castShadows = true;
  grid_.Build(scene_, {200, 1.6f, 0}, -1);
  EXPECT_EQ(grid_.CoverAt({0, 0}), host::OcclusionGrid::kNoCover);
  EXPECT_LT(grid_.CoverAt({200, 0}), 0.0f);
}

}  // namespace
