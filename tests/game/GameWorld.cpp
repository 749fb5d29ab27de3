/*
 * Sets up the game's services and an engine over content the caller chooses, then steps time and
 * looks up objects, events and log lines. The lookups of events and log lines read the whole
 * capture each time, so a repeated call finds earlier matches again.
 */
#include "game/GameWorld.h"

#include <stdexcept>

#include "host/SceneObject.h"

namespace testing_support {

// The key mapping comes from the source content folder whatever `contentDir` is, so tests with
// other content still use it.
GameWorld::GameWorld(std::filesystem::path dir, std::filesystem::path contentDir)
    : settingsDir(dir.empty() ? ownSettingsDir.Path() : dir),
      settings(settingsDir, log, &events),
      services(log, settings,
               {.contentDir = std::move(contentDir),
                .addressLauncher = "true",
                .mappingFile = std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "input" / "mapping.json"}) {
  log.SetEcho(false);
  log.SetCapture(true);
  events.SetCapture(true);
  services.Attach(engine);
}

void GameWorld::Load(const std::string& scene) { engine.LoadSceneNow(scene); }

void GameWorld::Frames(int count) {
  for (int i = 0; i < count; ++i) engine.Step(1.0f / 60);
}

void GameWorld::Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

host::SceneObject& GameWorld::Object(const std::string& name) const {
  const std::vector<host::SceneObject*> found = ObjectsNamed(name);
  if (found.empty()) throw std::out_of_range("no object named " + name);
  // When several objects share the name, this is the first in the engine's order.
  return *found.front();
}

std::vector<host::SceneObject*> GameWorld::ObjectsNamed(const std::string& name) const {
  std::vector<host::SceneObject*> found;
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name && !object->IsDestroyed()) found.push_back(object);
  return found;
}

std::vector<nlohmann::ordered_json> GameWorld::Events(const std::string& type) const {
  std::vector<nlohmann::ordered_json> found;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == type) found.push_back(event);
  return found;
}

int GameWorld::LogCount(const std::string& text) const {
  int count = 0;
  // Only a line equal to `text` counts, not one that merely contains it.
  for (const host::LogLine& line : log.Captured())
    if (line.text == text) ++count;
  return count;
}

}  // namespace testing_support
