// Drawing a farm-sized scene at 1280 x 720 in a window on a private Xvfb (software OpenGL), and the
// time from opening the window to the first drawn frame. Skipped when Xvfb is not installed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <time.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include "app/GameServices.h"
#include "BenchDisplay.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/platform/Logger.h"
#include "host/platform/Window.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlRenderer.h"
#include "host/render/gl/GlTextureCache.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"
#include "host/ui/draw/UiRenderer.h"
#include "support/PrimitiveBuilder.h"
#include "support/TestWorld.h"

namespace {

// CPU time of the whole process (this thread and the software rasteriser's threads), in ms: the
// work a frame takes, less disturbed than the wall clock by other load on the machine.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Reports the process CPU time per iteration of the loop that follows as the counter "cpuMs".
class ProcessCpuCounter {
 public:
  explicit ProcessCpuCounter(benchmark::State& state) : state_(state), start_(ProcessCpuMs()) {}
  ~ProcessCpuCounter() {
    state_.counters["cpuMs"] =
        (ProcessCpuMs() - start_) / std::max<double>(1.0, static_cast<double>(state_.iterations()));
  }

 private:
  benchmark::State& state_;
  double start_;
};

// The night farm: ground, farmhouse, barn, eight pens of fences and troughs, pigs, graves, trees,
// the moon, the lantern and six fires with their particles, fog, and a HUD of Chinese labels. About
// 330 mesh renderers.
struct Farm {
  host::Logger log;
  host::RenderSettings settings;
  host::RenderScene scene;
  host::UiSystem ui;
  std::unique_ptr<host::Engine> engine;

  host::SceneObject& Add(const std::string& name, host::PrimitiveType type, glm::vec3 at, glm::vec3 scale,
                         host::Color color) {
    return testing_support::AddPrimitive(*engine, name, type, at, scale, color).GetOwner();
  }

  Farm() {
    engine = std::make_unique<host::Engine>(log);
    settings.Attach(*engine);
    scene.Attach(*engine);
    ui.Attach(*engine);
    settings.skybox = "sky/night";
    settings.ambientLight = {0.05f, 0.055f, 0.08f, 1.0f};
    settings.fog = true;
    settings.fogMode = host::FogMode::ExponentialSquared;
    settings.fogDensity = 0.04f;
    settings.fogColor = {0.05f, 0.06f, 0.08f, 1.0f};
    using P = host::PrimitiveType;
    Add("Ground", P::Plane, {0, 0, 0}, {20, 1, 20}, {0.3f, 0.26f, 0.2f, 1});
    Add("Farmhouse", P::Box, {0, 2, 20}, {10, 4, 8}, {0.5f, 0.4f, 0.3f, 1});
    Add("Barn", P::Box, {-20, 3, 10}, {12, 6, 10}, {0.45f, 0.12f, 0.08f, 1});
    for (int pen = 0; pen < 8; ++pen) {
      const glm::vec3 corner(-30.0f + (pen % 4) * 15.0f, 0.0f, -20.0f + (pen / 4) * 15.0f);
      for (int post = 0; post < 24; ++post) {
        glm::vec3 at = corner + glm::vec3((post % 6) * 2.0f, 0.6f, (post / 6) * 3.0f);
        Add("Post", P::Cylinder, at, {0.15f, 0.6f, 0.15f}, {0.5f, 0.4f, 0.3f, 1});
      }
      Add("Trough", P::Box, corner + glm::vec3(5, 0.3f, 4), {2, 0.6f, 0.7f}, {0.4f, 0.3f, 0.2f, 1});
      for (int pig = 0; pig < 3; ++pig)
        Add("Pig", P::Capsule, corner + glm::vec3(2.0f + pig * 2.5f, 0.45f, 6), {0.8f, 0.6f, 0.8f},
            {0.9f, 0.6f, 0.6f, 1});
    }
    for (int grave = 0; grave < 12; ++grave)
      Add("Grave", P::Box, {20.0f + (grave % 4) * 2.0f, 0.6f, 5.0f + (grave / 4) * 3.0f}, {0.8f, 1.2f, 0.25f},
          {0.55f, 0.55f, 0.58f, 1});
    for (int tree = 0; tree < 40; ++tree)
      Add("Tree", P::Sphere, {-60.0f + tree * 3.0f, 3.0f, 45.0f + (tree % 3) * 4.0f}, {3, 5, 3}, {0.1f, 0.2f, 0.1f, 1});
    host::SceneObject& moon = engine->CreateObject("Moon");
    moon.GetTransform().SetEulerAngles({35, 150, 0});
    auto& moonLight = moon.AddComponent<host::Light>();
    moonLight.type = host::LightType::Directional;
    moonLight.color = {0.55f, 0.62f, 0.85f, 1};
    moonLight.intensity = 0.25f;
    moonLight.castShadows = true;  // (shadows are drawn at medium and high quality)
    for (int fire = 0; fire < 6; ++fire) {
      host::SceneObject& object =
          Add("Fire", P::Sphere, {-25.0f + fire * 10.0f, 0.2f, 0.0f}, {1, 1, 1}, {0.2f, 0.1f, 0.05f, 1});
      object.GetComponent<host::MeshRenderer>()->material.emissionColor = {0.9f, 0.35f, 0.05f, 1};
      auto& light = object.AddComponent<host::Light>();
      light.color = {1.0f, 0.55f, 0.2f, 1};
      light.intensity = 1.6f;
      light.range = 6;
      light.castShadows = true;
      auto& particles = object.AddComponent<host::ParticleSystem>();
      particles.emissionRate = 40;
      particles.startLifetime = 0.8f;
      particles.startSize = 0.35f;
    }
    host::SceneObject& player = engine->CreateObject("Player");
    player.GetTransform().SetPosition({0, 1.6f, -30});
    player.GetTransform().SetEulerAngles({8, 10, 0});
    host::SceneObject& camera = engine->CreateObject("Main Camera", &player.GetTransform());
    camera.tag = "MainCamera";
    camera.AddComponent<host::Camera>();
    host::SceneObject& lantern = engine->CreateObject("Lantern", &player.GetTransform());
    auto& lanternLight = lantern.AddComponent<host::Light>();
    lanternLight.color = {1.0f, 0.78f, 0.45f, 1};
    lanternLight.intensity = 1.4f;
    lanternLight.range = 9;
    lanternLight.castShadows = true;
    host::SceneObject& hud = engine->CreateObject("HUD");
    hud.AddComponent<host::Canvas>();
    const char* lines[] = {"我应该先吃早饭……", "喂猪",   "收割小麦", "宰一头猪",
                           "看望家人",         "吃晚饭", "调查声音", "逃离农场"};
    for (int i = 0; i < 8; ++i) {
      host::SceneObject& label = engine->CreateObject("Label", &hud.GetTransform());
      auto& rect = label.AddComponent<host::RectTransform>();
      rect.anchorMin = rect.anchorMax = {0, 1};
      rect.pivot = {0, 1};
      rect.anchoredPosition = {40.0f, -40.0f - i * 50.0f};
      rect.sizeDelta = {600, 50};
      auto& text = label.AddComponent<host::Text>();
      text.SetText(lines[i]);
      text.fontSize = 36;
      text.color = {1, 1, 1, 1};
    }
    for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
  }
};

struct Renderers {
  std::unique_ptr<host::Window> window;
  std::unique_ptr<host::GlRenderer> renderer;
  std::unique_ptr<host::UiRenderer> ui;

  explicit Renderers(host::RenderQuality quality = host::RenderQuality::Low) {
    host::WindowSettings settings;
    settings.vsync = false;
    window = std::make_unique<host::Window>(settings);
    renderer = std::make_unique<host::GlRenderer>(PIGFARM_SOURCE_CONTENT_DIR);
    renderer->Textures().AddContentDir(PIGFARM_GENERATED_CONTENT_DIR);
    renderer->SetQuality(quality);
    ui = std::make_unique<host::UiRenderer>(renderer->Textures(), nullptr);
  }
  ~Renderers() {
    ui.reset();
    renderer.reset();
    window.reset();
  }
  void Frame(Farm& farm, bool scene = true, bool hud = true) {
    const glm::ivec2 size = window->DrawableSize();
    farm.ui.SetScreenSize(glm::vec2(size));
    if (scene) renderer->Draw(farm.scene, farm.settings, size, 1.0f);
    if (hud) ui->Draw(farm.ui, farm.scene, size, 1.0f / 60.0f);
    glFinish();
  }
};

void DrawFarm(benchmark::State& state, host::RenderQuality quality) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  Renderers renderers(quality);
  Farm farm;
  renderers.Frame(farm);
  {
    ProcessCpuCounter cpu(state);
    for (auto _ : state) {
      renderers.Frame(farm);
      renderers.window->Swap();
    }
  }
  state.counters["meshes"] = renderers.renderer->Stats().meshes;
  state.counters["drawCalls"] = renderers.renderer->Stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderers.renderer->Stats().triangles);
}

void BM_DrawFarm1280x720(benchmark::State& state) { DrawFarm(state, host::RenderQuality::Low); }
BENCHMARK(BM_DrawFarm1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same with the moon's, the lantern's and two fires' shadows and the post-processing.
void BM_DrawFarmHigh1280x720(benchmark::State& state) { DrawFarm(state, host::RenderQuality::High); }
BENCHMARK(BM_DrawFarmHigh1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts alone, without showing the frame: the scene, then the UI.
void BM_DrawFarmPart(benchmark::State& state) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  Renderers renderers;
  Farm farm;
  const bool scene = state.range(0) == 0;
  renderers.Frame(farm, scene, !scene);
  ProcessCpuCounter cpu(state);
  for (auto _ : state) renderers.Frame(farm, scene, !scene);
  state.SetLabel(scene ? "scene" : "ui");
}
BENCHMARK(BM_DrawFarmPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped farm (content/scenes/Game.json) wired the way the game runs it, one second after it
// loads: the player in the farmhouse at dusk, the HUD and the touch panel.
struct GameFarm {
  testing_support::TestWorld world{{.capture = false}};
  app::GameServices& services = world.services;

  GameFarm() {
    world.Load("Game");
    world.Step(60);
  }
};

void DrawGameScene(benchmark::State& state, host::RenderQuality quality) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  Renderers renderers(quality);
  GameFarm farm;
  auto frame = [&] {
    const glm::ivec2 size = renderers.window->DrawableSize();
    farm.services.ui.SetScreenSize(glm::vec2(size));
    renderers.renderer->Draw(farm.services.renderScene, farm.services.renderSettings, size, 1.0f);
    renderers.ui->Draw(farm.services.ui, farm.services.renderScene, size, 1.0f / 60.0f);
    glFinish();
  };
  frame();
  {
    ProcessCpuCounter cpu(state);
    for (auto _ : state) {
      frame();
      renderers.window->Swap();
    }
  }
  state.counters["meshes"] = renderers.renderer->Stats().meshes;
  state.counters["drawCalls"] = renderers.renderer->Stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderers.renderer->Stats().triangles);
  state.counters["lights"] = renderers.renderer->Stats().lights;
}

void BM_DrawGameScene1280x720(benchmark::State& state) { DrawGameScene(state, host::RenderQuality::Low); }
BENCHMARK(BM_DrawGameScene1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same at medium (the sun's or moon's shadows, post-processing) and high (also the lantern's and
// the fires' shadows).
void BM_DrawGameSceneMedium1280x720(benchmark::State& state) { DrawGameScene(state, host::RenderQuality::Medium); }
BENCHMARK(BM_DrawGameSceneMedium1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_DrawGameSceneHigh1280x720(benchmark::State& state) { DrawGameScene(state, host::RenderQuality::High); }
BENCHMARK(BM_DrawGameSceneHigh1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the window and the renderers, making the farm and drawing its first frame. Counters give
// the share of each step (milliseconds, averaged).
void BM_StartToFirstFrame(benchmark::State& state) {
  if (!BenchDisplay()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double renderers = 0, farm = 0, frame = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    Renderers parts;
    Clock::time_point t1 = Clock::now();
    Farm scene;
    Clock::time_point t2 = Clock::now();
    parts.Frame(scene);
    parts.window->Swap();
    Clock::time_point t3 = Clock::now();
    renderers += ms(t1 - t0);
    farm += ms(t2 - t1);
    frame += ms(t3 - t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["openMs"] = renderers / n;
  state.counters["sceneMs"] = farm / n;
  state.counters["firstFrameMs"] = frame / n;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
