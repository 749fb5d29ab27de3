#pragma once

#include <string>
#include <string_view>

namespace host {

// One binding of an action map as the asset's JSON gives it: a control path (or, for a composite, the
// composite's type) tied to an action by name.
struct InputBinding {
  std::string name;  // part name inside a composite ("up"), the composite's name, or empty
  std::string id;
  std::string path;  // control path, or composite type ("2DVector", "Dpad", "1DAxis")
  std::string interactions;
  std::string processors;
  std::string groups;  // control-scheme binding groups separated by ';'
  std::string action;  // the action's name (or id)
  bool isComposite = false;
  bool isPartOfComposite = false;

  // A mask that keeps the bindings of one binding group (control scheme).
  static InputBinding MaskByGroup(std::string group) {
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
  }

  // Whether this binding matches `mask`: every non-empty field of the mask must match; groups match
  // when the two lists share a group.
  bool Matches(const InputBinding& mask) const;
  // Whether the ';'-separated `groups` list holds `group`.
  static bool GroupListHas(std::string_view groups, std::string_view group);
};

}  // namespace host
