#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/SceneObject.h"
#include "host/input/InputDevices.h"
#include "input/PlayerInput.h"

namespace host {
class Image;
class Text;
}  // namespace host
class GameLanguage;

// Everything drawn over the first-person view: the timed message line, the hover text, the objective
// list, the crosshair, the transition screen of each new day, the fade to black, the pause menu, the
// value texts of the volume and sensitivity settings and the two end screens. Owns the table that
// turns the game's built-in English messages into Chinese just before they are shown.
class HUDController : public host::Component, public host::Updates, public host::LateUpdates {
 public:
  static inline host::Ref<HUDController> instance;

  // English text to Chinese text, in insertion order; built on first use, never changed.
  static const std::vector<std::pair<std::string, std::string>>& translationDict();
  // `text` in `language`: in Chinese the table's value for it, or `text` itself when it is not a key.
  static std::string Translate(const std::string& text, const GameLanguage& language);

  float objectiveLifetime = 0.0f;
  float messageLifetime = 0.0f;
  host::Ref<host::Text> messageText;
  host::Ref<host::Text> interactionHoverMessage;
  host::Ref<host::Text> objectiveMessagetext;
  host::Ref<host::SceneObject> crosshairImage;
  host::Ref<host::SceneObject> transitionImage;
  float transitionScreenDuration = 3.0f;
  host::Ref<host::SceneObject> pauseMenu;
  host::Ref<host::Text> mouseSensValueText;
  host::Ref<host::Text> masterVolumeValueText;
  host::Ref<host::SceneObject> endScreen;
  host::Ref<host::SceneObject> endScreen2;
  // When false the pause menu cannot open (the pig man's attack).
  bool canPause = true;
  host::Ref<host::Image> fadeToBlack;
  float fadeToBlackDuration = 3.0f;
  bool showingMessage = false;
  bool showingObjectives = false;
  bool pauseMenuOpen = false;
  // Beside the hover text: the key that uses the object, for the active device ("[E]"); hidden in
  // touch mode, where the on-screen button is there.
  host::Ref<host::Text> interactionKeyHint;
  // Shows the day's number on the transition screen ("第 N 天"), fading in and out within the screen.
  host::Ref<host::Text> dayLabel;

  // The one timed message line; a new message replaces the old one and restarts its timer.
  void ShowMessage(std::string text);
  void HideMessage();
  // The hover text of the object under the crosshair, shown as given.
  void EnableInteractionText(std::string text);
  void DisableInteractionText();
  // Shows the objective list for objectiveLifetime seconds (ignored while it is shown).
  void ShowObjectivesText();
  void UpdateObjectivesWhileActive();
  void HideObjectivesText();
  void EnableCrosshair(bool enable);
  // Covers the view and freezes the player for transitionScreenDuration seconds.
  void TransitionScreen();
  void EndTransitionScreen();
  void EnablePauseMenu();
  void DisablePauseMenu();
  void TogglePauseMenu();
  // The player's "larger text": the message line, the hover text and its key hint and the objective
  // list grow by kLargeTextScale (the setting LargeText, read before the first frame).
  static constexpr float kLargeTextScale = 1.35f;
  void SetLargeText(bool large);
  void ChangeMouseSensText(float value);
  void ChangeMasterVolumeText(float value);
  void ShowEndScreen();
  void ShowEndScreen2();
  // Fades out, remembers that an ending was reached and returns to the main menu 3 s later.
  void FadeToBlack();
  // Closes the pause menu, fades out in 1 s and returns to the main menu 5 s later.
  void FadeToBlackFaster();
  host::Routine FadeToBlackCoroutine(float duration);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // A full-screen page is up (transition, note, end screen, fade) or the pause menu: the hover text,
  // the crosshair, the message line and the touch tip are hidden meanwhile.
  bool ViewCovered() const;
  // Something besides the pause menu holds the player still: the transition, an open note, an end
  // screen.
  bool PlayerHeld() const;

 private:
  void SetTouchControls(bool isOpen, bool isOpen_E = false);
  void EmitScreen(const char* name, bool shown) const;
  void SetObjectivesText();
  void SetPointerCaptured(bool captured);
  void PauseOnFocusLoss();
  // Shows the touch controls as far as what holds the player allows (all, all but E over a note, none).
  void ShowTouchControlsAsHeld();
  // Applies the cover, the pointer capture and the day label for the current state.
  void RefreshView();
  host::Routine DayLabelRoutine();
  // "[E]" for the active device's use key (empty in touch mode); worked out when the device changes.
  const std::string& KeyHintText();

  bool movementBeforePause_ = true;
  bool lookBeforePause_ = true;
  std::optional<host::RoutineId> dayLabelRoutine_;
  std::optional<bool> coveredShown_;
  std::optional<host::ActiveInput> hintDevice_;
  std::uint64_t hintRevision_ = 0;
  std::optional<PlayerInput> hintBindings_;  // only read: the bindings of the interact action
  struct TextSize {
    int fontSize = 0;
    glm::vec2 rect{0.0f};
  };
  std::array<std::optional<TextSize>, 4>
      baseTextSizes_;  // as the scene made them  // of the binding overrides the hint was worked out for
  std::string hintText_;
};
