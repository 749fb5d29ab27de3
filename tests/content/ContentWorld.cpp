/*
 * Runs the game's services and an engine over the shipped content and keeps what they log and emit
 * for tests to read back. The constructor turns capture on before it attaches the services, so
 * output from that step is kept too. After that a test loads a scene, runs frames, and asks for
 * problems or events.
 */
#include "content/ContentWorld.h"

#include "app/ContentChecker.h"
#include "translation/TranslatorManager.h"

namespace content_testing {

bool IsProgressNote(const std::string& text) { return app::ContentChecker::IsProgressNote(text); }

std::filesystem::path ContentDir() { return PIGFARM_SOURCE_CONTENT_DIR; }

ContentWorld::ContentWorld(const std::filesystem::path& settingsDir)
    : settings(settingsDir.empty() ? dataDir.Path() : settingsDir, log, &events), services(log, settings, {.contentDir = ContentDir(), .addressLauncher = "true"}) {
  log.SetEcho(false);
  log.SetCapture(true);
  events.SetCapture(true);
  services.Attach(engine);
  services.StartTranslation(engine);
}

ContentWorld::~ContentWorld() { TranslatorManager::Reset(); }

void ContentWorld::Load(const std::string& scene) { engine.LoadSceneNow(scene); }

void ContentWorld::Run(float seconds) {
  // Adding 0.5 rounds to the nearest frame: 1/60 s gives 1, where plain truncation could give 0.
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

std::vector<nlohmann::ordered_json> ContentWorld::Take(const std::string& type) {
  std::vector<nlohmann::ordered_json> taken;
  // A reference into the map, so the loop itself moves the stored mark. The mark is a position
  // among events of all types, and a new type starts at 0.
  size_t& from = taken_[type];
  const auto& captured = events.Captured();
  for (; from < captured.size(); ++from)
    if (captured[from]["type"] == type) taken.push_back(captured[from]);
  return taken;
}

host::SceneObject* ContentWorld::FindByName(const std::string& name) const {
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name) return object;
  return nullptr;
}

}  // namespace content_testing
