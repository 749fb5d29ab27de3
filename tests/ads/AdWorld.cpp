#include "ads/AdWorld.h"

#include <stdexcept>

#include "host/SceneObject.h"

namespace ads_testing {

AdWorld::AdWorld()
    : settings(dataDir.Path(), log, &events),
      services(log, settings,
               {.contentDir = PIGFARM_TEST_DATA_DIR "/../ads/data",
                .addressLauncher = "true",
                .mappingFile = std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "input" / "mapping.json"}) {
  log.SetEcho(false);
  log.SetCapture(true);
  events.SetCapture(true);
  services.Attach(engine);
}

void AdWorld::Load(const std::string& scene) { engine.LoadSceneNow(scene); }

void AdWorld::Frames(int count) {
  for (int i = 0; i < count; ++i) engine.Step(1.0f / 60);
}

void AdWorld::Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

host::SceneObject& AdWorld::Object(const std::string& name) const {
  const std::vector<host::SceneObject*> found = ObjectsNamed(name);
  if (found.empty()) throw std::out_of_range("no object named " + name);
  return *found.front();
}

std::vector<host::SceneObject*> AdWorld::ObjectsNamed(const std::string& name) const {
  std::vector<host::SceneObject*> found;
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name && !object->IsDestroyed()) found.push_back(object);
  return found;
}

std::vector<std::string> AdWorld::AdKinds() const {
  std::vector<std::string> kinds;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == "ad") kinds.push_back(event.value("kind", ""));
  return kinds;
}

std::vector<double> AdWorld::AdTimes(const std::string& kind) const {
  std::vector<double> times;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == "ad" && event.value("kind", "") == kind) times.push_back(event.value("t", -1.0));
  return times;
}

}  // namespace ads_testing
