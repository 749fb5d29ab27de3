/*
 * Checks that loading a scene fills the render settings and the lists of drawables, and that
 * particle systems emit and expire on time. The fixture attaches settings and scene to the engine
 * before loading; after that, enabling and disabling objects changes the lists with no further
 * call. The particle tests advance time by hand, through engine steps or direct simulation, so
 * their counts are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/SceneLighting.h"

namespace {

// The lighting fixture: night sky and fog from its SceneLighting, an orthographic main camera, a
// sun, a barn from a mesh file, a crate primitive and a muzzle flash that waits to be played.
class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    engine.Assets().SetContentDir(PIGFARM_TEST_DATA_DIR);
    settings.Attach(engine);
    scene.Attach(engine);
    // LoadSceneNow looks scenes up by name in this catalog, so it must be set before a test loads
    // one.
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
  }

  // Returns the first object with that name and throws when there is none, so a misspelt name
  // fails the test instead of giving a null. Tests also use it to find an object they have
  // switched off, so the engine's list has to include inactive objects.
  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }

  // Members are destroyed in reverse order: the engine goes first, while the log, scene and
  // settings it is connected to still exist.
  host::RenderSettings settings;
  host::RenderScene scene;
  host::Logger log;
  host::Engine engine{log};
};

TEST_F(RenderScene, TheSceneSetsItsLightingAndALaterSceneStartsFromTheDefaults) {
  settings.fogDensity = 0.5f;  // left over from before: replaced by the scene's values
  engine.LoadSceneNow("RenderLighting");
  EXPECT_EQ(settings.skybox, "Night");
  EXPECT_EQ(settings.ambientLight, (host::Color{0.1f, 0.1f, 0.2f, 1}));
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogColor, (host::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.05f);
  EXPECT_EQ(settings.fogMode, host::FogMode::Exponential);

  // The time of day changes them at run time.
  settings.fogColor = {0.8f, 0.8f, 0.9f, 1};
  settings.fog = false;
  // With fog switched off the visibility is 1 at a distance of 100, whatever density and mode the
  // scene left behind.
  EXPECT_FLOAT_EQ(settings.FogVisibility(100), 1.0f);

  engine.LoadSceneNow("UiMenu");  // no SceneLighting there
  EXPECT_EQ(settings.skybox, "");
  EXPECT_FALSE(settings.fog);
  // Comparing with a freshly built RenderSettings keeps the test valid if the default colour
  // changes.
  EXPECT_EQ(settings.fogColor, host::RenderSettings().fogColor);
  EXPECT_TRUE(scene.MeshRenderers().empty());
}

TEST_F(RenderScene, FogVisibilityFollowsItsMode) {
  settings.fog = true;
  // Exponential gives exp(-density * distance): 0.05 * 20 = 1, so exp(-1). The squared mode
  // squares that product first: at 40 it is 2, so exp(-4). Linear falls from 1 at the start to 0
  // at the end, so 55 gives (100 - 55) / (100 - 10) = 0.5, and distances beyond the end stay at 0.
  struct Case {
    host::FogMode mode;
    float distance, expected;
  } cases[] = {
      {host::FogMode::Exponential, 0, 1},
      {host::FogMode::Exponential, 20, std::exp(-1.0f)},
      {host::FogMode::ExponentialSquared, 20, std::exp(-1.0f)},
      {host::FogMode::ExponentialSquared, 40, std::exp(-4.0f)},
      {host::FogMode::Linear, 10, 1},
      {host::FogMode::Linear, 55, 0.5f},
      {host::FogMode::Linear, 200, 0},
  };
  settings.fogDensity = 0.05f;
  settings.fogStartDistance = 10;
  settings.fogEndDistance = 100;
  for (const Case& c : cases) {
    settings.fogMode = c.mode;
    EXPECT_NEAR(settings.FogVisibility(c.distance), c.expected, 1e-5f)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

TEST_F(RenderScene, DrawablesJoinWhileEnabledWithTheirSceneValues) {
  engine.LoadSceneNow("RenderLighting");
  ASSERT_EQ(scene.MeshRenderers().size(), 2u);
  ASSERT_EQ(scene.Lights().size(), 1u);
  ASSERT_EQ(scene.Cameras().size(), 1u);
  ASSERT_EQ(scene.ParticleSystems().size(), 1u);

  host::MeshRenderer& barn = *Find("Barn").GetComponent<host::MeshRenderer>();
  ASSERT_NE(barn.GetMeshData(), nullptr);
  EXPECT_EQ(barn.GetMeshData()->TriangleCount(), 4u);
  EXPECT_EQ(barn.material.texture, "textures/planks");
  EXPECT_FALSE(barn.castShadows);
  host::MeshRenderer& crate = *Find("Crate").GetComponent<host::MeshRenderer>();
  // A box has six faces of two triangles each.
  EXPECT_EQ(crate.GetMeshData()->TriangleCount(), 12u);
  host::MeshBounds bounds = crate.WorldBounds();
  EXPECT_EQ(bounds.min, glm::vec3(2, -0.5f, -1));
  EXPECT_EQ(bounds.max, glm::vec3(4, 1.5f, 1));
  EXPECT_EQ(scene.Lights()[0]->type, host::LightType::Directional);

  // Two ways out of the lists are tried here: deactivating the whole object and disabling a single
  // component.
  Find("Crate").SetActive(false);
  Find("Sun").GetComponent<host::Light>()->SetEnabled(false);
  EXPECT_EQ(scene.MeshRenderers(), (std::vector<host::MeshRenderer*>{&barn}));
  EXPECT_TRUE(scene.Lights().empty());
  Find("Crate").SetActive(true);
  // Vector equality checks the order too: the crate comes after the barn again once it is back.
  EXPECT_EQ(scene.MeshRenderers(), (std::vector<host::MeshRenderer*>{&barn, &crate}));
}

TEST_F(RenderScene, AMuzzleFlashBurstsOnEveryPlayAndDiesOut) {
  engine.LoadSceneNow("RenderLighting");
  host::ParticleSystem& flash = *Find("Muzzle Flash").GetComponent<host::ParticleSystem>();
  EXPECT_FALSE(flash.IsPlaying());
  EXPECT_EQ(flash.ParticleCount(), 0);
  flash.Play();
  EXPECT_TRUE(flash.IsPlaying());
  EXPECT_EQ(flash.ParticleCount(), 12);
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);
  flash.Play();  // a second shot while the first still shows
  // A second Play adds another burst of 12 to the particles still alive instead of restarting the
  // effect.
  EXPECT_EQ(flash.ParticleCount(), 24);
  // Ten steps are about 0.17 s, long enough for the second burst to expire; the first is two steps
  // older.
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(flash.ParticleCount(), 0);
  EXPECT_FALSE(flash.IsPlaying());
}

TEST(RenderParticles, LoopingEmissionStopsAndTheRestLiveOut) {
  host::Logger log;
  log.SetEcho(false);
  host::Engine engine(log);
  auto& smoke = engine.CreateObject("Smoke").AddComponent<host::ParticleSystem>();  // plays when enabled
  smoke.emissionRate = 4;
  smoke.startLifetime = 2;
  smoke.startSpeed = 1;
  smoke.coneAngle = 0;
  // At 4 particles a second, each step of 0.25 s emits exactly one.
  for (int i = 0; i < 4; ++i) smoke.Simulate(0.25f);
  EXPECT_EQ(smoke.ParticleCount(), 4);  // one second of 4 a second, across the loop
  for (const host::Particle& p : smoke.Particles()) EXPECT_FLOAT_EQ(p.position.z, p.age);  // straight ahead at 1 m/s
  // Nine particles have been emitted after 2.25 s and one has expired, which leaves 8.
  for (int i = 0; i < 5; ++i) smoke.Simulate(0.25f);
  EXPECT_EQ(smoke.ParticleCount(), 8);  // the first has lived its two seconds
  smoke.Stop();
  // Stop ends emission but not playback: the system counts as playing until its last particle
  // dies.
  EXPECT_TRUE(smoke.IsPlaying());
  smoke.Simulate(1.0f);
  EXPECT_FALSE(smoke.IsEmitting());
  // The 8 particles are spaced 0.25 s apart, so one second without emission removes the oldest
  // four and the next second the rest.
  EXPECT_EQ(smoke.ParticleCount(), 4);
  smoke.Simulate(1.0f);
  EXPECT_EQ(smoke.ParticleCount(), 0);
  EXPECT_FALSE(smoke.IsPlaying());

  // The same seed gives the same particles.
  auto& a = engine.CreateObject("A").AddComponent<host::ParticleSystem>();
  auto& b = engine.CreateObject("B").AddComponent<host::ParticleSystem>();
  // Neither system has its seed changed, so both start from the same default, and equal Emit calls
  // must draw equal velocities.
  for (auto* s : {&a, &b}) s->Emit(5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(a.Particles()[static_cast<size_t>(i)].velocity, b.Particles()[static_cast<size_t>(i)].velocity);
}

}  // namespace
