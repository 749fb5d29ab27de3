/*
 * Keeps the list of moved bindings and writes it onto the objects that read input. Parse turns
 * text into a list, Set swaps it in, and the ApplyTo overloads ask PathFor which path each binding
 * should have. Both walk bindings rather than overrides, so a binding no longer overridden gets
 * its built-in path back in the same pass. Set applies nothing itself; callers follow `changed` or
 * Revision.
 */
#include "input/BindingOverrides.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/input/InputAction.h"
#include "host/input/InputActionAsset.h"
#include "host/input/InputActionMap.h"
#include "host/input/InputMappingPlayer.h"
#include "host/input/InputMappingService.h"

void BindingOverrides::Attach(host::Engine& engine) { engine.AttachService<BindingOverrides>(this); }

const BindingOverrides& BindingOverrides::Of(const host::Engine& engine) {
  static const BindingOverrides none;
  const BindingOverrides* attached = engine.FindService<BindingOverrides>();
  return attached ? *attached : none;
}

void BindingOverrides::Set(std::vector<BindingOverride> overrides) {
  // An equal list, order included, raises nothing. Otherwise list and revision are both updated
  // before the event, so a listener already reads the new state.
  if (overrides == current_) return;
  current_ = std::move(overrides);
  ++revision_;
  changed.Raise();
}

std::vector<BindingOverride> BindingOverrides::Parse(std::string_view json, std::vector<std::string>* problems) {
  std::vector<BindingOverride> overrides;
  auto problem = [&](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  // With exceptions off, malformed text gives a discarded value, which is no array and so ends in
  // the branch below.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (!document.is_array()) {
    problem("not a JSON list");
    return overrides;
  }
  for (size_t i = 0; i < document.size(); ++i) {
    const nlohmann::json& entry = document[i];
    const std::string where = "entry " + std::to_string(i);
    // contains must come before the const operator[], which may not be used with an absent key.
    // The limit of 1000 keeps the later conversion to int in range.
    if (!entry.is_object() || !entry.contains("action") || !entry["action"].is_string() || !entry.contains("path") ||
        !entry["path"].is_string() || !entry.contains("binding") || !entry["binding"].is_number_integer() ||
        entry["binding"].get<long long>() < 0 || entry["binding"].get<long long>() > 1000) {
      problem(where + " is not {\"action\": text, \"binding\": a whole number from 0, \"path\": text}");
      continue;
    }
    overrides.push_back(
        {entry["action"].get<std::string>(), entry["binding"].get<int>(), entry["path"].get<std::string>()});
  }
  return overrides;
}

std::string BindingOverrides::ToJson(const std::vector<BindingOverride>& overrides) {
  nlohmann::json list = nlohmann::json::array();
  for (const BindingOverride& entry : overrides)
    list.push_back({{"action", entry.action}, {"binding", entry.binding}, {"path", entry.path}});
  return list.dump();
}

std::string BindingOverrides::PathFor(std::string_view action, int binding, const std::string& builtIn) const {
  // With duplicate entries the first one wins.
  for (const BindingOverride& entry : current_)
    if (entry.action == action && entry.binding == binding) return entry.path;
  return builtIn;
}

void BindingOverrides::ApplyTo(host::InputActionAsset& asset, const host::InputActionAsset& builtIn) const {
  for (host::InputAction* action : asset.Actions()) {
    const host::InputAction* original = builtIn.FindAction(action->ActionMap().Name() + "/" + action->Name());
    if (!original) continue;
    const std::string name = action->ActionMap().Name() + "/" + action->Name();
    const auto& indexes = action->BindingIndexes();
    // `n` counts the action's own bindings. A composite is skipped below but still uses up its
    // number.
    for (size_t n = 0; n < indexes.size() && n < original->BindingIndexes().size(); ++n) {
      const host::InputBinding& now = action->ActionMap().Bindings()[static_cast<size_t>(indexes[n])];
      if (now.isComposite) continue;
      const std::string& builtInPath =
          original->ActionMap().Bindings()[static_cast<size_t>(original->BindingIndexes()[n])].path;
      const std::string wanted = PathFor(name, static_cast<int>(n), builtInPath);
      // Built-in e, override f: f is written. Once the override is gone, `wanted` is e while
      // now.path is f, so e is written back. A refused path also falls back to the built-in one.
      if (now.path != wanted && !asset.OverrideBindingPath(name, static_cast<int>(n), wanted))
        asset.OverrideBindingPath(name, static_cast<int>(n), builtInPath);
    }
  }
}

void BindingOverrides::ApplyTo(host::InputMappingPlayer& player, MappingPaths& paths) const {
  auto remember = [&](const std::string& action) -> const std::vector<std::string>& {
    // A stored action is not read again: by then the player may carry overridden paths, which
    // would be taken for built-in ones.
    auto found = paths.find(action);
    if (found == paths.end()) found = paths.emplace(action, player.ControlPaths(action)).first;
    return found->second;
  };
  // Every action an override names now or named before.
  for (const BindingOverride& entry : current_)
    if (!entry.ForActionMap()) remember(entry.action);
  // Covers actions remembered from earlier lists too, so a dropped override is undone.
  for (const auto& [action, original] : paths) {
    const std::vector<std::string> now = player.ControlPaths(action);
    for (size_t n = 0; n < original.size() && n < now.size(); ++n) {
      const std::string wanted = PathFor(action, static_cast<int>(n), original[n]);
      if (now[n] != wanted && !player.OverrideElementPath(action, static_cast<int>(n), wanted))
        player.OverrideElementPath(action, static_cast<int>(n), original[n]);
    }
  }
}
