#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/ControlPath.h"
#include "host/input/InputActionEventData.h"

namespace host {

class InputMappingService;

// A numbered player of the input-mapping service: the values of its named actions for the current
// frame, and its input-event handlers. Owned by the service; lives as long as its configuration.
class InputMappingPlayer {
 public:
  using HandlerId = std::uint64_t;

  InputMappingPlayer(const InputMappingPlayer&) = delete;
  InputMappingPlayer& operator=(const InputMappingPlayer&) = delete;

  int Id() const { return id_; }
  const std::string& Name() const { return name_; }

  // The action's value this frame (buttons read 0 or 1). Unknown names throw std::invalid_argument.
  float GetAxis(std::string_view action) const;
  // The button is down now / went down during this frame / went up during this frame.
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;
  bool GetButtonUp(std::string_view action) const;

  // The control paths of the elements that feed `action`, in configuration order (empty for an
  // unknown action). What menus show as the action's controls.
  std::vector<std::string> ControlPaths(std::string_view action) const;

  // Points element `n` of `action` (counting its elements in configuration order) at `path` from now
  // on. False, changing nothing, for an unknown action, a number out of range or a path that names
  // no control or a two-dimensional one.
  bool OverrideElementPath(std::string_view action, int n, const std::string& path);

  // Subscribes `(target->*method)(data)` to one kind of event of `action`. The target must remove its
  // handlers before it goes. Unknown action names throw std::invalid_argument.
  template <class Target, class Owner>
  requires std::derived_from<Target, Owner>
  void AddInputEventDelegate(Target* target, void (Owner::*method)(InputActionEventData), UpdateLoopType loop,
                             InputActionEventType type, std::string_view action) {
    if (!target || !method) throw std::invalid_argument("AddInputEventDelegate: null handler");
    Owner* owner = target;
    Subscribe(
        owner, MethodBytes(method), [owner, method](InputActionEventData data) { (owner->*method)(std::move(data)); },
        loop, type, action);
  }
  // Removes every subscription of the handler (target, method). Returns how many went.
  template <class Target, class Owner>
  requires std::derived_from<Target, Owner> size_t
  RemoveInputEventDelegate(Target* target, void (Owner::*method)(InputActionEventData)) {
    return Unsubscribe(static_cast<const Owner*>(target), MethodBytes(method), 0);
  }
  // The same with a function object, identified by the returned id.
  HandlerId AddInputEventDelegate(std::function<void(InputActionEventData)> handler, UpdateLoopType loop,
                                  InputActionEventType type, std::string_view action);
  size_t RemoveInputEventDelegate(HandlerId id) { return id == 0 ? 0 : Unsubscribe(nullptr, {}, id); }
  // Subscriptions in force.
  size_t SubscriptionCount() const { return subscriptions_.size(); }

 private:
  friend class InputMappingService;
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Element {
    int action = 0;
    std::string path;  // as configured
    std::vector<InputControl> controls;
    enum class Range { Full, Positive, Negative } range = Range::Full;
    bool invert = false;
    float deadZone = 0.0f;
    float scale = 1.0f;
    bool perSecond = false;
  };
  struct ActionState {
    float value = 0.0f;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Subscription {
    std::uint64_t serial = 0;
    const void* owner = nullptr;
    MethodKey method{};
    HandlerId id = 0;
    int action = 0;
    InputActionEventType type = InputActionEventType::ButtonPressed;
    std::function<void(InputActionEventData)> call;
  };

  InputMappingPlayer(InputMappingService& service, int id, std::string name);

  template <class Method>
  static MethodKey MethodBytes(Method method) {
    static_assert(sizeof(Method) <= sizeof(MethodKey), "member-function pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(Method));
    return key;
  }
  void Subscribe(const void* owner, MethodKey method, std::function<void(InputActionEventData)> call,
                 UpdateLoopType loop, InputActionEventType type, std::string_view action, HandlerId id = 0);
  size_t Unsubscribe(const void* owner, const MethodKey& method, HandlerId id);
  const ActionState& State(std::string_view action) const;

  InputMappingService& service_;
  int id_;
  std::string name_;
  std::vector<Element> elements_;
  std::vector<ActionState> states_;  // by action index
  std::vector<Subscription> subscriptions_;
};

}  // namespace host
