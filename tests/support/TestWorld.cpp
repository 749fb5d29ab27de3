/*
 * Wires log, event stream, settings, services and engine into one world, then lets a test drive it
 * in fixed frames and query what happened. Loading and stepping go straight to the engine; the
 * object lookups scan its live list, and the event and log queries scan what was captured since
 * construction.
 */
#include "support/TestWorld.h"

#include <stdexcept>

#include "app/ContentChecker.h"
#include "host/SceneObject.h"
#include "host/ui/Text.h"

namespace testing_support {

namespace {

std::unique_ptr<TempDir> FreshFolderUnless(const std::filesystem::path& given) {
  return given.empty() ? std::make_unique<TempDir>() : nullptr;
}

}  // namespace

bool IsProgressNote(const std::string& text) { return app::ContentChecker::IsProgressNote(text); }

// Members are built in the order the class declares them, so the folder exists before the settings
// use it and the services before the engine. Destruction runs backwards: the engine goes first and
// an own folder last.
TestWorld::TestWorld(WorldSetup setup)
    : ownSettingsDir(FreshFolderUnless(setup.settingsDir)),
      settingsDir(ownSettingsDir ? ownSettingsDir->Path() : setup.settingsDir),
      settings(settingsDir, log, setup.capture ? &events : nullptr),
      services(log, settings,
               {.contentDir = setup.contentDir,
                .audio = setup.audio,
                .addressLauncher = "true",
                .mappingFile = setup.mappingFile}),
      engine(log, setup.capture ? &events : nullptr) {
  log.SetEcho(false);
  // Set before the services attach, so that what they log while attaching is kept too.
  log.SetCapture(setup.capture);
  events.SetCapture(setup.capture);
  services.Attach(engine);
  if (setup.translation) services.StartTranslation(engine);
}

TestWorld::~TestWorld() = default;

void TestWorld::Load(const std::string& scene) { engine.LoadSceneNow(scene); }

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

// Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none: 0.5 s
// gives 30.5, cut to 30 frames, while 0.005 s gives 0.8 and runs none.
void TestWorld::Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

host::SceneObject* TestWorld::Find(const std::string& name) const {
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name && !object->IsDestroyed()) return object;
  return nullptr;
}

host::SceneObject& TestWorld::Object(const std::string& name) const {
  if (host::SceneObject* found = Find(name)) return *found;
  throw std::out_of_range("no object named " + name);
}

std::string TestWorld::LabelOf(const std::string& name) const {
  const auto& children = Object(name).GetTransform().Children();
  if (children.empty()) throw std::out_of_range(name + " has no label");
  const host::Text* text = children.front()->GetOwner().GetComponent<host::Text>();
  if (!text) throw std::out_of_range(name + "'s first child has no text");
  return text->GetText();
}

std::vector<host::SceneObject*> TestWorld::ObjectsNamed(const std::string& name) const {
  std::vector<host::SceneObject*> found;
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name && !object->IsDestroyed()) found.push_back(object);
  return found;
}

std::vector<nlohmann::ordered_json> TestWorld::Events(const std::string& type) const {
  std::vector<nlohmann::ordered_json> found;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == type) found.push_back(event);
  return found;
}

std::vector<nlohmann::ordered_json> TestWorld::Take(const std::string& type) {
  std::vector<nlohmann::ordered_json> taken;
  // A reference to this type's own position in the full capture, 0 on first use. The loop moves it
  // past events of other types as well, without affecting their positions: after three captured
  // events of which two match, Take returns two and the next call starts at index 3.
  size_t& from = taken_[type];
  const auto& captured = events.Captured();
  for (; from < captured.size(); ++from)
    if (captured[from].value("type", "") == type) taken.push_back(captured[from]);
  return taken;
}

int TestWorld::LogCount(const std::string& text) const {
  int count = 0;
  for (const host::LogLine& line : log.Captured())
    if (line.text == text) ++count;
  return count;
}

std::vector<std::string> TestWorld::Problems() const {
  std::vector<std::string> problems;
  for (const host::LogLine& line : log.Captured()) {
    if (line.level == host::LogLevel::Plain) continue;
    // Only error lines are excused this way; a warning with the same text is still reported.
    if (line.level == host::LogLevel::Error && IsProgressNote(line.text)) continue;
    problems.push_back(std::string(host::LogLevelName(line.level)) + ": " + line.text);
  }
  return problems;
}

}  // namespace testing_support
