/*
 * Runs a content folder through the engine and gathers what goes wrong as a list of file, place
 * and text. Run checks the folder's layout first and stops if that fails, since the later steps
 * build worlds and catalogs from the same folder. Each scene then gets its own CheckWorld, is
 * loaded and stepped, and has its log and the reflected fields of its components inspected.
 * Prefabs are only loaded, while the text checks read the JSON and language files directly.
 * Findings end up in problems_; CheckComponent is static and fills a list of its caller's instead.
 */
#include "app/ContentChecker.h"

#include <stdlib.h>

#include <array>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/GameServices.h"
#include "host/CallbackList.h"
#include "host/Component.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/SceneObject.h"
#include "host/TemplateStore.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/platform/EventStream.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Error-level lines the game writes as progress notes; they report nothing wrong.
constexpr std::array<std::string_view, 4> kProgressNotes = {"初始化操作界面", "操作页面：", "G键点击", "player不为空"};

// Reference fields a scene may leave empty, and why.
const std::set<std::string> kMayBeEmpty = {
    "Canvas.worldCamera",               // screen-space canvases have no camera
    "MeshRenderer.mesh",                // built-in primitives
    "AudioSource.clip",                 // sources whose clips are given by code (one-shots, loops)
    "AudioSource.output",               // straight to the master mixer
    "Selectable.targetGraphic",         // tints the graphic on the control's own object
    "CustomInputManager.UIMgr",         // the menu has no touch panel
    "Interaction.currentInteractable",  // nothing under the crosshair
    "ItemManager.currentItem",          // empty hands
};

// How long each scene runs after loading.
constexpr int kFramesRun = 60;

// Climbs the parents and puts each name in front, so a Button in a Panel under a Canvas gives
// "Canvas/Panel/Button".
std::string PathOf(const host::SceneObject& object) {
  std::string path = object.name;
  for (host::Transform* parent = object.GetTransform().Parent(); parent; parent = parent->Parent())
    path = parent->GetOwner().name + "/" + path;
  return path;
}

// Texts that read the same in every language, and numbers.
bool StaysAsItIs(const std::string& text) {
  // Labels must match in full after trimming. Numbers are digits only: "42" is left alone, but
  // "3:00" counts as text because of the colon.
  static const std::set<std::string> kLabels = {"E", "R", "X", "II", "itch.io"};
  const std::string core = TranslatorUtils::TrimSpace(text);
  return core.find_first_not_of(" \t\r\n") == std::string::npos || kLabels.count(core) ||
         core.find_first_not_of("0123456789") == std::string::npos;
}

// Drops the loader's message, so callers learn only that there was no usable JSON and must decide
// themselves whether that is worth reporting.
std::optional<json> ReadJson(const fs::path& file) {
  std::string problem;
  return host::JsonDocument::Load(file, problem);
}

// Looks at the folder itself, not at subfolders. build.json is left out because it holds the scene
// order, not a scene. Sorting makes the problems come out in the same order on every file system,
// and a missing folder gives an empty list instead of an exception.
std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json" && it->path().filename() != "build.json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// A throw-away settings folder, removed with the checker's world.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string and holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "pigfarm-check-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      path_ = pattern;
    else
      throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
  }
  // Uses the error_code overload because a destructor must not throw; a folder that cannot be
  // removed is simply left behind.
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The game's services over the checked content, wired the way a headless run wires them, with a
// captured log and no sound device. Addresses are never opened.
struct CheckWorld {
  explicit CheckWorld(const ContentLocation& content)
      : settings(scratch.Path(), log),
        services(log, settings,
                 {.contentDir = content.dir, .addressLauncher = "true", .generatedContentDir = content.generatedDir}) {
    log.SetEcho(false);
    // Switched on before Attach and StartTranslation, so whatever they log while starting is
    // captured too and CheckScene reports it with the scene's own lines.
    log.SetCapture(true);
    services.Attach(engine);
    services.StartTranslation(engine);
  }

  // The order of these members matters. They are built from top to bottom, and settings needs the
  // scratch path and the log, as services needs log and settings. Destruction runs the other way:
  // the engine goes first, while the services and the log it was given still exist, and the folder
  // is removed last, after the settings that use it.
  ScratchFolder scratch;
  host::Logger log;
  host::EventStream events;
  host::SettingsStore settings;
  GameServices services;
  host::Engine engine{log, &events};
};

}  // namespace

std::string ContentProblem::ToString() const {
  return place.empty() ? file + ": " + text : file + ": " + place + ": " + text;
}

bool ContentChecker::IsProgressNote(const std::string& text) {
  // Compares the start of the line only, since rfind with position 0 can match nowhere else. A
  // note followed by a page name or number therefore still counts.
  for (std::string_view note : kProgressNotes)
    if (text.rfind(note, 0) == 0) return true;
  return false;
}

void ContentChecker::CheckComponent(const host::Component& component, const std::string& objectPath,
                                    std::vector<std::string>& problems) {
  const host::TypeInfo* type = host::Registry::Global().RuntimeType(component);
  // A component whose type the registry does not know has no member list to walk and yields no
  // problems.
  if (!type) return;
  // The member calls below are given a plain void*, hence the cast; this function only reads
  // through it.
  void* instance = const_cast<host::Component*>(&component);
  for (const host::TypeInfo* level = type; level; level = level->Base()) {
    for (const host::MemberInfo* member : level->Members()) {
      if (member->IsStatic() || member->Kind() != host::MemberKind::Field || !member->CanRead()) continue;
      // Uses the name of the level being walked, not of the component's own type. A field found on
      // Selectable is thus "Selectable.targetGraphic" for every type derived from it, and one
      // entry in kMayBeEmpty covers them all.
      const std::string name = level->Name() + "." + member->Name();
      const host::TypeInfo& declared = member->DeclaredType();
      if (&declared == &host::TypeOf<host::CallbackList>()) {
        const auto* list = static_cast<const host::CallbackList*>(member->Address(instance));
        for (const host::CallbackList::Call& call : list->Calls()) {
          // Tested before Resolve, which is handed the dereferenced target.
          if (!call.target) {
            problems.push_back(objectPath + " " + name + ": the target of '" + call.method + "' is gone");
            continue;
          }
          // Resolve is called just to see whether it throws. Its message becomes the problem text,
          // and the loop goes on, so one broken call does not hide the next.
          try {
            host::CallbackList::Resolve(*call.target, call.method, call.argument, !call.argument);
          } catch (const std::exception& error) {
            problems.push_back(objectPath + " " + name + ": " + error.what());
          }
        }
        continue;
      }
      if (member->IsReference()) {
        // The exemptions apply to single references only; in the sequences below, every null
        // element is reported with its index.
        if (member->Get(instance).IsNull() && !kMayBeEmpty.count(name))
          problems.push_back(objectPath + " " + name + " is empty");
      } else if (declared.IsSequence() && declared.ElementIsReference()) {
        const host::Value items = member->Get(instance);
        for (size_t i = 0; i < items.Length(); ++i)
          if (items.GetElement(i).IsNull())
            problems.push_back(objectPath + " " + name + "[" + std::to_string(i) + "] is empty");
      }
    }
  }
}

ContentChecker::ContentChecker(ContentLocation content) : content_(std::move(content)) {}

void ContentChecker::Add(std::string file, std::string place, std::string text) {
  problems_.push_back({std::move(file), std::move(place), std::move(text)});
}

std::vector<ContentProblem> ContentChecker::Run() {
  // Lets the same checker run again without carrying over earlier findings.
  problems_.clear();
  CheckStructure();
  if (!problems_.empty()) return problems_;
  // Takes the files in the folder, not the build order, so a scene that build.json does not list
  // is checked as well.
  for (const fs::path& file : JsonFilesIn(content_.dir / "scenes"))
    CheckScene(file.stem().string(), "scenes/" + file.filename().string());
  CheckPrefabs();
  CheckMarkedTexts();
  CheckLanguageFiles();
  return problems_;
}

void ContentChecker::CheckStructure() {
  for (const std::string& missing : ContentLocator::MissingParts(content_.dir)) Add(content_.dir.string(), "", missing);
  // Without the required parts the catalog below could only fail again for the same reason.
  if (!problems_.empty()) return;
  try {
    host::SceneCatalog catalog(content_.dir);
    if (catalog.BuildOrder().empty()) Add("scenes/build.json", "scenes", "lists no scene");
    for (size_t i = 0; i < catalog.BuildOrder().size(); ++i) {
      const std::string& name = catalog.BuildOrder()[i];
      // With an error_code, a path that cannot be examined counts as no file instead of throwing.
      // The plain-name test comes first, so other names are never joined to the folder path.
      std::error_code error;
      if (!host::SceneCatalog::IsPlainName(name) ||
          !fs::is_regular_file(content_.dir / "scenes" / (name + ".json"), error))
        Add("scenes/build.json", "scenes[" + std::to_string(i) + "]", "no scene file scenes/" + name + ".json");
    }
  } catch (const std::exception& error) {
    Add("scenes/build.json", "", error.what());
  }
}

void ContentChecker::CheckScene(const std::string& name, const std::string& file) {
  // A new world for each scene keeps objects, settings and log lines of one scene from showing up
  // in the results of the next.
  CheckWorld world(content_);
  try {
    world.engine.LoadSceneNow(name);
  } catch (const std::exception& error) {
    Add(file, "loading", error.what());
    return;
  }
  // Sixty steps of 1/60 s make one second of game time, however long they really take.
  for (int i = 0; i < kFramesRun; ++i) world.engine.Step(1.0f / 60.0f);
  for (const host::LogLine& line : world.log.Captured()) {
    if (line.level == host::LogLevel::Plain) continue;
    // The exemption holds for error level only: a warning that starts with the same words is still
    // reported.
    if (line.level == host::LogLevel::Error && IsProgressNote(line.text)) continue;
    Add(file, "running", std::string(host::LogLevelName(line.level)) + ": " + line.text);
  }
  // References are inspected after the run, so a field that a script fills while starting or
  // updating counts as filled, and one that lost its object during that second counts as empty.
  std::vector<std::string> faults;
  for (host::SceneObject* object : world.engine.Objects())
    for (const auto& component : object->Components())
      if (!component->IsDestroyed()) CheckComponent(*component, PathOf(*object), faults);
  for (const std::string& fault : faults) {
    const size_t space = fault.find(' ');
    Add(file, fault.substr(0, space), fault.substr(space + 1));
  }
}

void ContentChecker::CheckPrefabs() {
  // Fresh templates over the assets and layer names of the game's wiring.
  CheckWorld world(content_);
  // Stands outside the try block because CheckStructure has already built the same catalog; had
  // that thrown, Run would have stopped before coming here.
  host::SceneCatalog catalog(content_.dir);
  host::TemplateStore templates(catalog, world.engine.Assets(), world.engine.Layers());
  for (const fs::path& file : JsonFilesIn(content_.dir / "prefabs")) {
    const std::string name = "prefabs/" + file.filename().string();
    try {
      // The returned template is not needed; loading it without an exception is the whole test.
      templates.Get(file.stem().string());
    } catch (const std::exception& error) {
      Add(name, "loading", error.what());
    }
  }
}

void ContentChecker::CheckMarkedTexts() {
  host::Logger log;
  log.SetEcho(false);
  std::map<std::string, std::set<std::string>> fieldsByType;
  // Maps a component type to the top-level fields that hold translatable text. Only the part of a
  // path before the first dot is kept, so "options.text" becomes "options"; a path without a dot
  // stays whole, because find then returns npos.
  const TranslatorManager translation(log);  // for its checked table
  for (const auto& [rowType, path] : translation.Config().Type2TokenPath())
    fieldsByType[rowType->Name()].insert(path.substr(0, path.find('.')));

  host::ResourceFolder resources(content_.dir / "Resources", log);
  std::map<std::string, std::string> chinese;
  // try_emplace keeps the first value when a key occurs twice.
  for (const TranslatorEntry& entry : TranslatorEntry::Link(resources, LanguageFileType::Chinese, log))
    chinese.try_emplace(entry.key, entry.value);

  // The texts of one object's components that a translation row reaches.
  auto checkOwnTexts = [&](const json& object, const std::string& file, const std::string& place) {
    for (const json& component : object.value("components", json::array())) {
      if (!component.is_object()) continue;
      const std::string type = component.value("type", "");
      auto fields = fieldsByType.find(type);
      // The contains test must come before the lookup: operator[] on a const json object requires
      // the key to exist.
      if (fields == fieldsByType.end() || !component.contains("fields") || !component["fields"].is_object()) continue;
      for (const auto& [field, value] : component["fields"].items()) {
        if (!fields->second.count(field)) continue;
        // A field holds one string or an array of them. From ["Start", "12"] both are collected,
        // but only "Start" goes on to the lookup, as "12" is a number. Array items that are not
        // strings are passed over.
        std::vector<std::string> texts;
        if (value.is_string()) texts.push_back(value.get<std::string>());
        if (value.is_array())
          for (const json& item : value)
            if (item.is_string()) texts.push_back(item.get<std::string>());
        for (const std::string& text : texts) {
          if (StaysAsItIs(text)) continue;
          const std::string core = TranslatorUtils::TrimSpace(text);
          auto found = chinese.find(core);
          // A key whose entry has no translation is reported just like a key that is absent.
          if (found == chinese.end() || !TranslatorEntry(core, found->second).HasTranslation())
            Add(file, place + " " + type + "." + field,
                "\"" + core + "\" has no line in Resources/Translation_Chinese.txt");
        }
      }
    }
  };
  auto hasMark = [](const json& object) {
    for (const json& component : object.value("components", json::array()))
      if (component.is_object() && component.value("type", "") == "TranslateMark") return true;
    return false;
  };
  // A std::function, since the lambda calls itself by name for the children. The place grows on
  // the way down, as in "Canvas/Menu/Title", and an unmarked object is skipped without skipping
  // its children.
  std::function<void(const json&, const std::string&, const std::string&)> walk =
      [&](const json& object, const std::string& file, const std::string& parent) {
        // value() throws on anything but an object, so this guard has to come first.
        if (!object.is_object()) return;
        const std::string id = object.value("id", object.value("name", "?"));
        const std::string place = parent.empty() ? id : parent + "/" + id;
        if (hasMark(object)) checkOwnTexts(object, file, place);
        for (const json& child : object.value("children", json::array())) walk(child, file, place);
      };
  for (const char* folder : {"scenes", "prefabs"})
    for (const fs::path& path : JsonFilesIn(content_.dir / folder)) {
      const std::optional<json> parsed = ReadJson(path);
      if (!parsed || !parsed->is_object()) continue;  // the loader has said why
      const std::string file = std::string(folder) + "/" + path.filename().string();
      // The content decides, not the folder: a file with an "objects" array has several roots, any
      // other file is itself the root.
      if (parsed->contains("objects") && (*parsed)["objects"].is_array())
        for (const json& object : (*parsed)["objects"]) walk(object, file, "");
      else
        walk(*parsed, file, "");
    }
  // The asset list's templates are translated whether marked or not (their root's components).
  if (std::optional<json> assets = ReadJson(content_.dir / "Resources" / "Translation_Assets.json");
      assets && assets->is_object() && (*assets)["items"].is_array()) {
    // The list is not const, so looking up a missing "items" in the condition above inserts null;
    // that is no array, and the block is skipped.
    const json& items = (*assets)["items"];
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_object() || !items[i].contains("prefab") || !items[i]["prefab"].is_string()) continue;
      const std::string prefab = items[i]["prefab"].get<std::string>();
      const std::optional<json> parsed = host::SceneCatalog::IsPlainName(prefab)
                                             ? ReadJson(content_.dir / "prefabs" / (prefab + ".json"))
                                             : std::nullopt;
      if (!parsed)
        Add("Resources/Translation_Assets.json", "items[" + std::to_string(i) + "].prefab",
            "no readable prefab prefabs/" + prefab + ".json");
      else
        checkOwnTexts(*parsed, "prefabs/" + prefab + ".json", parsed->value("id", parsed->value("name", prefab)));
    }
  }
}

void ContentChecker::CheckLanguageFiles() {
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  host::ResourceFolder resources(content_.dir / "Resources", log);
  // Gives nullopt for a file that cannot be loaded, which keeps it apart from one that loads but
  // has no lines.
  auto lines = [&](const std::string& name) -> std::optional<size_t> {
    std::optional<std::string> text = resources.LoadText(name);
    if (!text) return std::nullopt;
    return TranslatorFile::FromString(*text).Lines().size();
  };
  // The key file sets the expected count, so without it there is nothing to compare the languages
  // with.
  const std::optional<size_t> keys = lines("Translation_Key");
  if (!keys) {
    Add("Resources/Translation_Key.txt", "", "is missing or unreadable");
    return;
  }
  for (const char* language : {"Translation_Chinese", "Translation_English"}) {
    const std::string file = std::string("Resources/") + language + ".txt";
    const std::optional<size_t> count = lines(language);
    if (!count)
      Add(file, "", "is missing or unreadable");
    else if (*count != *keys)
      Add(file, "line " + std::to_string(std::min(*count, *keys) + 1),
          std::to_string(*count) + " lines where Resources/Translation_Key.txt has " + std::to_string(*keys));
  }
}

}  // namespace app
