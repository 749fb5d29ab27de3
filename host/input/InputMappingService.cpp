/*
 * Builds numbered players from a JSON configuration, works out the state of their actions each
 * frame and calls the subscribed handlers. Configure assembles everything in local lists and
 * installs it at the end, so Update finds either a whole configuration or none and returns at
 * once. Update makes two passes: the first reads the devices through ControlPath and fills each
 * player's states_, the second goes through the subscriptions and calls those that are due.
 * Elements, states and subscriptions refer to actions by index into actions_, so that list must
 * keep its order once it is installed.
 */
#include "host/input/InputMappingService.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/input/JsonFieldReader.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/Logger.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

using nlohmann::json;

using Reader = JsonFieldReader<InputMappingError>;

// Larger scales are typing errors: a stick at full tilt would turn the view thousands of times a second.
constexpr double kMaxScale = 1000.0;

}  // namespace

// Both references are kept for the service's whole life, so the devices and the log must outlive
// it.
InputMappingService::InputMappingService(InputDevices& devices, Logger& log) : devices_(devices), log_(log) {}

InputMappingService::~InputMappingService() = default;

// The phase handler captures this service and the engine by reference, so both must still exist
// whenever the Input phase runs. It passes the unscaled delta, which keeps per-second values
// independent of the game's time scale.
void InputMappingService::Attach(Engine& engine) {
  engine.AttachService<InputMappingService>(this);
  engine.AddPhaseHandler(FramePhase::Input, [this, &engine] { Update(engine.Time().UnscaledDeltaTime()); });
}

// Names match exactly, case included. Configure refuses duplicates, so the first match is the only
// one; before configuration the list is empty and every name gives -1.
int InputMappingService::ActionIndex(std::string_view name) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Ids are free numbers from the configuration, not positions in players_, hence the search. The
// service keeps ownership of the returned player.
InputMappingPlayer* InputMappingService::GetPlayer(int id) const {
  for (const auto& player : players_)
    if (player->Id() == id) return player.get();
  return nullptr;
}

// The check for a second configuration sits in Configure, so it comes after the file has been
// read: an unreadable file is reported as such even when the service is already configured.
void InputMappingService::LoadFile(const std::filesystem::path& path) {
  std::string problem;
  std::optional<json> configuration = JsonDocument::Load(path, problem);
  if (!configuration) throw InputMappingError(path.string() + ": " + problem);
  Configure(*configuration, path.string());
}

void InputMappingService::Configure(const json& configuration, const std::string& source) {
  // Replacing players_ would destroy the players whose pointers GetPlayer has handed out, along
  // with their subscriptions.
  if (ready_) throw std::logic_error(source + ": the input-mapping service is already configured");
  Reader top(configuration, source);
  top.OnlyKeys({"actions", "players"});

  // Filled locally: a throw anywhere below leaves actions_, players_ and ready_ as they were, and
  // a corrected configuration can still be taken.
  std::vector<Action> actions;
  const json& actionList = top.Array("actions");
  for (size_t a = 0; a < actionList.size(); ++a) {
    Reader reader(actionList[a], source + ": actions[" + std::to_string(a) + "]");
    reader.OnlyKeys({"name", "type"});
    Action action;
    action.name = reader.String("name");
    std::string type = reader.String("type");
    if (type == "axis")
      action.type = InputMappingActionType::Axis;
    else if (type == "button")
      action.type = InputMappingActionType::Button;
    else
      reader.Fail("'type' must be \"axis\" or \"button\", got \"" + Excerpt(type) + "\"");
    // Runs before the push_back, so the action is compared with the earlier ones and not with
    // itself.
    if (std::any_of(actions.begin(), actions.end(), [&](const Action& other) { return other.name == action.name; }))
      reader.Fail("a second action named '" + Excerpt(action.name) + "'");
    actions.push_back(std::move(action));
  }
  // Searches the local list because actions_ is still empty here; ActionIndex would give -1 for
  // every name.
  auto indexOf = [&](const std::string& name) {
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i].name == name) return static_cast<int>(i);
    return -1;
  };

  std::vector<std::unique_ptr<InputMappingPlayer>> players;
  const json& playerList = top.Array("players");
  for (size_t p = 0; p < playerList.size(); ++p) {
    Reader reader(playerList[p], source + ": players[" + std::to_string(p) + "]");
    reader.OnlyKeys({"id", "name", "elements"});
    int id = reader.Integer("id");
    // With two equal ids GetPlayer would reach only the first player.
    if (std::any_of(players.begin(), players.end(), [&](const auto& other) { return other->Id() == id; }))
      reader.Fail("a second player with id " + std::to_string(id));
    // Plain new, because the constructor is private and the friendship with this class does not
    // extend to std::make_unique. A player with id 0 and no name becomes "Player0".
    std::unique_ptr<InputMappingPlayer> player(
        new InputMappingPlayer(*this, id, reader.String("name", "Player" + std::to_string(id))));
    // One state for each action, including those that no element of this player feeds: Update
    // indexes states_ by action without a bounds check.
    player->states_.resize(actions.size());
    const json& elements = reader.Array("elements");
    for (size_t e = 0; e < elements.size(); ++e) {
      Reader er(elements[e], reader.Place() + ".elements[" + std::to_string(e) + "]");
      er.OnlyKeys({"action", "control", "range", "invert", "deadZone", "scale", "perSecond"});
      InputMappingPlayer::Element element;
      std::string actionName = er.String("action");
      element.action = indexOf(actionName);
      if (element.action < 0) er.Fail("no action '" + Excerpt(actionName) + "' in 'actions'");
      std::string path = er.String("control");
      element.path = path;
      // Rethrown through the reader, so that the message also names the player and element.
      try {
        element.controls = ControlPath::Resolve(path);
      } catch (const ControlPathError& error) {
        er.Fail(error.what());
      }
      // Update takes only the x part of a reading, so the second dimension of a vector control
      // would be lost without notice.
      for (const InputControl& control : element.controls)
        if (control.IsVector()) er.Fail("control '" + Excerpt(path) + "' is two-dimensional: name one part (/x or /y)");
      std::string range = er.String("range", "full");
      if (range == "full")
        element.range = InputMappingPlayer::Element::Range::Full;
      else if (range == "positive")
        element.range = InputMappingPlayer::Element::Range::Positive;
      else if (range == "negative")
        element.range = InputMappingPlayer::Element::Range::Negative;
      else
        er.Fail("'range' must be \"full\", \"positive\" or \"negative\", got \"" + Excerpt(range) + "\"");
      element.invert = er.Bool("invert", false);
      double deadZone = er.Number("deadZone", 0.0);
      // Update divides by 1 - deadZone, which is why 1 itself is refused. Written as a negated
      // range so that NaN fails too.
      if (!(deadZone >= 0.0 && deadZone < 1.0)) er.Fail("'deadZone' must be at least 0 and below 1");
      element.deadZone = static_cast<float>(deadZone);
      // A negative scale is allowed and flips the sign; together with 'invert' the two flips
      // cancel.
      element.scale = static_cast<float>(er.Number("scale", 1.0, -kMaxScale, kMaxScale));
      element.perSecond = er.Bool("perSecond", false);
      player->elements_.push_back(std::move(element));
    }
    players.push_back(std::move(player));
  }
  // Nothing below can fail on the configuration any more, so the three members change together.
  actions_ = std::move(actions);
  players_ = std::move(players);
  ready_ = true;
}

void InputMappingService::Update(float unscaledDelta) {
  if (!ready_) return;
  // One element's share of its action this frame.
  auto contribution = [unscaledDelta](const InputMappingPlayer::Element& element, float raw) {
    using Range = InputMappingPlayer::Element::Range;
    // Clipping comes before scale and invert, so the range refers to the control's own direction:
    // a stick at -0.6 gives 0 with "positive" and stays -0.6 with "negative".
    if (element.range == Range::Positive) raw = std::max(raw, 0.0f);
    if (element.range == Range::Negative) raw = std::min(raw, 0.0f);
    // What remains past the dead zone is stretched back over 0 to 1, so the value starts from 0 at
    // the edge instead of jumping. With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) /
    // 0.8 = 0.5 and a full 1 stays 1.
    if (element.deadZone > 0.0f) {
      float size = std::fabs(raw);
      if (size < element.deadZone)
        raw = 0.0f;
      else if (size <= 1.0f)  // unbounded controls (motion) keep their size past the dead zone
        raw = std::copysign((size - element.deadZone) / (1.0f - element.deadZone), raw);
    }
    // A motion of 8 in a frame of 0.016 s becomes 500 per second. A frame without elapsed time
    // gives 0 instead of a division by zero.
    if (element.perSecond) raw = unscaledDelta > 0.0f ? raw / unscaledDelta : 0.0f;
    raw *= element.scale;
    return element.invert ? -raw : raw;
  };
  for (const auto& player : players_) {
    const size_t count = actions_.size();
    std::vector<float> digital(count, 0.0f);  // buttons add up (a and d together cancel)
    std::vector<float> analog(count, 0.0f);   // the strongest analogue contribution
    std::vector<char> wentDown(count, 0);
    for (const InputMappingPlayer::Element& element : player->elements_) {
      const size_t a = static_cast<size_t>(element.action);
      for (const InputControl& control : element.controls) {
        ControlReading reading = ControlPath::Read(control, devices_, true);
        float value = contribution(element, reading.value.x);
        // Kept apart from the value, which can already be back at 0 when press and release fall
        // within one frame.
        if (reading.wentDown) wentDown[a] = 1;
        // The on/off sources, whose values are summed below. Any source not listed competes by
        // size as an analogue one, so a new kind of button has to be added here.
        bool isDigital =
            control.source == InputControl::Source::Key || control.source == InputControl::Source::MouseButton ||
            control.source == InputControl::Source::GamepadButton ||
            control.source == InputControl::Source::JoystickTrigger ||
            control.source == InputControl::Source::OnScreenButton || control.source == InputControl::Source::AnyKey ||
            control.source == InputControl::Source::PointerPress ||
            control.source == InputControl::Source::TouchPress || control.source == InputControl::Source::TouchTap;
        if (isDigital)
          digital[a] += value;
        else if (std::fabs(value) > std::fabs(analog[a]))
          analog[a] = value;
      }
    }
    for (size_t a = 0; a < count; ++a) {
      // Two keys for the same direction give 1, not 2. The clamp comes after scaling, so a key
      // with scale 3 also ends at 1.
      float buttons = std::clamp(digital[a], -1.0f, 1.0f);
      // The larger magnitude wins and buttons win a tie: keys at 1 beat a stick at -0.8, while
      // keys that cancel to 0 leave the stick's value.
      float value = std::fabs(buttons) >= std::fabs(analog[a]) && buttons != 0.0f ? buttons : analog[a];
      InputMappingPlayer::ActionState& state = player->states_[a];
      // Judged by size, so an axis at -0.7 counts as held just like one at 0.7. Axis actions get
      // held, down and up as well.
      const bool pressed = std::fabs(value) >= 0.5f;
      // A press and release between two updates would otherwise pass unseen. It reports down and
      // up in the same frame, with held staying false.
      const bool quick = !state.held && !pressed && wentDown[a];
      state.down = (!state.held && pressed) || quick;
      state.up = (state.held && !pressed) || quick;
      // Written after down and up, which compare against the previous frame's held.
      state.held = pressed;
      // A button action at 0.4 reads 0 and at 0.6 reads 1; an axis action keeps the number itself.
      state.value = actions_[a].type == InputMappingActionType::Button ? (pressed ? 1.0f : 0.0f) : value;
    }
  }
  // Events, after every value is known. Handlers may add or remove subscriptions: walk a copy and
  // skip what has gone since.
  for (const auto& player : players_) {
    // The copy holds its own function objects, so a handler can remove itself while it runs. A
    // subscription added by a handler is not in the copy and is first considered in the next
    // Update.
    std::vector<InputMappingPlayer::Subscription> snapshot = player->subscriptions_;
    for (const InputMappingPlayer::Subscription& subscription : snapshot) {
      const InputMappingPlayer::ActionState& state = player->states_[static_cast<size_t>(subscription.action)];
      // ButtonPressed is due in every frame the action is held, not just the first; the other case
      // is due in the frame of release.
      bool due = subscription.type == InputActionEventType::ButtonPressed ? state.held : state.up;
      if (!due) continue;
      // Compared by serial because positions in the vector shift when a handler removes entries.
      bool stillThere = std::any_of(player->subscriptions_.begin(), player->subscriptions_.end(),
                                    [&](const auto& s) { return s.serial == subscription.serial; });
      if (!stillThere) continue;
      InputActionEventData data;
      data.playerId = player->Id();
      data.actionName = actions_[static_cast<size_t>(subscription.action)].name;
      data.eventType = subscription.type;
      data.value = state.value;
      try {
        subscription.call(std::move(data));
      } catch (const std::exception& error) {
        log_.Error("input event handler for '" + actions_[static_cast<size_t>(subscription.action)].name +
                   "' (player " + std::to_string(player->Id()) + ") failed: " + error.what());
      }
    }
  }
}

}  // namespace host
