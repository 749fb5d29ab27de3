#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/StaticEvent.h"

namespace host {
class Engine;
class InputActionAsset;
class InputMappingPlayer;
}  // namespace host

// One binding the player moved: binding number `binding` of `action` (counted among that action's
// bindings in the asset's or the mapping's order) now reads `path`. An action written "Map/Action" is
// one of the action asset's; a plain name is an input-mapping action.
struct BindingOverride {
  std::string action;
  int binding = 0;
  std::string path;

  bool operator==(const BindingOverride&) const = default;
  bool ForActionMap() const { return action.find('/') != std::string::npos; }
};

// The player's binding overrides on top of the built-in bindings, as one list for the whole run. Every
// action asset the game makes (PlayerInput) and the input mapping take them when made and again
// whenever they change, so the controls panel and the key hints show them. Saved in the setting
// "Bindings" as a JSON list: [{"action": "Player/Interact", "binding": 0, "path": "<Keyboard>/f"}].
// One per engine, made fresh with it (app/GameServices owns the game's) and reached through it.
class BindingOverrides {
 public:
  BindingOverrides() = default;
  BindingOverrides(const BindingOverrides&) = delete;
  BindingOverrides& operator=(const BindingOverrides&) = delete;

  // Joins `engine`: reachable as engine.FindService<BindingOverrides>().
  void Attach(host::Engine& engine);
  // The overrides of `engine`'s run: the attached ones, else none.
  static const BindingOverrides& Of(const host::Engine& engine);

  const std::vector<BindingOverride>& Current() const { return current_; }
  // Replaces the list (raises `changed` when it differs).
  void Set(std::vector<BindingOverride> overrides);
  // Counts the changes of the list, for readers that poll.
  std::uint64_t Revision() const { return revision_; }

  // Reads the setting's text; entries that are not an object with a string "action", a whole
  // "binding" of 0 or more and a string "path" are left out, each told in `problems`.
  static std::vector<BindingOverride> Parse(std::string_view json, std::vector<std::string>* problems = nullptr);
  static std::string ToJson(const std::vector<BindingOverride>& overrides);

  // The path in force for binding `binding` of `action`: the override, else `builtIn`.
  std::string PathFor(std::string_view action, int binding, const std::string& builtIn) const;

  // Points `asset`'s bindings at the overrides, after putting every binding an earlier list moved back
  // to its built-in path (read from `builtIn`, a copy made from the same JSON without overrides).
  // Overrides that name no binding of the asset, or a path that names no control, are skipped.
  void ApplyTo(host::InputActionAsset& asset, const host::InputActionAsset& builtIn) const;
  // The built-in control paths of a mapping player's actions, remembered by ApplyTo (kept by whoever
  // owns the player, for the player's life).
  using MappingPaths = std::map<std::string, std::vector<std::string>, std::less<>>;
  // The same for a player of the input mapping: `builtIn` learns each action's paths the first time
  // an override names it (before any override applies to it).
  void ApplyTo(host::InputMappingPlayer& player, MappingPaths& builtIn) const;

  host::StaticEvent<> changed;

 private:
  std::vector<BindingOverride> current_;
  std::uint64_t revision_ = 0;
};
