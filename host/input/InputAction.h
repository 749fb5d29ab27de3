#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "host/StaticEvent.h"
#include "host/input/ControlPath.h"

namespace host {

class InputActionMap;
class InputDevices;

enum class InputActionType { Value, Button, PassThrough };

// Where an action is in its press: waiting for input, started (e.g. a hold under way), performed,
// or just canceled (released or interrupted).
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// A named action of an action map. Its state is worked out once per frame by the action-map service
// from the controls of its bindings; queries answer for the current frame. Owned by its map.
class InputAction {
 public:
  // Default press point of buttons and of "pressed" queries, and default hold time.
  static constexpr float kPressPoint = 0.5f;
  static constexpr double kDefaultHoldTime = 0.4;

  // What a started, performed or canceled notification carries.
  struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    glm::vec2 value{0.0f};
    double time = 0.0;

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    float ReadFloat() const { return value.x; }
    glm::vec2 ReadVector2() const { return value; }
    bool ReadButton() const { return value.x >= kPressPoint; }
  };

  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionType Type() const { return type_; }
  const std::string& ExpectedControlType() const { return expectedControlType_; }
  const std::string& Interactions() const { return interactions_; }
  const std::string& Processors() const { return processors_; }
  bool InitialStateCheck() const { return initialStateCheck_; }
  InputActionMap& ActionMap() const { return *map_; }
  // Indexes of this action's bindings in its map's binding list (composite parts included).
  const std::vector<int>& BindingIndexes() const { return bindingIndexes_; }

  bool Enabled() const { return enabled_; }
  void Enable();
  // Disabling cancels a press under way and clears every query.
  void Disable();

  // Went from released to pressed (actuation at or past the press point) during this frame.
  bool WasPressedThisFrame() const { return pressedThisFrame_; }
  bool WasReleasedThisFrame() const { return releasedThisFrame_; }
  // Was performed during this frame (on press for buttons; when a hold completes for "Hold").
  bool WasPerformedThisFrame() const { return performedThisFrame_; }
  // Actuated at or past the press point now.
  bool IsPressed() const { return held_; }
  InputActionPhase Phase() const { return phase_; }
  float ReadFloat() const { return value_.x; }
  glm::vec2 ReadVector2() const { return value_; }

  // Notifications raised by the service's frame update, in the order started, performed, canceled.
  StaticEvent<const CallbackContext&> started;
  StaticEvent<const CallbackContext&> performed;
  StaticEvent<const CallbackContext&> canceled;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  InputAction() = default;

  enum class Interaction { Default, Press, Hold };

  // Works out this frame's state from the devices (read again only when `revision`, their
  // StateRevision, changed); raises the notifications.
  void Update(const InputDevices& devices, std::uint64_t revision, double now);
  void Raise(const StaticEvent<const CallbackContext&>& event, InputActionPhase phase, double now);
  struct Actuation {
    glm::vec2 value{0.0f};
    float magnitude = 0.0f;
    bool wentDown = false;  // some bound button went down during the frame
  };
  Actuation Evaluate(const InputDevices& devices) const;
  // Rebuilds readers_ from the bindings that pass the asset's filters (the map calls it).
  void RebuildReaders();

  // The controls Evaluate reads, in binding order: a plain control, a part of a composite, or the
  // end of a composite's parts (which turns them into the composite's value).
  struct Reader {
    enum class Kind : unsigned char { Plain, Part, EndOfComposite };
    Kind kind = Kind::Plain;
    unsigned char role = 0;  // a part's role (InputActionMap::PartRole)
    bool vector2D = false;   // an end of a 2D-vector composite (else a 1D axis)
    const InputControl* control = nullptr;
  };
  std::vector<Reader> readers_;

  InputActionMap* map_ = nullptr;
  std::string name_;
  std::string id_;
  InputActionType type_ = InputActionType::Button;
  std::string expectedControlType_;
  std::string interactions_;
  std::string processors_;
  bool initialStateCheck_ = false;
  Interaction interaction_ = Interaction::Default;
  double holdTime_ = kDefaultHoldTime;
  std::vector<int> bindingIndexes_;

  bool enabled_ = false;
  bool fresh_ = false;  // enabled since the last update
  // The last actuation and the device revision it was read at (0: none).
  Actuation actuation_;
  std::uint64_t actuationRevision_ = 0;
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool performedThisFrame_ = false;
  bool holdPerformed_ = false;
  double pressTime_ = 0.0;
  glm::vec2 value_{0.0f};
  InputActionPhase phase_ = InputActionPhase::Disabled;
};

}  // namespace host
