/*
 * Answers one player's action reads by turning the action name into the shared service's index and
 * looking up this player's state there. Elements tie control paths to those same indexes and can
 * be rebound one at a time. Event handlers are kept as subscriptions to an action, and are removed
 * either by id or by owner and method.
 */
#include "host/input/InputMappingPlayer.h"

#include <algorithm>

#include "host/input/InputMappingService.h"

namespace host {

namespace {
// The first number is 1, so 0 stays free to mark a subscription without an id.
std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}
}  // namespace

InputMappingPlayer::InputMappingPlayer(InputMappingService& service, int id, std::string name)
    : service_(service), id_(id), name_(std::move(name)) {}

const InputMappingPlayer::ActionState& InputMappingPlayer::State(std::string_view action) const {
  int index = service_.ActionIndex(action);
  if (index < 0)
    throw std::invalid_argument("input mapping: no action '" + std::string(action) + "' (player " +
                                std::to_string(id_) + ")");
  return states_[static_cast<size_t>(index)];
}

// An unknown action gives an empty list here, where State throws.
std::vector<std::string> InputMappingPlayer::ControlPaths(std::string_view action) const {
  std::vector<std::string> paths;
  const int index = service_.ActionIndex(action);
  for (const Element& element : elements_)
    if (element.action == index && index >= 0) paths.push_back(element.path);
  return paths;
}

// Replaces element n of the action, counted from 0. The new path is resolved and checked before
// anything is stored, so a false result leaves the element as it was.
bool InputMappingPlayer::OverrideElementPath(std::string_view action, int n, const std::string& path) {
  const int index = service_.ActionIndex(action);
  if (index < 0 || n < 0) return false;
  for (Element& element : elements_) {
    // n-- runs only for elements of this action: with n = 1 the first match is skipped (1 > 0) and
    // the second is taken (0 > 0 fails).
    if (element.action != index || n-- > 0) continue;
    std::vector<InputControl> controls;
    try {
      controls = ControlPath::Resolve(path);
    } catch (const ControlPathError&) {
      return false;
    }
    if (controls.empty()) return false;
    for (const InputControl& control : controls)
      if (control.IsVector()) return false;
    element.path = path;
    element.controls = std::move(controls);
    return true;
  }
  return false;
}

float InputMappingPlayer::GetAxis(std::string_view action) const { return State(action).value; }
bool InputMappingPlayer::GetButton(std::string_view action) const { return State(action).held; }
bool InputMappingPlayer::GetButtonDown(std::string_view action) const { return State(action).down; }
bool InputMappingPlayer::GetButtonUp(std::string_view action) const { return State(action).up; }

InputMappingPlayer::HandlerId InputMappingPlayer::AddInputEventDelegate(
    std::function<void(InputActionEventData)> handler, UpdateLoopType loop, InputActionEventType type,
    std::string_view action) {
  if (!handler) throw std::invalid_argument("AddInputEventDelegate: empty handler");
  HandlerId id = NextSerial();
  Subscribe(nullptr, {}, std::move(handler), loop, type, action, id);
  return id;
}

void InputMappingPlayer::Subscribe(const void* owner, MethodKey method, std::function<void(InputActionEventData)> call,
                                   UpdateLoopType, InputActionEventType type, std::string_view action, HandlerId id) {
  int index = service_.ActionIndex(action);
  if (index < 0)
    throw std::invalid_argument("input mapping: no action '" + std::string(action) + "' to subscribe to (player " +
                                std::to_string(id_) + ")");
  Subscription subscription;
  subscription.serial = NextSerial();
  subscription.owner = owner;
  subscription.method = method;
  subscription.id = id;
  subscription.action = index;
  subscription.type = type;
  subscription.call = std::move(call);
  subscriptions_.push_back(std::move(subscription));
}

size_t InputMappingPlayer::Unsubscribe(const void* owner, const MethodKey& method, HandlerId id) {
  return std::erase_if(subscriptions_, [&](const Subscription& s) {
    // A nonzero id removes just that delegate. With id 0, delegates that have an id are left
    // alone, and every subscription of the same owner and method goes, whatever its action or
    // type.
    return id != 0 ? s.id == id : (s.id == 0 && s.owner == owner && s.method == method);
  });
}

}  // namespace host
