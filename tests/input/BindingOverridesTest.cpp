// The player's binding overrides: read from and written to the setting's JSON, applied to every
// action asset and mapping player, and undone when the list no longer names a binding.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/input/InputDevices.h"
#include "host/input/InputMappingService.h"
#include "host/platform/Logger.h"
#include "input/BindingOverrides.h"
#include "input/ControlBindings.h"
#include "input/PlayerInput.h"

namespace {

// Passes no mapping player, so the text comes from the action asset's bindings alone and shows
// whether an override reached that asset.
std::string InteractKeys(const PlayerInput& input) {
  return ControlBindings(input.asset.get(), nullptr).Text(host::ActiveInput::KeyboardMouse, {"Player/Interact"}, {});
}

TEST(BindingOverridesTest, TheSettingTextReadsBackAndBadEntriesAreLeftOutByName) {
  // A binding is identified by its action name and its index within that action. The round trip
  // relies on the entries' equality comparison.
  const std::vector<BindingOverride> list = {{"Player/Interact", 0, "<Keyboard>/f"},
                                             {"Mouse0", 1, "<Gamepad>/leftTrigger"}};
  EXPECT_EQ(BindingOverrides::Parse(BindingOverrides::ToJson(list)), list);
  std::vector<std::string> problems;
  // Of the four entries only the first is usable: the second is a number, the third has a negative
  // index and the fourth has no path. Each bad one yields a problem, and entries are counted from
  // 0, so the first problem names entry 1.
  const auto read = BindingOverrides::Parse(
      R"([{"action": "Player/Interact", "binding": 0, "path": "<Keyboard>/f"}, 3, {"action": "x", "binding": -1, "path": "p"},
          {"action": "y", "binding": 0}])",
      &problems);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].path, "<Keyboard>/f");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("entry 1"), std::string::npos);
  problems.clear();
  // Text that is not JSON at all gives an empty list and a single problem rather than an
  // exception.
  EXPECT_TRUE(BindingOverrides::Parse("not json", &problems).empty());
  EXPECT_EQ(problems.size(), 1u);
}

TEST(BindingOverridesTest, AssetsMadeBeforeAndAfterFollowTheListAndGoBackWhenItEmpties) {
  // Declared before the inputs that hold its address, so it is destroyed after them.
  BindingOverrides overrides;
  const PlayerInput before(nullptr, &overrides);
  EXPECT_EQ(InteractKeys(before), "E");
  // Only the first entry can take effect. The unknown action and the malformed path must neither
  // stop it nor disturb other bindings.
  overrides.Set({{"Player/Interact", 0, "<Keyboard>/f"},
                 {"Player/Nothing", 0, "<Keyboard>/g"},
                 {"Player/Interact", 1, "not a path"}});
  const PlayerInput after(nullptr, &overrides);
  // A copy has to follow the list as well, and go back with the others when the list is emptied
  // below.
  const PlayerInput copied(after);
  const PlayerInput elsewhere;  // follows no list: another world's, or none
  EXPECT_EQ(InteractKeys(before), "F");
  EXPECT_EQ(InteractKeys(after), "F");
  EXPECT_EQ(InteractKeys(copied), "F");
  EXPECT_EQ(InteractKeys(elsewhere), "E");
  // The gamepad binding named with a bad path keeps its own.
  EXPECT_EQ(ControlBindings(after.asset.get(), nullptr).Text(host::ActiveInput::Gamepad, {"Player/Interact"}, {}), "Y");
  overrides.Set({});
  EXPECT_EQ(InteractKeys(before), "E");
  EXPECT_EQ(InteractKeys(after), "E");
  EXPECT_EQ(InteractKeys(copied), "E");
}

TEST(BindingOverridesTest, AMappingPlayerFollowsTheListAndGoesBack) {
  host::Logger log;
  log.SetEcho(false);
  host::InputDevices devices;
  host::InputMappingService mapping(devices, log);
  mapping.Configure(nlohmann::json::parse(R"({"actions": [{"name": "R_Down_BtnAction", "type": "button"}],
      "players": [{"id": 0, "elements": [{"action": "R_Down_BtnAction", "control": "<Keyboard>/r"},
                                         {"action": "R_Down_BtnAction", "control": "<Mouse>/leftButton"}]}]})"),
                    "test");
  host::InputMappingPlayer& player = *mapping.GetPlayer(0);
  BindingOverrides overrides;
  // Carries the original paths from one ApplyTo call to the next. The same object must be passed
  // both times, or the second call could not tell what the override had replaced.
  BindingOverrides::MappingPaths builtIn;
  overrides.Set({{"R_Down_BtnAction", 0, "<Keyboard>/t"}});
  overrides.ApplyTo(player, builtIn);
  // Index 0 is the action's first element, so the keyboard path changes and the mouse path keeps
  // its place.
  EXPECT_EQ(player.ControlPaths("R_Down_BtnAction"), (std::vector<std::string>{"<Keyboard>/t", "<Mouse>/leftButton"}));
  overrides.Set({});
  // Setting the list does not touch a mapping player by itself; it has to be applied again for the
  // old path to return.
  overrides.ApplyTo(player, builtIn);
  EXPECT_EQ(player.ControlPaths("R_Down_BtnAction"), (std::vector<std::string>{"<Keyboard>/r", "<Mouse>/leftButton"}));
}

}  // namespace
