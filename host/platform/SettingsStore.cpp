/*
 * Keeps typed settings in a map in memory and moves them to and from one JSON file. The
 * constructor creates the folder and loads the file; an unusable file is set aside as a whole and
 * the store starts empty. Setters go through Store, which updates the map, marks it dirty when
 * something changed and emits an event. Nothing reaches the disk until Save is called, and Save
 * writes only when the store is dirty. ParseDocument and Save must agree on the layout, the type
 * names and the version.
 */
#include "host/platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "host/platform/AtomicFile.h"
#include "host/platform/EventStream.h"
#include "host/platform/FileDescriptor.h"
#include "host/platform/FileReader.h"
#include "host/platform/FloatChars.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/Logger.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

// Save writes this number and ParseDocument accepts no other, so raising it makes existing files
// count as unusable unless ParseDocument learns to read them.
constexpr int kFileVersion = 1;

// The double closest to the shortest decimal form of `value`, so 0.1f is written as 0.1, not
// 0.100000001490116; falls back to the exact value when that would not read back as the same float.
double TidyFloat(float value) {
  char buffer[32];
  const auto result = host::ToChars(buffer, buffer + sizeof buffer, value);
  // ToChars marks the end by a pointer, while strtod needs a terminated string, hence the copy.
  const double tidy = std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
  // strtod follows the C locale: where the decimal sign is a comma, "0.1" would be read as 0, fail
  // this comparison and leave the exact value in use.
  return static_cast<float>(tidy) == value ? tidy : static_cast<double>(value);
}

// Both the file and the "setting" events use this, so a value looks the same in either.
nlohmann::ordered_json ValueToJson(const SettingsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) return TidyFloat(*f);
  return std::get<std::string>(value);
}

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText(int error) { return std::strerror(error); }

// Reads the values of a settings document, throwing std::runtime_error naming the offending place.
std::map<std::string, SettingsStore::Value, std::less<>> ParseDocument(const nlohmann::json& document) {
  // Everything is collected in a local map and returned only when the whole document has passed.
  // One bad entry therefore rejects the file, and the caller never receives half of it.
  if (!document.is_object()) throw std::runtime_error("the document is not a JSON object");
  const auto version = document.find("version");
  // A version written as 1.0 is refused too, since the JSON library holds it as a float and not as
  // an integer.
  if (version == document.end() || !version->is_number_integer() || version->get<long long>() != kFileVersion) {
    throw std::runtime_error("\"version\" must be " + std::to_string(kFileVersion));
  }
  const auto values = document.find("values");
  if (values == document.end() || !values->is_object()) throw std::runtime_error("\"values\" must be an object");

  std::map<std::string, SettingsStore::Value, std::less<>> result;
  for (const auto& [key, entry] : values->items()) {
    // The key comes from the file and may be long or hold control characters, so it is shortened
    // and escaped before it goes into a message.
    const std::string where = "values.\"" + Excerpt(key) + "\"";
    if (!entry.is_object()) throw std::runtime_error(where + " must be an object");
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) throw std::runtime_error(where + ".type must be a string");
    if (value == entry.end()) throw std::runtime_error(where + ".value is missing");
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "int") {
      if (!value->is_number_integer()) throw std::runtime_error(where + ".value must be an integer");
      // The library holds large positive integers as unsigned. Read as signed,
      // 18446744073709551615 would become -1 and seem to fit, so each kind is compared in its own
      // type. 2147483647 passes and 2147483648 does not.
      const bool inRange =
          value->is_number_unsigned()
              ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
              : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    value->get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (!inRange) throw std::runtime_error(where + ".value is out of the 32-bit integer range");
      result.emplace(key, static_cast<int>(value->get<long long>()));
    } else if (typeName == "float") {
      // Integers are accepted here as well, so a hand-edited 60 is as good as 60.0.
      if (!value->is_number()) throw std::runtime_error(where + ".value must be a number");
      const double number = value->get<double>();
      // The limit is tested before the cast because converting a double beyond the float range is
      // undefined; 1e39 is refused. Writing the test as a negated <= refuses NaN as well.
      if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        throw std::runtime_error(where + ".value is out of the float range");
      }
      result.emplace(key, static_cast<float>(number));
    } else if (typeName == "string") {
      if (!value->is_string()) throw std::runtime_error(where + ".value must be a string");
      result.emplace(key, value->get<std::string>());
    } else {
      throw std::runtime_error(where + ".type \"" + Excerpt(typeName) + "\" is not int, float or string");
    }
  }
  return result;
}

}  // namespace

std::filesystem::path SettingsStore::DefaultDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative path in the variable is ignored, and the search goes on with HOME.
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "pigfarm";
  const char* home = std::getenv("HOME");
  std::string homeDir = home ? home : "";
  if (homeDir.empty()) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, leaving `found` null. pw_dir points
    // into `buffer`, so it is copied before the buffer goes out of scope.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
      homeDir = found->pw_dir;
    }
  }
  // As a last resort the settings go below the working directory.
  if (homeDir.empty()) homeDir = ".";
  return std::filesystem::path(homeDir) / ".config" / "pigfarm";
}

SettingsStore::SettingsStore(std::filesystem::path directory, Logger& log, EventStream* events)
    : directory_(std::move(directory)), log_(log), events_(events) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  // Without a folder the store still works in memory, starting empty.
  if (error) {
    log_.Error("cannot create settings folder " + Quote(directory_) + ": " + error.message());
    return;
  }
  Load();
}

std::filesystem::path SettingsStore::FilePath() const { return directory_ / kFileName; }

void SettingsStore::Load() {
  RemoveStaleTemporary();
  const std::filesystem::path file = FilePath();
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link counts as a file that is there and
  // is judged by the reader below. A missing file is the normal first start: no message and no
  // values.
  const auto status = std::filesystem::symlink_status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return;

  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) {
    SetAside(file, "it " + problem);
    return;
  }
  const std::optional<nlohmann::json> document = JsonDocument::Parse(text, problem);
  if (!document) {
    SetAside(file, problem);
    return;
  }
  try {
    // If parsing throws, the assignment does not happen, and the handler sets the file aside.
    values_ = ParseDocument(*document);
  } catch (const std::runtime_error& layoutError) {
    SetAside(file, layoutError.what());
  }
}

void SettingsStore::RemoveStaleTemporary() {
  const std::filesystem::path temp = TemporaryPath();
  std::error_code error;
  if (std::filesystem::symlink_status(temp, error).type() == std::filesystem::file_type::not_found) return;
  // unlink removes the name itself, so a symbolic link is deleted and its target left alone.
  if (::unlink(temp.c_str()) == 0)
    log_.Info("removed " + Quote(temp) + ", left by a settings save that was cut short");
  else
    log_.Warning("cannot remove " + Quote(temp) + ", left by a settings save that was cut short: " + ErrnoText(errno));
}

std::filesystem::path SettingsStore::TemporaryPath() const { return directory_ / kTemporaryName; }

void SettingsStore::SetAside(const std::filesystem::path& file, const std::string& reason) {
  // `dirty_` is left alone, so no new file is written until a setting changes.
  values_.clear();
  std::string problem;
  if (const auto aside = AtomicFile::SetAside(file, ".corrupt", problem))
    log_.Warning("settings file " + Quote(file) + " is unusable: " + reason + "; moved it to " + Quote(*aside) +
                 " and using defaults");
  else
    log_.Error("settings file " + Quote(file) + " is unusable: " + reason + "; " + problem + "; using defaults");
}

// Map nodes do not move, so adding or deleting other keys leaves the returned pointer valid.
const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

// A stored float is not rounded to an integer: 60.0 reads as absent here.
std::optional<int> SettingsStore::GetInt(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  if (const int* value = std::get_if<int>(&found->second)) return *value;
  return std::nullopt;
}

std::optional<float> SettingsStore::GetFloat(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  if (const float* value = std::get_if<float>(&found->second)) return *value;
  // An integer above 2^24 may lose its last digits: 16777217 reads as 16777216.
  if (const int* value = std::get_if<int>(&found->second)) return static_cast<float>(*value);
  return std::nullopt;
}

std::optional<std::string> SettingsStore::GetString(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
  return std::nullopt;
}

bool SettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Store(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  // The refusal comes before Store, so the earlier value stays and no event is sent.
  if (!std::isfinite(value)) {
    log_.Warning("setting \"" + std::string(key) + "\": refused a float that is not finite");
    return;
  }
  Store(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void SettingsStore::Store(std::string_view key, Value value) {
  // Variants of different types compare unequal, so replacing the int 1 by the float 1.0 counts as
  // a change. Setting an equal value leaves `dirty_` as it was, but the event below is still sent.
  auto found = values_.find(key);
  if (found == values_.end()) {
    found = values_.emplace(std::string(key), std::move(value)).first;
    dirty_ = true;
  } else if (found->second != value) {
    found->second = std::move(value);
    dirty_ = true;
  }
  EmitSetting(key, &found->second);
}

bool SettingsStore::Delete(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return false;
  // The name is copied because the erase destroys the map's key, which the event still needs.
  const std::string name = found->first;
  values_.erase(found);
  dirty_ = true;
  EmitSetting(name, nullptr);
  return true;
}

// Deletes one key at a time so that each gets its own event. The key is copied because Delete
// would otherwise receive a view of the node it erases.
void SettingsStore::DeleteAll() {
  while (!values_.empty()) Delete(std::string(values_.begin()->first));
}

void SettingsStore::EmitSetting(std::string_view key, const Value* value) {
  if (!events_) return;
  nlohmann::ordered_json fields;
  fields["key"] = key;
  // A null pointer stands for a deleted key and becomes JSON null.
  fields["value"] = value ? ValueToJson(*value) : nlohmann::ordered_json(nullptr);
  events_->Emit("setting", fields);
}

bool SettingsStore::Save() {
  if (!dirty_) return true;

  nlohmann::ordered_json document;
  document["version"] = kFileVersion;
  document["values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::ordered_json entry;
    // These names must match those ParseDocument accepts, or the next start would set the file
    // aside.
    entry["type"] = std::holds_alternative<int>(value)     ? "int"
                    : std::holds_alternative<float>(value) ? "float"
                                                           : "string";
    entry["value"] = ValueToJson(value);
    document["values"][key] = std::move(entry);
  }
  // By default dump throws on a string that is not valid UTF-8. The replace handler writes U+FFFD
  // for the bad bytes instead, so such a string reads back changed.
  const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  if (const auto problem = AtomicFile::Write(directory_, kFileName, kTemporaryName, text)) {
    log_.Error("cannot save settings: " + *problem);
    return false;
  }
  // Cleared only after a successful write, so a failed save is tried again by the next call.
  dirty_ = false;
  return true;
}

}  // namespace host
