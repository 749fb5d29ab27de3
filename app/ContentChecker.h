#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/ContentLocator.h"

namespace host {
class Component;
}

namespace app {

// One fault of a content folder: the file (relative to the folder), the place in it and what is wrong.
struct ContentProblem {
  std::string file;
  std::string place;  // an object path, a field, a line; empty when the whole file is meant
  std::string text;

  // "file: place: text" (or "file: text").
  std::string ToString() const;
  bool operator==(const ContentProblem&) const = default;
};

// For test messages.
inline void PrintTo(const ContentProblem& problem, std::ostream* out) { *out << problem.ToString(); }

// Checks a content folder the way the game uses it, headless, without touching the player's files:
// every scene loads and runs a second with all services attached and nothing logged amiss; every
// prefab loads; every object reference, callback list and sound of the loaded scenes reaches
// something; every text that the scenes and prefabs mark for translation has its line in the Chinese
// language file; the language files have as many lines as the key file.
class ContentChecker {
 public:
  explicit ContentChecker(ContentLocation content);

  // Every problem found, in file order.
  std::vector<ContentProblem> Run();

  // Appends the unresolved references and broken callbacks of `component` (on the object at
  // `objectPath`) to `problems` as text lines. Reference fields that may stay empty are known by name.
  static void CheckComponent(const host::Component& component, const std::string& objectPath,
                             std::vector<std::string>& problems);
  // Whether an error-level log line is one of the progress notes the game writes by design.
  static bool IsProgressNote(const std::string& text);

 private:
  void CheckStructure();
  void CheckScene(const std::string& name, const std::string& file);
  void CheckPrefabs();
  void CheckLanguageFiles();
  void CheckMarkedTexts();
  void Add(std::string file, std::string place, std::string text);

  ContentLocation content_;
  std::vector<ContentProblem> problems_;
};

}  // namespace app
