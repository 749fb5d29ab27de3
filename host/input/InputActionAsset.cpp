/*
 * Builds an asset of action maps and control schemes from JSON, checking it while reading, then
 * serves lookups, rebinding and the frame update. FromJson reads a map's actions before its
 * bindings, since each binding must name an action of its map, and joins the service last. A
 * binding is kept under one index in two lists: as read in bindings_, and worked out in resolved_.
 * Changing the mask, device list or a path raises filterGeneration_; the next Update then
 * refreshes each map's filters before its actions run. Code after a failed check relies on
 * reader.Fail not returning.
 */
#include "host/input/InputActionAsset.h"

#include "host/input/InputDevices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "host/input/ActionMapService.h"
#include "host/input/JsonFieldReader.h"
#include "host/platform/FloatChars.h"
#include "host/platform/JsonDocument.h"

namespace host {

namespace {

using nlohmann::json;

using Reader = JsonFieldReader<InputActionAssetError>;

// Largest hold accepted, inclusive. The message in HoldDuration spells the range out, so the two
// change together.
constexpr double kMaxHoldSeconds = 3600.0;

// Lets composite types match in any case. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

// The one parameter of Hold, "duration=SECONDS".
double HoldDuration(const Reader& reader, const std::string& parameters) {
  const size_t equals = parameters.find('=');
  std::string name = Trim(parameters.substr(0, equals));
  std::string value = equals == std::string::npos ? "" : Trim(parameters.substr(equals + 1));
  double duration = -1.0;
  auto [end, error] = host::FromChars(value.data(), value.data() + value.size(), duration);
  // The end check refuses trailing text such as "0.5s". The range is written as a negated "inside"
  // test so that NaN, which fails both comparisons, is refused too.
  if (name != "duration" || error != std::errc() || end != value.data() + value.size() ||
      !(duration >= 0 && duration <= kMaxHoldSeconds))
    reader.Fail("Hold takes one parameter, duration=SECONDS (0 to 3600); got '" + parameters + "'");
  return duration;
}

InputControlScheme ReadControlScheme(const Reader& reader) {
  InputControlScheme scheme;
  scheme.name = reader.String("name");
  scheme.bindingGroup = reader.String("bindingGroup", scheme.name);
  const json& devices = reader.OptionalArray("devices");
  for (size_t d = 0; d < devices.size(); ++d) {
    Reader deviceReader(devices[d], reader.Place() + ", devices[" + std::to_string(d) + "]");
    InputControlScheme::DeviceRequirement device;
    device.devicePath = deviceReader.String("devicePath");
    device.isOptional = deviceReader.Bool("isOptional", false);
    device.isOR = deviceReader.Bool("isOR", false);
    scheme.devices.push_back(std::move(device));
  }
  return scheme;
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string source,
                                                             ActionMapService* service) {
  std::string problem;
  std::optional<json> parsed = JsonDocument::Parse(text, problem);
  if (!parsed) throw InputActionAssetError(source + ": " + problem);
  // The constructor is private, so make_unique cannot be used here. service_ stays null during
  // reading, so an asset dropped by an exception does not call Leave.
  std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
  asset->source_ = source;
  Reader top(*parsed, source);
  asset->name_ = top.String("name", "");

  const json& maps = top.OptionalArray("maps");
  for (size_t m = 0; m < maps.size(); ++m)
    asset->maps_.push_back(ReadMap(Reader(maps[m], source + ": maps[" + std::to_string(m) + "]"), *asset));

  const json& schemes = top.OptionalArray("controlSchemes");
  for (size_t s = 0; s < schemes.size(); ++s) {
    Reader schemeReader(schemes[s], source + ": controlSchemes[" + std::to_string(s) + "]");
    InputControlScheme scheme = ReadControlScheme(schemeReader);
    // The new scheme is not in the list yet, so a hit is an earlier one. This keeps names unique
    // for FindControlSchemeIndex.
    if (asset->FindControlSchemeIndex(scheme.name) >= 0)
      schemeReader.Fail("a second scheme named '" + scheme.name + "'");
    asset->schemes_.push_back(std::move(scheme));
  }

  // Joining comes after all reading, so the service is given a complete asset and a failed load
  // does not reach it.
  if (service) {
    asset->service_ = service;
    service->Join(asset.get());
  }
  return asset;
}

std::unique_ptr<InputActionMap> InputActionAsset::ReadMap(const Reader& reader, InputActionAsset& asset) {
  std::unique_ptr<InputActionMap> map(new InputActionMap());
  map->asset_ = &asset;
  map->name_ = reader.String("name");
  map->id_ = reader.String("id", "");
  // FindActionMap compares ids as well, so a name equal to an earlier map's id is refused too.
  if (asset.FindActionMap(map->name_)) reader.Fail("a second map named '" + map->name_ + "'");
  const std::string mapPlace = asset.source_ + ": map '" + map->name_ + "'";

  const json& actions = reader.OptionalArray("actions");
  for (size_t a = 0; a < actions.size(); ++a)
    map->actions_.push_back(ReadAction(Reader(actions[a], mapPlace + ", actions[" + std::to_string(a) + "]"), *map));

  const json& bindings = reader.OptionalArray("bindings");
  int composite = -1;  // index of the composite the following parts belong to
  for (size_t b = 0; b < bindings.size(); ++b)
    ReadBinding(Reader(bindings[b], mapPlace + ", bindings[" + std::to_string(b) + "]"), *map, composite);
  return map;
}

std::unique_ptr<InputAction> InputActionAsset::ReadAction(const Reader& reader, InputActionMap& map) {
  std::unique_ptr<InputAction> action(new InputAction());
  action->map_ = &map;
  action->name_ = reader.String("name");
  if (map.FindAction(action->name_)) reader.Fail("a second action named '" + action->name_ + "'");
  action->id_ = reader.String("id", "");
  std::string type = reader.String("type", "Button");
  if (type == "Value")
    action->type_ = InputActionType::Value;
  else if (type == "Button")
    action->type_ = InputActionType::Button;
  else if (type == "PassThrough")
    action->type_ = InputActionType::PassThrough;
  else
    reader.Fail("unknown action type '" + type + "' (Value, Button or PassThrough)");
  action->expectedControlType_ = reader.String("expectedControlType", "");
  action->processors_ = reader.String("processors", "");
  if (!Trim(action->processors_).empty()) reader.Fail("processors are not supported ('" + action->processors_ + "')");
  action->interactions_ = reader.String("interactions", "");
  action->initialStateCheck_ = reader.Bool("initialStateCheck", false);
  ReadInteraction(reader, *action);
  return action;
}

// One interaction: Press, or Hold with an optional duration: "Hold(duration=0.5)".
void InputActionAsset::ReadInteraction(const Reader& reader, InputAction& action) {
  std::string interaction = Trim(action.interactions_);
  if (interaction.empty()) return;
  // The comma is looked for in the whole text, parentheses included, so "Hold(duration=0,5)" stops
  // here as well.
  if (interaction.find(',') != std::string::npos) reader.Fail("only one interaction per action is supported");
  std::string kind = interaction.substr(0, interaction.find('('));
  std::string parameters;
  if (size_t open = interaction.find('('); open != std::string::npos) {
    if (interaction.back() != ')') reader.Fail("interaction '" + interaction + "' lacks its ')'");
    // The 2 counts both parentheses. For "Hold(duration=0.5)" the length is 18 and open is 4, so
    // 12 characters from position 5 give "duration=0.5". The check above ensures a ')' after the
    // '(', so the count cannot drop below zero.
    parameters = interaction.substr(open + 1, interaction.size() - open - 2);
  }
  if (kind == "Hold") {
    action.interaction_ = InputAction::Interaction::Hold;
    if (!parameters.empty()) action.holdTime_ = HoldDuration(reader, parameters);
  } else if (kind == "Press") {
    if (!parameters.empty() && Trim(parameters) != "behavior=0")
      reader.Fail("only Press with its default behaviour is supported; got '" + parameters + "'");
    action.interaction_ = InputAction::Interaction::Press;
  } else {
    reader.Fail("unknown interaction '" + kind + "' (Press or Hold)");
  }
}

// Appends one entry each to bindings_ and resolved_, so that an index means the same binding in
// both. composite carries state from call to call: a head sets it, parts use it and a plain
// binding clears it. With a head at 0, parts at 1 to 4 and a plain binding at 5, it is 0 through
// binding 4 and then -1.
void InputActionAsset::ReadBinding(const Reader& reader, InputActionMap& map, int& composite) {
  InputBinding binding;
  binding.name = reader.String("name", "");
  binding.id = reader.String("id", "");
  binding.path = reader.String("path");
  binding.interactions = reader.String("interactions", "");
  binding.processors = reader.String("processors", "");
  binding.groups = reader.String("groups", "");
  binding.action = reader.String("action");
  binding.isComposite = reader.Bool("isComposite", false);
  binding.isPartOfComposite = reader.Bool("isPartOfComposite", false);
  if (!Trim(binding.interactions).empty() || !Trim(binding.processors).empty())
    reader.Fail("interactions and processors on bindings are not supported; put them on the action");
  if (binding.isComposite && binding.isPartOfComposite)
    reader.Fail("a binding cannot be a composite and a part at once");
  InputAction* action = map.FindAction(binding.action);
  if (!action) reader.Fail("no action '" + binding.action + "' in map '" + map.name_ + "'");
  const int index = static_cast<int>(map.bindings_.size());
  InputActionMap::Resolved resolved;
  if (binding.isComposite) {
    resolved.composite = CompositeKind(reader, binding.path);
    composite = index;
  } else if (binding.isPartOfComposite) {
    if (composite < 0) reader.Fail("part '" + binding.name + "' follows no composite");
    resolved.role = JoinComposite(reader, map, composite, binding, index);
  } else {
    // A plain binding ends the composite, so a part after it fails instead of joining a head
    // further up.
    composite = -1;
  }
  if (!binding.isComposite) {
    try {
      resolved.controls = ControlPath::Resolve(binding.path);
    } catch (const ControlPathError& error) {
      reader.Fail(error.what());
    }
  }
  // Heads, parts and plain bindings are all listed, in file order; the number n in
  // OverrideBindingPath counts along this list.
  action->bindingIndexes_.push_back(index);
  map.bindings_.push_back(std::move(binding));
  map.resolved_.push_back(std::move(resolved));
}

InputActionMap::Composite InputActionAsset::CompositeKind(const Reader& reader, const std::string& path) {
  // Only the text before '(' decides, so "2DVector(mode=1)" becomes "2dvector" and gives Vector2D.
  std::string type = Lower(path.substr(0, path.find('(')));
  if (type == "2dvector" || type == "dpad") return InputActionMap::Composite::Vector2D;
  if (type == "1daxis" || type == "axis") return InputActionMap::Composite::Axis1D;
  reader.Fail("unknown composite type '" + path + "' (2DVector, Dpad or 1DAxis)");
}

// The role of `part` (binding `index`) in the composite at `composite`, which lists it among its parts.
InputActionMap::PartRole InputActionAsset::JoinComposite(const Reader& reader, InputActionMap& map, int composite,
                                                         const InputBinding& part, int index) {
  // Both references point into vectors that ReadBinding grows, so they must not be kept past its
  // push_back calls. Parts are stored as indexes, which survive that growth.
  InputActionMap::Resolved& head = map.resolved_[static_cast<size_t>(composite)];
  const InputBinding& headBinding = map.bindings_[static_cast<size_t>(composite)];
  if (headBinding.action != part.action)
    reader.Fail("part of composite '" + headBinding.name + "' is bound to another action");
  using Role = InputActionMap::PartRole;
  static const std::pair<const char*, Role> kVectorParts[] = {
      {"up", Role::Up}, {"down", Role::Down}, {"left", Role::Left}, {"right", Role::Right}};
  static const std::pair<const char*, Role> kAxisParts[] = {{"negative", Role::Negative}, {"positive", Role::Positive}};
  std::optional<Role> found;
  // Generic because the two tables are arrays of different length. Part names are compared with
  // case, unlike the composite type.
  auto match = [&](const auto& parts) {
    for (const auto& [name, role] : parts)
      if (part.name == name) found = role;
  };
  if (head.composite == InputActionMap::Composite::Vector2D)
    match(kVectorParts);
  else
    match(kAxisParts);
  if (!found) reader.Fail("composite '" + headBinding.name + "' has no part '" + part.name + "'");
  head.parts.push_back(index);
  return *found;
}

InputActionAsset::~InputActionAsset() {
  // The destructor body runs before the members are destroyed, so the maps still exist while the
  // service lets go.
  if (service_) service_->Leave(this);
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < schemes_.size(); ++i)
    if (schemes_[i].name == name) return static_cast<int>(i);
  return -1;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  // The first match in file order wins. The id test skips maps without an id; otherwise an empty
  // argument would match the first of them.
  for (const auto& map : maps_)
    if (map->Name() == nameOrId || (!map->Id().empty() && map->Id() == nameOrId)) return map.get();
  if (throwIfNotFound)
    throw InputActionAssetError(source_ + ": no action map '" + std::string(nameOrId) + "' in asset '" + name_ + "'");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
  // Splits at the first '/', so "Player/Move/Fast" looks for action "Move/Fast" in map "Player".
  // Text with a slash is not tried as a plain action name. Without a slash, the first map holding
  // the action wins.
  if (size_t slash = actionNameOrId.find('/'); slash != std::string_view::npos) {
    if (InputActionMap* map = FindActionMap(actionNameOrId.substr(0, slash)))
      if (InputAction* action = map->FindAction(actionNameOrId.substr(slash + 1))) return action;
  } else {
    for (const auto& map : maps_)
      if (InputAction* action = map->FindAction(actionNameOrId)) return action;
  }
  if (throwIfNotFound)
    throw InputActionAssetError(source_ + ": no action '" + std::string(actionNameOrId) + "' in asset '" + name_ + "'");
  return nullptr;
}

bool InputActionAsset::OverrideBindingPath(std::string_view actionName, int n, const std::string& path) {
  InputAction* action = FindAction(actionName);
  if (!action || n < 0 || n >= static_cast<int>(action->BindingIndexes().size())) return false;
  InputActionMap& map = action->ActionMap();
  // n counts the action's own bindings, while index is the place in the map's lists. If the
  // action's first binding is a composite head, n = 0 is that head and gives false, and n = 1 is
  // its next binding.
  const auto index = static_cast<size_t>(action->BindingIndexes()[static_cast<size_t>(n)]);
  if (map.bindings_[index].isComposite) return false;
  // Resolved into a local first, so that a bad path leaves both the old path and the old controls
  // in place.
  std::vector<InputControl> controls;
  try {
    controls = ControlPath::Resolve(path);
  } catch (const ControlPathError&) {
    return false;
  }
  if (controls.empty()) return false;
  map.bindings_[index].path = path;
  map.resolved_[index].controls = std::move(controls);
  ++filterGeneration_;  // the maps rebuild what their actions read
  return true;
}

// A mask with no field set matches the first binding there is. The index counts within one map, so
// a caller needs action to know which map it belongs to.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  for (const auto& map : maps_)
    for (size_t i = 0; i < map->Bindings().size(); ++i)
      if (map->Bindings()[i].Matches(mask)) {
        action = map->FindAction(map->Bindings()[i].action);
        return static_cast<int>(i);
      }
  return -1;
}

// Compares addresses, so a second asset loaded from the same text does not contain this one's
// actions.
bool InputActionAsset::Contains(const InputAction& action) const { return &action.ActionMap().Asset() == this; }

std::vector<InputAction*> InputActionAsset::Actions() const {
  std::vector<InputAction*> out;
  for (const auto& map : maps_)
    for (const auto& action : map->Actions()) out.push_back(action.get());
  return out;
}

std::vector<const InputBinding*> InputActionAsset::Bindings() const {
  std::vector<const InputBinding*> out;
  for (const auto& map : maps_)
    for (const InputBinding& binding : map->Bindings()) out.push_back(&binding);
  return out;
}

void InputActionAsset::Enable() {
  for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& map : maps_) map->Disable();
}

bool InputActionAsset::Enabled() const {
  return std::any_of(maps_.begin(), maps_.end(), [](const auto& map) { return map->Enabled(); });
}

void InputActionAsset::Update(const InputDevices& devices, double now) {
  // Read once, so every action in this update is given the same revision.
  const std::uint64_t revision = devices.StateRevision();
  for (const auto& map : maps_) {
    // Comes before the map's actions so that none of them works from an older mask, device list or
    // path.
    map->RefreshFilters();
    for (const auto& action : map->Actions()) action->Update(devices, revision, now);
  }
}

}  // namespace host
