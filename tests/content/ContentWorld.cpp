#include "content/ContentWorld.h"

#include <array>
#include <string_view>

#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "translation/TranslatorManager.h"

namespace content_testing {

namespace {

// Error-level lines the game writes as progress notes; they report nothing wrong.
constexpr std::array<std::string_view, 4> kProgressNotes = {"初始化操作界面", "操作页面：", "G键点击", "player不为空"};

bool IsProgressNote(const std::string& text) {
  for (std::string_view note : kProgressNotes)
    if (text.rfind(note, 0) == 0) return true;
  return false;
}

}  // namespace

std::filesystem::path ContentDir() { return PIGFARM_SOURCE_CONTENT_DIR; }

ContentWorld::ContentWorld()
    : settings(dataDir.Path(), log), resources(ContentDir() / "Resources", log) {
  log.SetEcho(false);
  log.SetCapture(true);
  input.Attach(engine);
  audio.Attach(engine);
  engine.AttachSettings(&settings);
  input.LoadMapping(ContentDir() / "input" / "mapping.json");
  engine.AttachResources(&resources);
  host::AssetStore::Global().SetContentDir(ContentDir());
#ifdef PIGFARM_GENERATED_CONTENT_DIR
  if (std::error_code missing; std::filesystem::is_directory(PIGFARM_GENERATED_CONTENT_DIR, missing))
    host::AssetStore::Global().AddContentDir(PIGFARM_GENERATED_CONTENT_DIR);
#endif
  physics.Attach(engine);
  navigation.Attach(engine);
  renderSettings.Attach(engine);
  renderScene.Attach(engine);
  ui.Attach(engine);
  focus.Attach(engine);
  cursor.Attach(engine);
  engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(ContentDir()));
  try {
    TranslatorManager::Init(engine);
  } catch (const std::exception& error) {
    log.Error(std::string("translation start-up failed: ") + error.what());
  }
}

ContentWorld::~ContentWorld() { TranslatorManager::Reset(); }

void ContentWorld::Load(const std::string& scene) { engine.LoadSceneNow(scene); }

void ContentWorld::Run(float seconds) {
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

std::vector<std::string> ContentWorld::Problems() const {
  std::vector<std::string> problems;
  for (const host::LogLine& line : log.Captured()) {
    if (line.level == host::LogLevel::Plain) continue;
    if (line.level == host::LogLevel::Error && IsProgressNote(line.text)) continue;
    problems.push_back(std::string(host::LogLevelName(line.level)) + ": " + line.text);
  }
  return problems;
}

host::SceneObject* ContentWorld::FindByName(const std::string& name) const {
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name) return object;
  return nullptr;
}

}  // namespace content_testing
