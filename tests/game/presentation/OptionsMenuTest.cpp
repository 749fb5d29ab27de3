// The options screen of the shipped menus, driven through the input devices as a player would: each
// option changes, takes effect, is saved and is there again after a restart; every input device
// works it; rebinding swaps conflicts; the pause menu's Esc goes back to the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "support/TestWorld.h"
#include "game/flow/AudioSlider.h"
#include "game/flow/GameSave.h"
#include "game/flow/MainMenu.h"
#include "host/platform/SaveFile.h"
#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"
#include "game/player/Interactable.h"
#include "game/player/Look.h"
#include "game/presentation/ControlsRow.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/OptionsApplier.h"
#include "game/presentation/OptionsMenu.h"
#include "host/AssetStore.h"
#include "host/audio/AudioMixer.h"
#include "host/input/InputDevices.h"
#include "support/TempDir.h"
#include "host/render/Camera.h"
#include "host/ui/Text.h"
#include "input/ControlBindings.h"
#include "input/PlayerInput.h"

namespace {

using testing_support::TestWorld;
using Value = host::SettingsStore::Value;
using Step = std::function<void(host::InputDevices&)>;

// The options canvas is laid out at 1920 x 1080; the headless view is 1280 x 720.
glm::vec2 OnScreen(float x, float y) { return {(960.0f + x) * 2.0f / 3.0f, (540.0f + y) * 2.0f / 3.0f}; }
// Already in pixels of the 1280 x 720 view, so it goes to Click as it is, without OnScreen.
const glm::vec2 kMainMenuOptions = {1147.0f, 657.0f};
// Tabs lie 316 canvas units apart. Page 4 is at x = -632 + 4 * 316 = 632, which OnScreen turns
// into about (1061, 617).
glm::vec2 Tab(int page) { return OnScreen(-632.0f + 316.0f * static_cast<float>(page), 385.0f); }
// Rows go down the canvas in steps of 76, and y grows upwards. The caller picks x, as a row can be
// worked at more than one place along its width.
glm::vec2 RowPoint(int row, float x) { return OnScreen(x, 262.0f - 76.0f * static_cast<float>(row)); }

// The result is in decibels, not in the percent the menu shows, so a stored 90 has to be compared
// with 20 * log10(0.9), about -0.92.
float MixerLevel(TestWorld& world, const std::string& mixer) {
  float decibels = 0.0f;
  world.engine.Assets().Get<host::AudioMixer>(mixer).GetFloat("Volume", decibels);
  return decibels;
}

// Plays a queue of input steps into the world's devices, one step for each time the devices ask
// this source. The source keeps a pointer to this object and is not taken back, so a Player must
// stay alive, and in place, for as long as its world runs frames.
class Player {
 public:
  explicit Player(TestWorld& world) : world_(world) {
    world.input.Devices().AddSource([this](host::InputDevices& devices) {
      // With nothing queued the devices keep their last state, so a key that was set down stays
      // down until a later step lets it go.
      if (steps_.empty()) return;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      // An empty step is a pause: it uses up its turn without touching the devices.
      if (step) step(devices);
    });
  }
  // Each call queues its frames and runs them.
  void Key(host::Key key) {
    // Press and release are separate steps, so the key is down for a while; set in one step, the
    // release would overwrite the press before the game could see it.
    Run({[key](host::InputDevices& d) { d.SetKey(key, true); },
         [key](host::InputDevices& d) { d.SetKey(key, false); }});
  }
  void Keys(host::Key key, int times) {
    for (int i = 0; i < times; ++i) Key(key);
  }
  void Button(host::GamepadButton button) {
    Run({[button](host::InputDevices& d) { d.SetGamepadButton(button, true); },
         [button](host::InputDevices& d) { d.SetGamepadButton(button, false); }});
  }
  void Click(glm::vec2 point) {
    // The pointer arrives a step before the button goes down, so the press falls on a control the
    // pointer is already over.
    Run({[point](host::InputDevices& d) { d.MoveMouseTo(point); },
         [](host::InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); },
         [](host::InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, false); }});
  }
  void Tap(glm::vec2 point) {
    // The finger needs the same id, 7, for down and up. The empty last step leaves a turn with no
    // input after the finger is lifted.
    Run({[point](host::InputDevices& d) { d.TouchDown(7, point); }, [](host::InputDevices& d) { d.TouchUp(7); }, {}});
  }
  void Run(std::vector<Step> steps) {
    for (Step& step : steps) steps_.push_back(std::move(step));
    while (!steps_.empty()) world_.Run(1.0f / 60.0f);
    // One more frame after the queue is empty, so the game can act on the last step before the
    // test looks at the result.
    world_.Run(1.0f / 60.0f);
  }

 private:
  TestWorld& world_;
  std::deque<Step> steps_;
};

OptionsMenu& Menu() { return *OptionsMenu::instance; }

// Turns to `page` with Tab and walks down to `row` with the arrows.
void GoTo(Player& player, int page, int row) {
  const int pages = 5;
  // Tab goes forwards only, so a lower page is reached by wrapping round. In C++ -4 % 5 is -4,
  // hence the added 5: from page 4 to page 0 gives (-4 + 5) % 5 = 1 press.
  player.Keys(host::Key::Tab, ((page - Menu().Page()) % pages + pages) % pages);
  // Row() is read after the page has turned. A target above the current row gives a negative count
  // and so no presses at all; callers must therefore ask for rows in downward order within a page.
  player.Keys(host::Key::DownArrow, row - Menu().Row());
}

// One option of the menu: the keys that change it once its row is selected, then the setting and
// the value that must be stored. `applied` checks the effect in the running world and may be
// empty, which leaves just the stored value and the event to check.
struct OptionCase {
  const char* name;
  int page, row;
  std::vector<host::Key> keys;
  const char* key;
  Value stored;
  std::function<void(TestWorld&)> applied;
};

std::vector<OptionCase> OptionCases() {
  using host::Key;
  using G = GameSettings;
  // The order matters: one world goes through the whole list, and GoTo can't move up within a
  // page. Keep the rows of a page ascending when adding a case.
  return {
      {"language",
       0,
       0,
       {Key::RightArrow},
       G::Language,
       std::string("en"),
       [](TestWorld& world) {
         EXPECT_TRUE(world.services.language.English());
         EXPECT_EQ(world.LabelOf("Start Button"), "Start");
       }},
      {"fullscreen", 0, 1, {Key::Enter}, G::Fullscreen, 1, {}},
      {"window size",
       0,
       2,
       {Key::RightArrow},
       G::WindowWidth,
       1366,
       [](TestWorld& world) { EXPECT_EQ(world.settings.GetInt(G::WindowHeight), 768); }},
      {"vsync", 0, 3, {Key::Enter}, G::VSync, 0, {}},
      {"frame cap", 0, 4, {Key::RightArrow}, G::MaxFps, 30, {}},
      {"quality", 1, 0, {Key::RightArrow}, G::Quality, std::string("low"), {}},
      {"brightness", 1, 1, {Key::RightArrow}, G::Brightness, 1.05f, {}},
      {"field of view",
       1,
       2,
       {Key::RightArrow, Key::RightArrow},
       G::FieldOfView,
       67.0f,
       [](TestWorld& world) {
         // Two presses of one degree each take the view from 65 to 67, and the camera in the scene
         // must follow without a reload.
         EXPECT_EQ(world.engine.FindWithTag("MainCamera")->GetComponent<host::Camera>()->fieldOfView, 67.0f);
       }},
      {"master volume",
       2,
       0,
       {Key::RightArrow},
       G::MasterVolume,
       65.0f,
       [](TestWorld& world) {
         // The master volume is held against the slider's own conversion, while the three volumes
         // below are held against 20 * log10 of the fraction.
         EXPECT_NEAR(MixerLevel(world, "audio/mixers/Master"), AudioSlider::SliderToDecibels(65.0f), 1e-4f);
       }},
      {"music",
       2,
       1,
       {Key::LeftArrow, Key::LeftArrow},
       G::MusicVolume,
       90.0f,
       [](TestWorld& world) { EXPECT_NEAR(MixerLevel(world, "audio/mixers/Music"), 20.0f * std::log10(0.9f), 1e-4f); }},
      {"ambience",
       2,
       2,
       {Key::LeftArrow},
       G::AmbienceVolume,
       95.0f,
       [](TestWorld& world) {
         // One press to the left takes off 5, so 95 is stored and the mixer must stand at about
         // -0.45 dB.
         EXPECT_NEAR(MixerLevel(world, "audio/mixers/Ambience"), 20.0f * std::log10(0.95f), 1e-4f);
       }},
      {"effects",
       2,
       3,
       {Key::LeftArrow, Key::LeftArrow, Key::LeftArrow, Key::LeftArrow},
       G::EffectsVolume,
       80.0f,
       [](TestWorld& world) {
         // Four presses of 5 lead to 80, about -1.94 dB.
         EXPECT_NEAR(MixerLevel(world, "audio/mixers/Effects"), 20.0f * std::log10(0.8f), 1e-4f);
       }},
      {"sensitivity", 3, 0, {Key::RightArrow}, G::MouseSensitivity, 21.0f, {}},
      {"invert look", 3, 1, {Key::Enter}, G::InvertY, 1, {}},
      {"use binding",
       3,
       2,
       {Key::Enter, Key::F},
       G::Bindings,
       std::string(R"([{"action":"Player/Interact","binding":0,"path":"<Keyboard>/f"}])"),
       [](TestWorld& world) {
         // Builds a new input object from the world's bindings instead of asking the menu, so the
         // check shows that the new key reaches inputs created after the change.
         const PlayerInput fresh(nullptr, &world.services.bindings);
         EXPECT_EQ(ControlBindings(fresh.asset.get(), nullptr)
                       .Text(host::ActiveInput::KeyboardMouse, {"Player/Interact"}, {}),
                   "F");
       }},
      {"captions",
       4,
       0,
       {Key::Enter},
       G::Captions,
       1,
       [](TestWorld& world) { EXPECT_TRUE(world.services.options.captions); }},
      {"larger text",
       4,
       1,
       {Key::Enter},
       G::LargeText,
       1,
       [](TestWorld& world) { EXPECT_TRUE(world.services.options.largeText); }},
      {"reduced motion",
       4,
       2,
       {Key::Enter},
       G::ReducedMotion,
       1,
       [](TestWorld& world) { EXPECT_TRUE(world.services.options.reducedMotion); }},
  };
}

TEST(OptionsMenuTest, EveryOptionIsSetByTheKeyboardTakesEffectIsSavedAndIsThereAfterARestart) {
  testing_support::TempDir folder;
  const auto cases = OptionCases();
  {
    // Both worlds share the folder, and the end of this block destroys the first before the second
    // is made, so the values the second finds in its settings have come through the folder.
    TestWorld world({.settingsDir = folder.Path()});
    world.Load("MainMenu");
    world.Run(0.2f);
    Player player(world);
    player.Click(kMainMenuOptions);
    ASSERT_TRUE(Menu().IsOpen());
    for (const OptionCase& c : cases) {
      SCOPED_TRACE(c.name);
      GoTo(player, c.page, c.row);
      ASSERT_EQ(Menu().Page(), c.page);
      ASSERT_EQ(Menu().Row(), c.row);
      // Throws away the events of earlier cases, so the search below can't be satisfied by one of
      // them.
      world.Take("setting");
      for (host::Key key : c.keys) player.Key(key);
      const host::SettingsStore::Value* stored = world.settings.Find(c.key);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(*stored, c.stored);
      bool emitted = false;
      // Looks for the key among the events instead of expecting a single one, since one press can
      // save several settings: the window size stores a width and a height.
      for (const auto& event : world.Take("setting")) emitted = emitted || event["key"] == c.key;
      EXPECT_TRUE(emitted);
      if (c.applied) c.applied(world);
    }
    player.Key(host::Key::Escape);
    EXPECT_FALSE(Menu().IsOpen());
  }
  // A restart: the same values, shown as set.
  TestWorld again({.settingsDir = folder.Path()});
  again.services.language.Set(GameLanguage::Id::English);  // what the start-up takes from the setting
  // The stored values must come through validation unchanged, as the loop below compares them with
  // the same cases again.
  GameSettings::Validate(again.settings, again.log);
  again.Load("MainMenu");
  again.Run(0.2f);
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const host::SettingsStore::Value* stored = again.settings.Find(c.key);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, c.stored);
  }
  EXPECT_EQ(Menu().ValueText(2, 1), "90");
  EXPECT_EQ(Menu().ValueText(1, 1), "1.05");
  EXPECT_EQ(Menu().ValueText(0, 2), "1366 x 768");
  // The keyboard key stands before the bar and the gamepad button after it; the case rebound just
  // the keyboard half.
  EXPECT_EQ(Menu().ValueText(3, 2), "F | Y");
  // The menu has not been opened in this world, so the mixer must have got its level without any
  // help from it.
  EXPECT_NEAR(MixerLevel(again, "audio/mixers/Music"), 20.0f * std::log10(0.9f), 1e-4f);
  // gtest evaluates the streamed message only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(again.Problems().empty()) << again.Problems().front();
}

// The same toggle through each device: keyboard, mouse, gamepad and touch.
TEST(OptionsMenuTest, EveryInputDeviceWorksTheScreen) {
  const std::pair<const char*, std::function<void(Player&)>> devices[] = {
      {"keyboard", [](Player& p) { GoTo(p, 4, 0), p.Key(host::Key::Enter); }},
      {"mouse", [](Player& p) { p.Click(Tab(4)), p.Click(RowPoint(0, 670.0f)); }},
      {"gamepad",
       [](Player& p) {
         // Four turns lead from page 0 to page 4, where row 0 is already selected for the South
         // button.
         for (int i = 0; i < 4; ++i) p.Button(host::GamepadButton::RightShoulder);
         p.Button(host::GamepadButton::South);
       }},
      {"touch", [](Player& p) { p.Tap(Tab(4)), p.Tap(RowPoint(0, -300.0f)); }},
  };
  for (const auto& [device, use] : devices) {
    SCOPED_TRACE(device);
    // A new world for each device: captions are a toggle, so a value left over from the previous
    // device would be switched back off.
    TestWorld world;
    world.Load("MainMenu");
    world.Run(0.2f);
    Player player(world);
    player.Click(kMainMenuOptions);
    ASSERT_TRUE(Menu().IsOpen());
    use(player);
    EXPECT_EQ(world.settings.GetInt(GameSettings::Captions), 1);
    EXPECT_TRUE(world.services.options.captions);
    // Back: Esc, B, or the Back button.
    if (std::string(device) == "gamepad")
      player.Button(host::GamepadButton::East);
    else if (std::string(device) == "keyboard")
      player.Key(host::Key::Escape);
    else
      player.Click(OnScreen(-620.0f, -482.0f));
    EXPECT_FALSE(Menu().IsOpen());
  }
}

// Bind "use" to F: the key it displaces nowhere; then give F to the tasks, which swaps them.
TEST(OptionsMenuTest, RebindingShowsAndSwapsAConflictAndResetsToTheDefaults) {
  TestWorld world;
  // Set before the scene loads, because the status checks below look for English words.
  world.services.language.Set(GameLanguage::Id::English);
  world.Load("MainMenu");
  world.Run(0.2f);
  Player player(world);
  player.Click(kMainMenuOptions);
  GoTo(player, 3, 2);
  player.Key(host::Key::Enter);
  // From here the next key is taken as the new binding and no longer as a menu command.
  EXPECT_TRUE(Menu().WaitingForControl());
  player.Key(host::Key::F);
  EXPECT_EQ(Menu().ValueText(3, 2), "F | Y");
  GoTo(player, 3, 6);  // the day's tasks, Q
  player.Key(host::Key::Enter);
  player.Key(host::Key::F);
  EXPECT_EQ(Menu().ValueText(3, 6), "F | Select");
  // The tasks had Q and took F from this row, so this row gets Q in return. The gamepad halves, Y
  // and Select, stay where they were.
  EXPECT_EQ(Menu().ValueText(3, 2), "Q | Y");
  EXPECT_NE(Menu().Status().find("swapped"), std::string::npos) << Menu().Status();
  // A walking key is refused, and Esc leaves the wait without a change.
  player.Key(host::Key::Enter);
  player.Key(host::Key::W);
  EXPECT_EQ(Menu().ValueText(3, 6), "F | Select");
  EXPECT_NE(Menu().Status().find("walking"), std::string::npos) << Menu().Status();
  player.Key(host::Key::Enter);
  player.Key(host::Key::Escape);
  EXPECT_FALSE(Menu().WaitingForControl());
  // While the menu waits for a control, Esc ends just the wait; it takes another Esc to close the
  // screen.
  EXPECT_TRUE(Menu().IsOpen());
  // The gamepad column: Right, Enter, a button.
  player.Key(host::Key::RightArrow);
  // Right has moved to the gamepad column, so this Enter waits for a button, and the keyboard half
  // must still read F afterwards.
  player.Key(host::Key::Enter);
  player.Button(host::GamepadButton::LeftShoulder);
  EXPECT_EQ(Menu().ValueText(3, 6), "F | LB");
  // Row 8 resets the controls, undoing both the swap and the gamepad change.
  GoTo(player, 3, 8);
  player.Key(host::Key::Enter);
  EXPECT_EQ(Menu().ValueText(3, 6), "Q | Select");
  EXPECT_EQ(Menu().ValueText(3, 2), "E | Y");
  // Only changes from the defaults are stored, so after the reset the list is empty.
  EXPECT_EQ(world.settings.GetString(GameSettings::Bindings), "[]");
}

// In the farm: the pause menu opens the screen, Esc goes back to the pause menu, and the game's own
// camera and look follow the options.
TEST(OptionsMenuTest, FromThePauseMenuEscGoesBackAndTheFarmFollows) {
  TestWorld world;
  world.Load("Game");
  world.Run(3.5f);
  Player player(world);
  player.Key(host::Key::Escape);
  ASSERT_TRUE(HUDController::instance->pauseMenuOpen);
  // The Options button of the pause menu, at about (340, 193) in the view.
  player.Click(OnScreen(-450.0f, -250.0f));
  ASSERT_TRUE(Menu().IsOpen());
  GoTo(player, 1, 2);
  player.Key(host::Key::RightArrow);
  EXPECT_EQ(world.engine.FindWithTag("MainCamera")->GetComponent<host::Camera>()->fieldOfView, 66.0f);
  GoTo(player, 3, 1);
  player.Key(host::Key::Enter);
  EXPECT_TRUE(Look::instance->invertY);
  // Esc goes back one level at a time: the first closes the options and leaves the pause menu up,
  // the second closes that too.
  player.Key(host::Key::Escape);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_TRUE(HUDController::instance->pauseMenuOpen);
  player.Key(host::Key::Escape);
  EXPECT_FALSE(HUDController::instance->pauseMenuOpen);
}

// Switching the language while the farm runs turns the texts on screen and in the components over.
TEST(OptionsMenuTest, TheLanguageTurnsOverWhileTheFarmRuns) {
  TestWorld world;
  world.Load("Game");
  world.Run(0.5f);
  HUDController::instance->EnablePauseMenu();  // its labels are translated when first shown
  world.Run(0.1f);
  auto resume = [&] { return world.LabelOf("Resume Button"); };
  auto breadHover = [&] {
    for (host::SceneObject* object : world.Objects())
      if (const Interactable* use = object->GetComponent<Interactable>(); use && object->name == "Bread")
        return use->hoverMessage;
    // Without the bread the comparison fails with a readable text instead of a crash.
    return std::string("no bread");
  };
  EXPECT_EQ(resume(), "继续");
  EXPECT_EQ(breadHover(), "拿起面包");
  world.settings.SetString(GameSettings::Language, "en");
  // Apply is told just the key, so the new value has to be in the settings before the call.
  OptionsApplier::Apply(world.engine, GameSettings::Language);
  EXPECT_EQ(resume(), "Resume");
  EXPECT_EQ(breadHover(), "Take the bread");

  // Switching back shows that the first change did not lose the Chinese texts it replaced.
  world.settings.SetString(GameSettings::Language, "zh");
  OptionsApplier::Apply(world.engine, GameSettings::Language);
  EXPECT_EQ(resume(), "继续");
  EXPECT_EQ(breadHover(), "拿起面包");
}

// The controls panel names the mouse and the gamepad's sticks in the game's language, as it names
// the actions, and follows a switch of the language.
TEST(OptionsMenuTest, TheControlsPanelNamesTheMouseAndTheSticksInTheGamesLanguage) {
  TestWorld world;
  world.Load("Game");
  world.Run(0.5f);
  HUDController::instance->EnablePauseMenu();
  world.Run(0.1f);
  auto row = [&](const std::string& name) { return world.Object(name).GetComponent<ControlsRow>()->value->GetText(); };
  struct Case {
    const char* language;
    std::string look, fire, leftStick, dpadUp, anyKey;
  };
  // Chinese comes round a second time, so a name kept from the English turn would be caught.
  const std::vector<Case> cases = {
      {"zh", "鼠标", "鼠标左键", "左摇杆", "十字键 ↑", "任意键"},
      {"en", "mouse", "left click", "left stick", "D-pad ↑", "any key"},
      {"zh", "鼠标", "鼠标左键", "左摇杆", "十字键 ↑", "任意键"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    world.settings.SetString(GameSettings::Language, c.language);
    OptionsApplier::Apply(world.engine, GameSettings::Language);
    // The panel is still open from the set-up or the previous turn, so it has to be closed before
    // it can be shown afresh.
    HUDController::instance->DisablePauseMenu();
    world.Step();
    HUDController::instance->EnablePauseMenu();  // the panel reads the names when shown
    world.Step();
    EXPECT_EQ(row("Look around Row"), c.look);
    EXPECT_EQ(row("Fire the handgun Row"), c.fire);
    // Asked by path, without the panel. The x axis is named after its whole stick.
    EXPECT_EQ(ControlBindings::KeyName("<Gamepad>/leftStick/x"), c.leftStick);
    EXPECT_EQ(ControlBindings::KeyName("<Gamepad>/dpad/up"), c.dpadUp);
    EXPECT_EQ(ControlBindings::KeyName("<Keyboard>/anyKey"), c.anyKey);
  }
}

// The new-game question holds the whole main menu, the Options button beside it included, until it is
// answered, by a click or a touch alike.
TEST(OptionsMenuTest, TheNewGameQuestionKeepsTheOptionsButtonUntilItIsAnswered) {
  TestWorld world;
  ASSERT_TRUE(GameSave::File(world.engine).Write({{"day", 1}}));  // Start then asks first
  world.Load("MainMenu");
  world.Run(0.2f);
  Player player(world);
  // Called directly, so no click is involved until the question is up.
  world.Object("Menu Manager").GetComponent<MainMenu>()->StartGame();
  world.Step();
  host::SceneObject& question = world.Object("New Game Panel");
  ASSERT_TRUE(question.ActiveSelf());
  // The same point opens the options at the end of the test, so it is the question that holds the
  // button back here.
  player.Click(kMainMenuOptions);
  EXPECT_FALSE(Menu().IsOpen());
  player.Tap(kMainMenuOptions);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_TRUE(question.ActiveSelf());
  player.Click(OnScreen(180.0f, -80.0f));  // No
  EXPECT_FALSE(question.ActiveSelf());
  // Answering No must leave the player in the main menu, with no game started.
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
  player.Click(kMainMenuOptions);
  EXPECT_TRUE(Menu().IsOpen());
}

}  // namespace
