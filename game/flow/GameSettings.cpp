/*
 * Keeps one table of the known settings, with type, default and permitted values, and checks a
 * settings store against it. Validate leaves absent settings alone and replaces refused ones, so
 * that later readers find values within the table's limits. The getters do no range check of their
 * own; they return what the store holds and take the table's default when it holds nothing.
 */
#include "game/flow/GameSettings.h"

#include <cmath>
#include <variant>

#include "host/platform/Logger.h"
#include "host/platform/NumberFormat.h"
#include "host/platform/SettingsStore.h"

namespace {

using Type = GameSettings::Type;

// A flag is stored as an int that may be 0 or 1, not as a type of its own.
GameSettings::Key Flag(const char* name, int defaultValue) { return {name, Type::Int, double(defaultValue), 0, 1}; }

GameSettings::Key Int(const char* name, int defaultValue, int min, int max) {
  return {name, Type::Int, double(defaultValue), double(min), double(max)};
}

GameSettings::Key Float(const char* name, double defaultValue, double min, double max) {
  return {name, Type::Float, defaultValue, min, max};
}

// An empty allowed list accepts any string. With computed set, the default is not a fixed text but
// a choice made by the game, and Validate then deletes a refused value instead of overwriting it.
GameSettings::Key Text(const char* name, const char* defaultValue, std::vector<std::string> allowed,
                       bool computed = false) {
  GameSettings::Key key{name, Type::String};
  key.defaultText = defaultValue;
  key.allowed = std::move(allowed);
  key.defaultIsComputed = computed;
  return key;
}

std::string Describe(const host::SettingsStore::Value& value) {
  if (const int* number = std::get_if<int>(&value)) return std::to_string(*number) + " (int)";
  if (const float* number = std::get_if<float>(&value)) return host::FormatShortest(*number) + " (float)";
  // With int and float ruled out, the value has to be a string; std::get would throw on another
  // alternative.
  return "\"" + std::get<std::string>(value) + "\" (string)";
}

std::string DescribeDefault(const GameSettings::Key& key) {
  // Tested before the type, since a computed default has no fixed value to print.
  if (key.defaultIsComputed) return "the game's own choice";
  switch (key.type) {
    case Type::Int: return std::to_string(static_cast<int>(key.defaultNumber));
    case Type::Float: return host::FormatShortest(static_cast<float>(key.defaultNumber));
    case Type::String: return "\"" + std::string(key.defaultText) + "\"";
  }
  return {};
}

std::string DescribeRange(const GameSettings::Key& key) {
  switch (key.type) {
    case Type::Int:
      return "an int from " + std::to_string(static_cast<int>(key.min)) + " to " +
             std::to_string(static_cast<int>(key.max));
    case Type::Float:
      return "a number from " + host::FormatShortest(static_cast<float>(key.min)) + " to " +
             host::FormatShortest(static_cast<float>(key.max));
    case Type::String: {
      if (key.allowed.empty()) return "a string";
      std::string text = "one of";
      // The first entry gets a space before it and the later ones a comma, which gives: one of
      // "low", "medium", "high".
      for (size_t i = 0; i < key.allowed.size(); ++i) text += (i ? ", \"" : " \"") + key.allowed[i] + "\"";
      return text;
    }
  }
  return {};
}

bool Valid(const GameSettings::Key& key, const host::SettingsStore::Value& value) {
  switch (key.type) {
    case Type::Int: {
      const int* number = std::get_if<int>(&value);
      // Strict about the type: a float is refused for an int key even when it is a whole number,
      // whereas a float key accepts an int. Both limits are included.
      return number && *number >= key.min && *number <= key.max;
    }
    case Type::Float: {
      double number = 0.0;
      if (const float* f = std::get_if<float>(&value))
        number = *f;
      else if (const int* i = std::get_if<int>(&value))
        number = *i;  // a whole number written without a point is still a number
      else
        return false;
      // For FieldOfView, 60 and 100 pass and 59.5 does not.
      return std::isfinite(number) && number >= key.min && number <= key.max;
    }
    case Type::String: {
      const std::string* text = std::get_if<std::string>(&value);
      if (!text) return false;
      if (key.allowed.empty()) return true;
      // The comparison is exact, including case: "EN" is refused for the language although "en" is
      // allowed.
      for (const std::string& allowed : key.allowed)
        if (*text == allowed) return true;
      return false;
    }
  }
  return false;
}

}  // namespace

const std::vector<GameSettings::Key>& GameSettings::Keys() {
  // Built on the first call and constant afterwards, so the pointers that Find returns into it
  // stay valid while the program runs.
  static const std::vector<Key> keys = {
      Text(Language, "zh", {"zh", "en"}),
      Flag(Fullscreen, 0),
      Int(WindowWidth, 1280, 320, 16384),
      Int(WindowHeight, 720, 200, 16384),
      Flag(VSync, 1),
      Int(MaxFps, 0, 0, 1000),
      Text(Quality, "", {"low", "medium", "high"}, true),
      Float(Brightness, 1.0, 0.5, 2.0),
      Float(FieldOfView, 65.0, 60.0, 100.0),
      Float(MasterVolume, 60.0, 0.0, 100.0),
      Float(MusicVolume, 100.0, 0.0, 100.0),
      Float(AmbienceVolume, 100.0, 0.0, 100.0),
      Float(EffectsVolume, 100.0, 0.0, 100.0),
      Float(MouseSensitivity, 20.0, 0.0, 100.0),
      Flag(InvertY, 0),
      Text(Bindings, "[]", {}),
      Flag(Captions, 0),
      Flag(LargeText, 0),
      Flag(ReducedMotion, 0),
      Flag(Hrtf, 0),
      Flag(HasKnowledge, 0),
      Text(FontFile, "", {}, true),
      Int(FontFace, 0, 0, 255),
  };
  return keys;
}

// Returns null for a name that is not in the table; the getters below handle that case.
const GameSettings::Key* GameSettings::Find(std::string_view name) {
  for (const Key& key : Keys())
    if (name == key.name) return &key;
  return nullptr;
}

// Returns the names of the settings it replaced or deleted. It changes the store but does not call
// Save itself.
std::vector<std::string> GameSettings::Validate(host::SettingsStore& settings, host::Logger& log) {
  std::vector<std::string> replaced;
  for (const Key& key : Keys()) {
    const host::SettingsStore::Value* value = settings.Find(key.name);
    // An absent setting is not an error, since the getters supply the default.
    if (!value || Valid(key, *value)) continue;
    // Logged before the store is changed, while value still refers to the refused entry.
    log.Warning("setting " + std::string(key.name) + " is " + Describe(*value) + ", not " + DescribeRange(key) +
                "; using " + DescribeDefault(key));
    // Deleting makes the setting absent, which leaves the choice to the game: a Quality of "ultra"
    // is removed, whereas a MaxFps of 5000, above the limit of 1000, is overwritten with 0.
    if (key.defaultIsComputed)
      settings.Delete(key.name);
    else if (key.type == Type::Int)
      settings.SetInt(key.name, static_cast<int>(key.defaultNumber));
    else if (key.type == Type::Float)
      settings.SetFloat(key.name, static_cast<float>(key.defaultNumber));
    else
      settings.SetString(key.name, key.defaultText);
    replaced.emplace_back(key.name);
  }
  return replaced;
}

int GameSettings::GetInt(const host::SettingsStore& settings, std::string_view name) {
  const Key* key = Find(name);
  // The table's default applies when the store yields no int; a name unknown to both gives 0.
  return settings.GetInt(name).value_or(key ? static_cast<int>(key->defaultNumber) : 0);
}

float GameSettings::GetFloat(const host::SettingsStore& settings, std::string_view name) {
  const Key* key = Find(name);
  // With no stored MasterVolume this gives 60; an unknown name gives 0.
  return settings.GetFloat(name).value_or(key ? static_cast<float>(key->defaultNumber) : 0.0f);
}

std::string GameSettings::GetString(const host::SettingsStore& settings, std::string_view name) {
  const Key* key = Find(name);
  // Falls back to the table's text in the same way.
  return settings.GetString(name).value_or(key ? key->defaultText : "");
}
