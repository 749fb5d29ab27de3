#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Logger;
class SettingsStore;
}  // namespace host

// The keys of the settings store that the game reads, each with its type, default and range, and the
// check that puts a bad stored value back to its default. Keys the game does not know are left alone.
class GameSettings {
 public:
  GameSettings() = delete;

  enum class Type { Int, Float, String };

  struct Key {
    const char* name;
    Type type;
    // Int and Float: the default and the closed range. String: the default and the allowed values
    // (empty: any text).
    double defaultNumber = 0.0;
    double min = 0.0;
    double max = 0.0;
    const char* defaultText = "";
    std::vector<std::string> allowed;
    // No default value is stored or shown (the game works one out: the quality, the font).
    bool defaultIsComputed = false;
  };

  static constexpr const char* Language = "Language";        // "zh" or "en"
  static constexpr const char* Fullscreen = "Fullscreen";    // 0 or 1
  static constexpr const char* WindowWidth = "WindowWidth";  // pixels
  static constexpr const char* WindowHeight = "WindowHeight";
  static constexpr const char* VSync = "VSync";                // 0 or 1
  static constexpr const char* MaxFps = "MaxFps";              // 0: no cap of our own
  static constexpr const char* Quality = "Quality";            // "low", "medium", "high"
  static constexpr const char* Brightness = "Brightness";      // gamma of the final picture
  static constexpr const char* FieldOfView = "FieldOfView";    // vertical, degrees
  static constexpr const char* MasterVolume = "MasterVolume";  // slider 0..100
  static constexpr const char* MusicVolume = "MusicVolume";    // 0..100 each
  static constexpr const char* AmbienceVolume = "AmbienceVolume";
  static constexpr const char* EffectsVolume = "EffectsVolume";
  static constexpr const char* MouseSensitivity = "MouseSensitivity";
  static constexpr const char* InvertY = "InvertY";              // 0 or 1
  static constexpr const char* Bindings = "Bindings";            // JSON list of binding overrides
  static constexpr const char* Captions = "Captions";            // 0 or 1
  static constexpr const char* LargeText = "LargeText";          // 0 or 1
  static constexpr const char* ReducedMotion = "ReducedMotion";  // 0 or 1
  static constexpr const char* Hrtf = "Hrtf";                    // 0 or 1
  static constexpr const char* HasKnowledge = "HasKnowledge";    // 0 or 1
  static constexpr const char* FontFile = "FontFile";            // path of a font for all UI text
  static constexpr const char* FontFace = "FontFace";            // face number in that file

  // Every key, in the order the README lists them.
  static const std::vector<Key>& Keys();
  static const Key* Find(std::string_view name);

  // Puts every known key whose stored value has the wrong type or lies outside its range back to its
  // default (removing it when the default is computed), with one warning naming the key, the value and
  // the default. Returns the keys it replaced.
  static std::vector<std::string> Validate(host::SettingsStore& settings, host::Logger& log);

  // The stored value of a known key, or its default when absent (values are valid after Validate).
  static int GetInt(const host::SettingsStore& settings, std::string_view key);
  static float GetFloat(const host::SettingsStore& settings, std::string_view key);
  static std::string GetString(const host::SettingsStore& settings, std::string_view key);
  static bool GetBool(const host::SettingsStore& settings, std::string_view key) { return GetInt(settings, key) != 0; }
};
