// Any bytes as settings.json. Opening a store on them must never crash. A file the store refuses
// is set aside unchanged and the store starts empty; a file it accepts holds exactly the values
// the store reads back, and after a save a second store reads the same values again and saves
// the same bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "settings fuzz: %s\n", what.c_str());
  std::abort();
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A private folder for the settings file, emptied before each input and removed at exit. On
// tmpfs when there is one, so the saves' fsync calls cost little.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
      base = "/dev/shm";
    std::string pattern = (base / "pigfarm-fuzz-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a folder from " + pattern + ": " + std::strerror(errno));
    folder_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& Path() const { return folder_; }
  void Empty() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
      std::filesystem::remove_all(entry.path(), error);
    if (error) Fail("cannot empty " + folder_.string() + ": " + error.message());
  }

 private:
  std::filesystem::path folder_;
};

using Stored = std::optional<host::SettingsStore::Value>;

// The value under `key` with its own type (GetFloat also reads ints, so ints are asked first).
Stored Read(const host::SettingsStore& store, const std::string& key) {
  if (auto value = store.GetInt(key)) return *value;
  if (auto value = store.GetString(key)) return *value;
  if (auto value = store.GetFloat(key)) return *value;
  return std::nullopt;
}

bool SameValue(const Stored& a, const Stored& b) {
  if (!a || !b) return !a && !b;
  if (a->index() != b->index()) return false;
  if (const float* x = std::get_if<float>(&*a)) {
    const float y = std::get<float>(*b);
    return std::memcmp(x, &y, sizeof y) == 0;  // keeps -0 apart from 0
  }
  return *a == *b;
}

// Marks the store changed without changing any value, so that Save writes.
void Touch(host::SettingsStore& store) {
  const std::string marker = "\x01settings fuzz marker";
  if (const Stored value = Read(store, marker)) {
    store.Delete(marker);
    if (const int* i = std::get_if<int>(&*value))
      store.SetInt(marker, *i);
    else if (const float* f = std::get_if<float>(&*value))
      store.SetFloat(marker, *f);
    else
      store.SetString(marker, std::get<std::string>(*value));
  } else {
    store.SetInt(marker, 0);
    store.Delete(marker);
  }
  if (!store.Dirty()) Fail("the store is not dirty after a delete");
}

std::string Quote(const std::string& key) { return nlohmann::json(key).dump(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch;
  scratch.Empty();
  const std::filesystem::path file = scratch.Path() / host::SettingsStore::kFileName;
  const std::string original(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary);
    out << original;
    if (!out.flush()) Fail("cannot write " + file.string());
  }

  host::Logger log;
  log.SetEcho(false);
  host::SettingsStore first(scratch.Path(), log);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    // Refused: moved aside byte for byte.
    const std::filesystem::path aside = scratch.Path() / "settings.json.corrupt-1";
    if (ReadAll(aside) != original) Fail("the set-aside file differs from the refused one");
    return 0;
  }

  // Accepted, so it is a settings document: every key it holds reads back.
  const nlohmann::json document = nlohmann::json::parse(original, nullptr, false);
  if (document.is_discarded() || !document.contains("values") || !document["values"].is_object())
    Fail("accepted a file that is not a settings document");
  std::vector<std::pair<std::string, Stored>> expected;
  for (const auto& item : document["values"].items()) {
    Stored value = Read(first, item.key());
    if (!value) Fail("key " + Quote(item.key()) + " of the file does not read back");
    expected.emplace_back(item.key(), std::move(value));
  }

  Touch(first);
  if (!first.Save()) Fail("Save failed in a writable folder");
  const std::string saved = ReadAll(file);

  host::SettingsStore second(scratch.Path(), log);
  if (!std::filesystem::exists(file, error)) Fail("the store refused the file it saved itself:\n" + saved);
  for (const auto& [key, value] : expected)
    if (!SameValue(Read(second, key), value)) Fail("key " + Quote(key) + " changed across a save and reload");
  Touch(second);
  if (!second.Save()) Fail("second Save failed");
  if (ReadAll(file) != saved) Fail("saving the reloaded values wrote different bytes");
  return 0;
}
