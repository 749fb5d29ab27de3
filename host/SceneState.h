#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/SceneLoader.h"

namespace host {

class Engine;

// The live state of the running scene as far as it differs from its file, written and read through
// the registry. Objects are named by their ScenePaths path; components by registered type name, with
// "#N" for the Nth component of that type on one object (N from 2).
//
// Layout (docs/files.md):
//   {"objects": {"PATH": {"active": bool, "components": {"Type": {"enabled": bool, "fields": {...}}},
//                         "removed": ["Type", ...]}},
//    "destroyed": ["PATH", ...],
//    "calls": [{"object": "PATH", "component": "Type", "method": "Name", "remaining": s, "interval": s}]}
// An object of the file that is now kept across loads (a singleton kept it) counts as gone: it is no
// longer the scene's. Only what differs from the file is written; fields are written in the registry's JSON forms
// (JsonIO), references as {"ref": "PATH"}, {"ref": "PATH", "component": "Type"}, {"asset": "name"} or
// {"prefab": "name"}.
// A baseline is first prepared as the engine's BaselinePreparer says (the game translates it), so
// that it compares as the live scene does.
class SceneState {
 public:
  SceneState() = delete;

  // The state of `engine`'s current scene against `baseline`, the same file loaded again (not in a
  // world). A field that cannot be written (it refers to an object made at run time) is left out
  // and described in `problems`.
  static nlohmann::json Capture(Engine& engine, const LoadedScene& baseline, std::vector<std::string>& problems);

  // Puts the scene of `engine` (freshly loaded from the same file as `baseline`) into `state`: every
  // field, enabled and active flag not in `state` is set back to its file value, objects listed as
  // destroyed are destroyed, and every pending delayed call is replaced by the saved ones. The whole
  // state is checked before anything changes: a JsonReadError (with the place) leaves the scene as it was.
  static void Apply(Engine& engine, const LoadedScene& baseline, const nlohmann::json& state);

  // A digest (16 hex digits) of every registered field, enabled and active flag and pending call of
  // the objects of the current scene's file, and which of them are gone.
  static std::string Digest(Engine& engine);
};

}  // namespace host
