#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

class EventStream;
class Logger;

// Persistent typed key-value settings (int, float, string), kept in memory and saved as one JSON file,
// DIR/settings.json:
//   {"version": 1, "values": {"MasterVolume": {"type": "float", "value": 60.0}, ...}}
// Reads of a key stored under another type: an int read as float converts; every other mismatch reads as
// absent. Saving is atomic (temporary file in the same folder, created afresh and never through a
// symbolic link, fsync, rename, fsync of the folder); a file that cannot be used (not JSON, not a regular
// file, too large, a wrong layout) is moved aside to settings.json.corrupt-N and the store starts empty.
// Used from the main thread.
class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  static constexpr const char* kFileName = "settings.json";
  // Where a save writes before renaming over kFileName; one left by a save that was cut short is
  // removed when the store opens.
  static constexpr const char* kTemporaryName = "settings.json.tmp";

  // $XDG_CONFIG_HOME/pigfarm when that variable holds an absolute path, else ~/.config/pigfarm.
  static std::filesystem::path DefaultDirectory();

  // Opens the store kept in `directory` (created if missing) and loads its file. Problems are logged to
  // `log`; every Set and Delete emits a "setting" event {"key", "value"} to `events` when given.
  // `log` and `events` must outlive the store.
  explicit SettingsStore(std::filesystem::path directory, Logger& log, EventStream* events = nullptr);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& Directory() const { return directory_; }
  // DIR/settings.json.
  std::filesystem::path FilePath() const;
  // DIR/settings.json.tmp.
  std::filesystem::path TemporaryPath() const;

  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  // True when the key holds a value of any type.
  bool Has(std::string_view key) const;
  // The stored value as it is, whatever its type; null when absent. Valid until the key changes.
  const Value* Find(std::string_view key) const;

  // Store a value, replacing any earlier one whatever its type. A float that is not finite is refused
  // with a warning (JSON cannot hold it).
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Removes a key; the event carries "value": null. Returns whether the key existed.
  bool Delete(std::string_view key);
  void DeleteAll();

  // Writes the values to disk when there are unsaved changes (otherwise does nothing and returns true).
  // On failure logs an error naming the path, leaves the previous file as it was, keeps the changes
  // unsaved and returns false.
  bool Save();
  // Every value, by key (what a replay keeps as the settings in force).
  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

  // True when there are changes not yet saved.
  bool Dirty() const { return dirty_; }

 private:
  void Load();
  void RemoveStaleTemporary();
  void SetAside(const std::filesystem::path& file, const std::string& reason);
  void Store(std::string_view key, Value value);
  void EmitSetting(std::string_view key, const Value* value);

  std::filesystem::path directory_;
  Logger& log_;
  EventStream* events_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace host
