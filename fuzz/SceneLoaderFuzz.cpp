// Scene text → objects. Any input must either load or be refused with a SceneLoadError or a
// JsonReadError; nothing else may escape, crash, leak or trip a sanitizer. A scene that loads is
// then run for real: loaded into an engine from a file, three frames stepped (its FuzzProbe
// components raise their callback lists and delayed calls), its first root copied, and torn down.
// Prefab names resolve to fuzz/data/prefabs.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <typeinfo>

#include "FuzzComponents.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/TemplateStore.h"
#include "host/physics/LayerTable.h"
#include "host/platform/Logger.h"
#include "host/registry/JsonReadError.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::exception& error) {
  std::fprintf(stderr, "scene fuzz: %s threw %s: %s\n", what, typeid(error).name(), error.what());
  std::abort();
}

// A private folder for the scene file the engine loads, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pigfarm-fuzz-scene-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("scene fuzz: mkdtemp");
      std::abort();
    }
    folder_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path Write(const std::string& text) const {
    std::filesystem::path file = folder_ / "Fuzz.json";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "scene fuzz: cannot write %s\n", file.c_str());
      std::abort();
    }
    return file;
  }

 private:
  std::filesystem::path folder_;
};

// With PIGFARM_FUZZ_VERBOSE set, tells why each refused input was refused (for writing seeds).
void Refused(const std::exception& error) {
  static const bool verbose = std::getenv("PIGFARM_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", error.what());
}

// Loading the text on its own: true when it loads.
bool LoadsFromText(const std::string& text, const std::shared_ptr<const host::SceneCatalog>& catalog) {
  host::AssetStore assets;
  const host::LayerTable layers;
  host::TemplateStore templates(*catalog, assets, layers);
  try {
    host::LoadedScene scene =
        host::SceneLoader(*catalog, assets, layers, &templates).LoadText(text, "Fuzz.json", "Fuzz");
    return true;
  } catch (const host::SceneLoadError& error) {
    Refused(error);
  } catch (const host::JsonReadError& error) {
    Refused(error);
  } catch (const std::exception& error) {
    Fail("SceneLoader::LoadText", error);
  }
  return false;
}

void RunInEngine(const std::filesystem::path& file, const std::shared_ptr<const host::SceneCatalog>& catalog) {
  host::Logger log;
  log.SetEcho(false);
  host::Engine engine(log);
  engine.SetSceneCatalog(catalog);
  try {
    engine.LoadSceneNow(file.string());
  } catch (const std::exception& error) {
    // The same text loaded on its own, so it must load into the engine too.
    Fail("Engine::LoadSceneNow of a scene that LoadText accepted", error);
  }
  try {
    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60);
    const std::vector<host::SceneObject*> objects = engine.Objects();
    if (!objects.empty()) engine.Instantiate(objects.front()->GetTransform().Root().GetOwner());
    engine.Step(1.0f / 60);
  } catch (const std::exception& error) {
    Fail("a frame", error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto catalog = std::make_shared<const host::SceneCatalog>(PIGFARM_FUZZ_DATA_DIR);
  static const ScratchFolder scratch;

  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!LoadsFromText(text, catalog)) return 0;
  RunInEngine(scratch.Write(text), catalog);
  return 0;
}
