/*
 * Decides whether a binding passes a mask, comparing text exactly and with case. Matches splits
 * the mask's group list and asks GroupListHas about each piece until one is shared.
 */
#include "host/input/InputBinding.h"

namespace host {

bool InputBinding::GroupListHas(std::string_view groups, std::string_view group) {
  // Keeps the empty piece in a mask such as "Gamepad;" from matching a binding without groups.
  if (group.empty()) return false;
  size_t start = 0;
  // For "A;B" the pieces start at 0 and 2; start then becomes 4, past the size of 3, and ends the
  // loop.
  while (start <= groups.size()) {
    size_t end = groups.find(';', start);
    if (end == std::string_view::npos) end = groups.size();
    if (groups.substr(start, end - start) == group) return true;
    start = end + 1;
  }
  return false;
}

bool InputBinding::Matches(const InputBinding& mask) const {
  if (!mask.name.empty() && mask.name != name) return false;
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.path.empty() && mask.path != path) return false;
  if (!mask.action.empty() && mask.action != action) return false;
  if (!mask.groups.empty()) {
    bool shared = false;
    std::string_view list = mask.groups;
    size_t start = 0;
    while (!shared && start <= list.size()) {
      size_t end = list.find(';', start);
      if (end == std::string_view::npos) end = list.size();
      shared = GroupListHas(groups, list.substr(start, end - start));
      start = end + 1;
    }
    if (!shared) return false;
  }
  return true;
}

}  // namespace host
