/*
 * Runs the on-screen state of play: messages, hover and objective texts, the day's transition, the
 * pause menu, the end screens and the fade. Events and other parts call methods that switch
 * objects on and off, set the Movement and Look flags and emit events for each change.
 * RefreshView, run at each late update and by several screen methods, derives the rest from that
 * state: covered texts, key hint and captured pointer. Timed endings are scheduled with CallLater
 * under the method's name.
 */
#include "game/presentation/HUDController.h"

#include <algorithm>
#include <cmath>

#include "game/GameSingleton.h"
#include "game/flow/AudioSlider.h"
#include "game/flow/DayManager.h"
#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameSave.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/SceneLoading.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/NotesController.h"
#include "game/presentation/OptionsMenu.h"
#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/input/InputDevices.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/NumberFormat.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "input/BindingOverrides.h"
#include "input/ControlBindings.h"
#include "input/CustomInputManager.h"
#include "input/Inputs.h"
#include "input/UIController.h"

// Built once, on the first call, and then shared; callers get a reference to the same table.
const std::vector<std::pair<std::string, std::string>>& HUDController::translationDict() {
  static const std::vector<std::pair<std::string, std::string>> table = [] {
    // Translate compares whole strings, so the key has to match the English text to the last dot.
    const std::string dots(87, '.');
    return std::vector<std::pair<std::string, std::string>>{
        {"Now's not the time...", "现在不是时候..."},
        {"E to interact, left click to eat", "交互键 互动，吃键 食用食物"},
        {"Q to see current tasks", "点击任务键查看当前任务"},
        {"Esc to see controls", "暂停键 查看控制"},
        {"I should eat breakfast first...", "我应该先吃早餐..."},
        {"I should bring the lantern...", "我应该带上灯笼..."},
        {"you shouldnt be reading this" + dots, "你不该读这个" + dots},
        {"It's locked...", "它锁上了..."},
        {"No turning back now", "现在没有回头路了"},
        {"I have more to do...", "我还有更多事要做..."},
        {"I'm hungry...", "我饿了..."},
        {"I should close the door...", "我应该关上门..."},
        {"Break Fast", "吃早餐"},
        {"Feed the Pigs", "给猪猪们喂食"},
        {"Slaughter a Pig", "嘎一只猪猪"},
        {"Visit My Family", "探望墓地挚友"},
        {"Eat Dinner", "吃晚餐"},
        {"Go to Sleep", "睡觉"},
        {"Investigate the Noise", "调查异响"},
        {"Escape the Farm", "逃离农场"},
        {"Head to Town", "前往镇上"},
        {"Find Out What Happened", "查明真相"},
    };
  }();
  return table;
}

// Searches the table from the top for an exact match. A text that differs in one character, or has
// no entry, comes back in English.
std::string HUDController::Translate(const std::string& text, const GameLanguage& language) {
  // The table's keys are the English texts.
  if (language.English()) return text;
  for (const auto& [english, chinese] : translationDict())
    if (english == text) return chinese;
  return text;
}

void HUDController::OnCreate() { ClaimSingleton(instance, *this, DuplicateRemoval::Component); }

void HUDController::OnEnable() {
  DayManager::initialiseDay.Add(this, &HUDController::TransitionScreen);
  Inputs::escapeInput.Add(this, &HUDController::TogglePauseMenu);
  if (auto* focus = GetEngine().FindService<host::AppFocus>())
    focus->focusLost.Add(this, &HUDController::PauseOnFocusLoss);
}

void HUDController::OnDisable() {
  DayManager::initialiseDay.Remove(this, &HUDController::TransitionScreen);
  Inputs::escapeInput.Remove(this, &HUDController::TogglePauseMenu);
  if (auto* focus = GetEngine().FindService<host::AppFocus>())
    focus->focusLost.Remove(this, &HUDController::PauseOnFocusLoss);
}

// Puts the HUD in its resting state before the first day's screen opens. The hide methods use
// messageText, interactionHoverMessage and objectiveMessagetext without a check, so these have to
// be set in the scene.
void HUDController::OnStart() {
  GetEngine().LogNote("初始化操作界面");
  SetLargeText(GameSettings::GetBool(GetEngine().Settings(), GameSettings::LargeText));
  SetTouchControls(false);
  DisableInteractionText();
  HideObjectivesText();
  HideMessage();
  // A continued game opens its day's screen once the save is back (GameSave).
  if (!GameSave::Restoring()) TransitionScreen();
}

void HUDController::OnUpdate() {
  UpdateObjectivesWhileActive();
  const auto input = CustomInputManager::Instance();
  // The on-screen pause button is polled here, while Esc arrives through Inputs::escapeInput; both
  // end in TogglePauseMenu.
  if (input && input->Pause_Btn_OnClick) TogglePauseMenu();
}

// Run late so that it sees what this frame's updates have switched on or off.
void HUDController::OnLateUpdate() { RefreshView(); }

namespace {

host::ActiveInput ActiveDevice(const host::Engine& engine) {
  const host::InputDevices* devices = engine.FindService<host::InputDevices>();
  return devices ? devices->ActiveDevice() : host::InputDevices::DefaultActiveInput();
}

bool Shown(const host::Ref<host::SceneObject>& object) { return object && object->ActiveSelf(); }

// Changes only whether the graphics are enabled. The object's active flag stays with the methods
// that show and hide the text, so a message can time out or a hover text change while covered, and
// the right state appears when the cover goes.
void SetGraphicsShown(host::SceneObject* object, bool shown) {
  if (!object) return;
  for (host::Graphic* graphic : object->GetComponents<host::Graphic>())
    if (graphic->Enabled() != shown) graphic->SetEnabled(shown);
}

}  // namespace

// Leaves out the pause menu and the fade on purpose of its use: DisablePauseMenu asks it what
// still holds the player once the menu is gone. Counting the menu would make the answer true at
// each close.
bool HUDController::PlayerHeld() const {
  const NotesController* notes = NotesController::instance.Get();
  return Shown(transitionImage) || Shown(endScreen) || Shown(endScreen2) || (notes && notes->NoteOpen());
}

bool HUDController::ViewCovered() const {
  return pauseMenuOpen || PlayerHeld() || (fadeToBlack && fadeToBlack->GetOwner().ActiveSelf());
}

void HUDController::RefreshView() {
  const bool covered = ViewCovered();
  // coveredShown_ holds the last state applied, so the graphics are touched only on a change. The
  // touch panel's tip is told on each call.
  if (covered != coveredShown_) {
    coveredShown_ = covered;
    SetGraphicsShown(messageText ? &messageText->GetOwner() : nullptr, !covered);
    SetGraphicsShown(interactionHoverMessage ? &interactionHoverMessage->GetOwner() : nullptr, !covered);
    SetGraphicsShown(interactionKeyHint ? &interactionKeyHint->GetOwner() : nullptr, !covered);
    SetGraphicsShown(crosshairImage.Get(), !covered);
  }
  if (UIController* panel = CustomInputManager::Panel()) panel->CoverTip(covered);
  if (host::Text* hint = interactionKeyHint.Get()) {
    const std::string& key = KeyHintText();
    // The hint follows the hover text: it shows only while that is active and there is a key to
    // name, which on touch there is not.
    const bool hintShown = interactionHoverMessage && interactionHoverMessage->GetOwner().ActiveSelf() && !key.empty();
    if (hint->GetText() != key) hint->SetText(key);
    if (hint->GetOwner().ActiveSelf() != hintShown) hint->GetOwner().SetActive(hintShown);
  }
  // The pointer is held for mouse look only while playing; touch play needs it free.
  const bool fullScreen = Shown(transitionImage) || Shown(endScreen) || Shown(endScreen2) ||
                          (fadeToBlack && fadeToBlack->GetOwner().ActiveSelf());
  // An open note covers the HUD texts but does not free the pointer, which is why fullScreen is
  // worked out apart from ViewCovered.
  SetPointerCaptured(!pauseMenuOpen && !fullScreen && ActiveDevice(GetEngine()) != host::ActiveInput::Touch);
}

// RefreshView asks for this at each late update, so the text is cached under the device and the
// override revision, and rebuilt only when one of them changes. The reference returned is to
// hintText_ itself, which a later call may rewrite.
const std::string& HUDController::KeyHintText() {
  const host::ActiveInput device = ActiveDevice(GetEngine());
  const std::uint64_t revision = BindingOverrides::Of(GetEngine()).Revision();
  if (device == hintDevice_ && revision == hintRevision_) return hintText_;
  hintDevice_ = device;
  hintRevision_ = revision;
  hintText_.clear();
  if (device != host::ActiveInput::Touch) {
    // Made on first need; while the device is touch, no action asset is created for the hint.
    if (!hintBindings_) hintBindings_.emplace(nullptr, GetEngine().FindService<BindingOverrides>());
    const auto names = ControlBindings(hintBindings_->asset.get(), nullptr).Names(device, {"Player/Interact"}, {});
    // Only the first bound control is shown: the names "E" and "F" would give "[E]".
    if (!names.empty()) hintText_ = "[" + names.front() + "]";
  }
  return hintText_;
}

// The pending HideMessage has to be cancelled first. With a lifetime of 3 seconds, a second
// message shown 2 seconds after the first would otherwise vanish after 1 second.
void HUDController::ShowMessage(std::string text) {
  CancelCall("HideMessage");
  showingMessage = true;
  const std::string shown = Translate(text, GameLanguage::Of(GetEngine()));
  messageText->SetText(shown);
  messageText->GetOwner().SetActive(true);
  GetEngine().Emit("message", {{"text", shown}});
  CallLater("HideMessage", messageLifetime);
}

void HUDController::HideMessage() {
  showingMessage = false;
  messageText->GetOwner().SetActive(false);
}

void HUDController::EnableInteractionText(std::string text) {
  // Compared before the label is changed and before text is moved away on the next line. Repeating
  // the same text emits no further event.
  const bool changed = !interactionHoverMessage->GetOwner().ActiveSelf() || interactionHoverMessage->GetText() != text;
  interactionHoverMessage->SetText(std::move(text));
  interactionHoverMessage->GetOwner().SetActive(true);
  if (changed) GetEngine().Emit("hover", {{"text", interactionHoverMessage->GetText()}});
}

void HUDController::DisableInteractionText() {
  // Read before hiding, so that only a text that was up emits the null "hover" event.
  const bool changed = interactionHoverMessage->GetOwner().ActiveSelf();
  interactionHoverMessage->GetOwner().SetActive(false);
  if (changed) GetEngine().Emit("hover", {{"text", nullptr}});
}

void HUDController::ShowObjectivesText() {
  // A call while the objectives are up does nothing, so it does not extend their time either.
  if (showingObjectives) return;
  SetObjectivesText();
  objectiveMessagetext->GetOwner().SetActive(true);
  showingObjectives = true;
  GetEngine().Emit("objectives", {{"text", objectiveMessagetext->GetText()}});
  CallLater("HideObjectivesText", objectiveLifetime);
}

void HUDController::UpdateObjectivesWhileActive() {
  if (!showingObjectives) return;
  // The objectives may change while they are on screen, so the text is fetched again each frame
  // and compared with the old one; an event goes out only when it differs.
  const std::string before = objectiveMessagetext->GetText();
  SetObjectivesText();
  if (objectiveMessagetext->GetText() != before)
    GetEngine().Emit("objectives", {{"text", objectiveMessagetext->GetText()}});
}

void HUDController::HideObjectivesText() {
  // Calling this with nothing shown still hides the label but emits no event, as when OnStart
  // clears the HUD.
  const bool wasShowing = showingObjectives;
  showingObjectives = false;
  objectiveMessagetext->GetOwner().SetActive(false);
  if (wasShowing) GetEngine().Emit("objectives", {{"text", nullptr}});
}

void HUDController::SetObjectivesText() {
  // ObjectiveManager has to exist by now; the instance is used without a check. An empty text
  // skips the translation.
  const std::string text = ObjectiveManager::instance->GetCurrentObjectivesText();
  objectiveMessagetext->SetText(text.empty() ? text : Translate(text, GameLanguage::Of(GetEngine())));
}

void HUDController::EnableCrosshair(bool enable) { crosshairImage->SetActive(enable); }

// Takes control from the player, shows the day's screen and schedules EndTransitionScreen, which
// gives control back. Called for each initialiseDay event, and from OnStart unless a save is being
// restored. Movement, Look and transitionImage are used unchecked and must be there.
void HUDController::TransitionScreen() {
  SetTouchControls(false);
  GetEngine().LogInfo("Start transition screen");
  Movement::instance->movementEnabled = false;
  Look::instance->lookEnabled = false;
  transitionImage->SetActive(true);
  // Without a DayManager the screen shows day 1.
  const int day = DayManager::instance ? DayManager::instance->currentDay : 1;
  const std::string label =
      GameLanguage::Of(GetEngine()).English() ? "Day " + std::to_string(day) : "第 " + std::to_string(day) + " 天";
  GetEngine().Emit("screen", {{"name", "transition"}, {"shown", true}, {"day", day}, {"text", label}});
  if (host::Text* text = dayLabel.Get()) {
    text->SetText(label);
    // A label routine left over from an earlier screen would go on writing the same label's colour
    // and hide it too early.
    if (dayLabelRoutine_) StopRoutine(*dayLabelRoutine_);
    dayLabelRoutine_ = StartRoutine(DayLabelRoutine());
  }
  CallLater("EndTransitionScreen", transitionScreenDuration);
  // Covers the texts and frees the pointer at once instead of at the next late update.
  RefreshView();
}

host::Routine HUDController::DayLabelRoutine() {
  host::Text& text = *dayLabel;
  text.GetOwner().SetActive(true);
  // A negative duration counts as 0; the loop is then skipped and the label hidden in the same
  // call.
  const float duration = std::max(transitionScreenDuration, 0.0f);
  // In over the first quarter, out over the last: gone before the screen lifts.
  const float fade = std::max(duration * 0.25f, 1e-3f);
  host::Color color = text.color;
  for (float elapsed = 0.0f; elapsed < duration; elapsed += Time().DeltaTime()) {
    // The smaller of the two ramps wins. With a duration of 4 seconds the fade is 1 second: alpha
    // is 0.5 after 0.5 s, 1 from 1 s to 3 s, and 0.5 again at 3.5 s.
    color.a = std::clamp(std::min(elapsed / fade, (duration - elapsed) / fade), 0.0f, 1.0f);
    text.color = color;
    co_await host::NextFrame();
  }
  color.a = 0.0f;
  text.color = color;
  text.GetOwner().SetActive(false);
}

// Gives back what TransitionScreen took. The image has to be hidden before ShowTouchControlsAsHeld
// runs, because that method keeps the touch controls away while transitionImage is active.
void HUDController::EndTransitionScreen() {
  Movement::instance->movementEnabled = true;
  Look::instance->lookEnabled = true;
  if (ObjectiveManager::instance->finalDayObjectives) DayManager::instance->familyPile->SetActive(true);
  transitionImage->SetActive(false);
  EmitScreen("transition", false);
  if (GameSave* save = GameSave::instance.Get()) save->RequestSave();
  if (pauseMenuOpen)
    SetTouchControls(false);
  else
    ShowTouchControlsAsHeld();
  RefreshView();
}

void HUDController::EnablePauseMenu() {
  // Nor under the fade: the way out to the main menu is taken.
  if (!canPause || (fadeToBlack && fadeToBlack->GetOwner().ActiveSelf())) return;
  // Remembered only on the call that opens the menu. A second call would read the false values
  // written below and lose the state to return to.
  if (!pauseMenuOpen) {
    movementBeforePause_ = Movement::instance->movementEnabled;
    lookBeforePause_ = Look::instance->lookEnabled;
  }
  // The menu stands alone: a note open under it waits, hidden, until the menu closes.
  if (NotesController* notes = NotesController::instance.Get()) notes->CoverPage(true);
  pauseMenu->SetActive(true);
  Look::instance->lookEnabled = false;
  Movement::instance->movementEnabled = false;
  pauseMenuOpen = true;
  AudioSlider::instance->MuteAudio();
  // The scale stops game time for the length of the menu. DisablePauseMenu sets it to 1, not to an
  // earlier value.
  GetEngine().SetGameTimeScale(0.0f);
  EmitScreen("pause", true);
  RefreshView();
}

// May also be called with no menu open, as FadeToBlackFaster can do. It then sends no "pause"
// event, but still restores sound and time scale, and switches look and movement on if nothing
// holds the player.
void HUDController::DisablePauseMenu() {
  const bool wasOpen = pauseMenuOpen;
  // Closing the menu gives back only what the menu took: the transition, a note or an end screen
  // still holds the player (and keeps the touch controls away) until it ends.
  const bool held = PlayerHeld();
  // Has to run before the flags change below: it tests for a menu that is open and has movement
  // switched off.
  if (!Movement::instance->movementEnabled && pauseMenuOpen) ShowTouchControlsAsHeld();
  pauseMenu->SetActive(false);
  if (!held) {
    Look::instance->lookEnabled = true;
    Movement::instance->movementEnabled = true;
  } else if (wasOpen) {
    // With the menu opened over a transition screen, both flags were false beforehand, so both
    // stay false and the screen keeps its hold.
    Look::instance->lookEnabled = lookBeforePause_;
    Movement::instance->movementEnabled = movementBeforePause_;
  }
  // From here on only wasOpen tells whether a menu was closed; RefreshView below needs the flag
  // already cleared to uncover the texts.
  pauseMenuOpen = false;
  if (NotesController* notes = NotesController::instance.Get()) notes->CoverPage(false);
  AudioSlider::instance->UnmuteAudio();
  GetEngine().SetGameTimeScale(1.0f);
  if (wasOpen) EmitScreen("pause", false);
  RefreshView();
}

// Picks the touch controls by what holds the player: none under a transition or end screen, only
// the part behind the second flag while a note is open, and otherwise the full set. A full screen
// takes precedence over a note.
void HUDController::ShowTouchControlsAsHeld() {
  const NotesController* notes = NotesController::instance.Get();
  if (Shown(transitionImage) || Shown(endScreen) || Shown(endScreen2))
    SetTouchControls(false);
  else if (notes && notes->NoteOpen())
    SetTouchControls(false, true);
  else
    SetTouchControls(true);
}

void HUDController::TogglePauseMenu() {
  // Esc and the pause button go back from the options screen first.
  if (OptionsMenu::TakesEscape()) return;
  if (pauseMenuOpen) {
    DisablePauseMenu();
    ShowTouchControlsAsHeld();
  } else {
    // The controls go before the menu opens; the closing branch brings them back after the menu
    // has gone.
    SetTouchControls(false);
    EnablePauseMenu();
  }
}

void HUDController::PauseOnFocusLoss() {
  // Losing focus may only open the menu. Without the test, a loss of focus during a pause would
  // close it and let the game run on in the background.
  if (!pauseMenuOpen) TogglePauseMenu();
}

// Scales the font together with its box, so that the larger text keeps its room. Labels that are
// not set are skipped, and one without a RectTransform gets only the larger font.
void HUDController::SetLargeText(bool large) {
  const std::array<host::Text*, 4> texts = {messageText.Get(), interactionHoverMessage.Get(),
                                            objectiveMessagetext.Get(), interactionKeyHint.Get()};
  for (size_t i = 0; i < texts.size(); ++i) {
    host::Text* text = texts[i];
    if (!text) continue;
    host::RectTransform* rect = text->GetComponent<host::RectTransform>();
    // The original size is stored once for each label, and each call starts from it. Were the
    // scale 1.5, a font of 20 would become 30 however often large text is switched on, and return
    // to exactly 20 when it is switched off.
    if (!baseTextSizes_[i]) baseTextSizes_[i] = TextSize{text->fontSize, rect ? rect->sizeDelta : glm::vec2(0.0f)};
    const float factor = large ? kLargeTextScale : 1.0f;
    text->fontSize = static_cast<int>(std::lround(static_cast<float>(baseTextSizes_[i]->fontSize) * factor));
    if (rect) rect->sizeDelta = baseTextSizes_[i]->rect * factor;
  }
}

void HUDController::ChangeMouseSensText(float value) { mouseSensValueText->SetText(host::FormatGrouped(value, 1)); }

void HUDController::ChangeMasterVolumeText(float value) { masterVolumeValueText->SetText(host::FormatShortest(value)); }

// Leaves the movement and look flags alone. While the screen is active PlayerHeld is true, so
// closing a pause menu over it restores the earlier flags instead of freeing the player.
// ShowEndScreen2 works the same way.
void HUDController::ShowEndScreen() {
  SetTouchControls(false);
  endScreen->SetActive(true);
  EmitScreen("end1", true);
  RefreshView();
}

void HUDController::ShowEndScreen2() {
  SetTouchControls(false);
  endScreen2->SetActive(true);
  EmitScreen("end2", true);
  RefreshView();
}

// Ends a run for good: besides fading it records the knowledge flag in the settings and removes
// the save. The routine goes on over the following frames while the rest of this method runs at
// once.
void HUDController::FadeToBlack() {
  StartRoutine(FadeToBlackCoroutine(fadeToBlackDuration));
  GameState::hasKnowledge(GetEngine().Settings(), true);
  GameSave::RemoveSave(GetEngine());
  SceneLoading::instance->LoadMainMenu(3.0f);
}

// Leaves for the main menu but, unlike FadeToBlack, keeps the save. The pause menu is closed first
// because that sets the time scale back to 1, and the fade counts game time. The touch controls
// are hidden afterwards, since closing the menu can bring them back.
void HUDController::FadeToBlackFaster() {
  DisablePauseMenu();
  SetTouchControls(false);
  StartRoutine(FadeToBlackCoroutine(1.0f));
  SceneLoading::instance->LoadMainMenu(5.0f);
}

host::Routine HUDController::FadeToBlackCoroutine(float duration) {
  // Being active is what marks the fade elsewhere: EnablePauseMenu refuses to open and ViewCovered
  // hides the texts. The routine does not switch it off again, so both hold after the fade has
  // finished.
  fadeToBlack->GetOwner().SetActive(true);
  EmitScreen("fade", true);
  float elapsed = 0.0f;
  host::Color color = fadeToBlack->color;
  color.a = 0.0f;
  fadeToBlack->color = color;
  // A duration of 0 skips the loop, so nothing is divided by zero and the screen turns black at
  // once.
  while (elapsed < duration) {
    elapsed += Time().DeltaTime();
    // Time is added before the alpha is worked out: with a duration of 1 second and frames of 0.1
    // s, the first frame already shows 0.1. The clamp covers a last frame that runs past the end.
    color.a = std::clamp(elapsed / duration, 0.0f, 1.0f);
    fadeToBlack->color = color;
    co_await host::NextFrame();
  }
  color.a = 1.0f;
  fadeToBlack->color = color;
}

void HUDController::SetTouchControls(bool isOpen, bool isOpen_E) {
  // Without a touch panel this does nothing, so callers need not ask which device is in use.
  if (UIController* panel = CustomInputManager::Panel()) panel->ShowOrClose_AllUI(isOpen, isOpen_E, false, false);
}

// RefreshView repeats this at each late update, so a capture or release made elsewhere lasts only
// until then.
void HUDController::SetPointerCaptured(bool captured) {
  if (auto* cursor = GetEngine().FindService<host::CursorState>()) {
    if (captured)
      cursor->Capture();
    else
      cursor->Release();
  }
}

// The plain form of the "screen" event; TransitionScreen sends its own when it opens, with the day
// and label added.
void HUDController::EmitScreen(const char* name, bool shown) const {
  GetEngine().Emit("screen", {{"name", name}, {"shown", shown}});
}

// "HideMessage", "HideObjectivesText" and "EndTransitionScreen" are also the strings passed to
// CallLater above, so a rename has to change both places.
HOST_REGISTER(HUDController) {
  type.Base<host::Component>()
      .StaticField("instance", &HUDController::instance)
      .Field("objectiveLifetime", &HUDController::objectiveLifetime)
      .Field("messageLifetime", &HUDController::messageLifetime)
      .Field("messageText", &HUDController::messageText)
      .Field("interactionHoverMessage", &HUDController::interactionHoverMessage)
      .Field("objectiveMessagetext", &HUDController::objectiveMessagetext)
      .Field("crosshairImage", &HUDController::crosshairImage)
      .Field("transitionImage", &HUDController::transitionImage)
      .Field("transitionScreenDuration", &HUDController::transitionScreenDuration)
      .Field("pauseMenu", &HUDController::pauseMenu)
      .Field("mouseSensValueText", &HUDController::mouseSensValueText)
      .Field("masterVolumeValueText", &HUDController::masterVolumeValueText)
      .Field("endScreen", &HUDController::endScreen)
      .Field("endScreen2", &HUDController::endScreen2)
      .Field("canPause", &HUDController::canPause)
      .Field("fadeToBlack", &HUDController::fadeToBlack)
      .Field("fadeToBlackDuration", &HUDController::fadeToBlackDuration)
      .Field("showingMessage", &HUDController::showingMessage)
      .Field("showingObjectives", &HUDController::showingObjectives)
      .Field("pauseMenuOpen", &HUDController::pauseMenuOpen)
      .Field("interactionKeyHint", &HUDController::interactionKeyHint)
      .Field("dayLabel", &HUDController::dayLabel)
      .Method("ShowMessage", &HUDController::ShowMessage)
      .Method("HideMessage", &HUDController::HideMessage)
      .Method("EnableInteractionText", &HUDController::EnableInteractionText)
      .Method("DisableInteractionText", &HUDController::DisableInteractionText)
      .Method("ShowObjectivesText", &HUDController::ShowObjectivesText)
      .Method("UpdateObjectivesWhileActive", &HUDController::UpdateObjectivesWhileActive)
      .Method("HideObjectivesText", &HUDController::HideObjectivesText)
      .Method("EnableCrosshair", &HUDController::EnableCrosshair)
      .Method("TransitionScreen", &HUDController::TransitionScreen)
      .Method("EndTransitionScreen", &HUDController::EndTransitionScreen)
      .Method("EnablePauseMenu", &HUDController::EnablePauseMenu)
      .Method("DisablePauseMenu", &HUDController::DisablePauseMenu)
      .Method("TogglePauseMenu", &HUDController::TogglePauseMenu)
      .Method("ChangeMouseSensText", &HUDController::ChangeMouseSensText)
      .Method("ChangeMasterVolumeText", &HUDController::ChangeMasterVolumeText)
      .Method("ShowEndScreen", &HUDController::ShowEndScreen)
      .Method("ShowEndScreen2", &HUDController::ShowEndScreen2)
      .Method("FadeToBlack", &HUDController::FadeToBlack)
      .Method("FadeToBlackFaster", &HUDController::FadeToBlackFaster);
}
