/*
 * Carries stored settings into the running game. Apply reads the value of one key from the
 * SettingsStore and hands it to the object or service that uses it; a target that is not there is
 * skipped, so the value must be stored before the call. ApplyAtSceneStart repeats this for the
 * settings a new scene has to be given again.
 */
#include "game/presentation/OptionsApplier.h"

#include <cmath>
#include <exception>
#include <string>

#include "game/flow/AudioSlider.h"
#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"
#include "game/flow/RunOptions.h"
#include "game/player/Look.h"
#include "game/presentation/HUDController.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/audio/AudioMixer.h"
#include "host/platform/SettingsStore.h"
#include "host/render/Camera.h"

namespace {

using G = GameSettings;

// A mixer that cannot be loaded is logged as a warning, so the settings applied after it still get
// their turn.
void ApplyGroup(host::Engine& engine, std::string_view key) {
  const std::string mixer(OptionsApplier::MixerOf(key));
  try {
    auto& group = engine.Assets().Get<host::AudioMixer>(mixer);
    if (!group.SetFloat(host::AudioMixer::kVolume, OptionsApplier::GroupDecibels(G::GetFloat(engine.Settings(), key))))
      engine.LogWarning("the mixer " + mixer + " has no exposed \"Volume\" parameter");
  } catch (const std::exception& error) {
    engine.LogWarning(std::string("sound level ") + std::string(key) + ": " + error.what());
  }
}

// Orthographic cameras are passed over, since a field of view has no meaning for them.
void ApplyFieldOfView(host::Engine& engine) {
  const float degrees = G::GetFloat(engine.Settings(), G::FieldOfView);
  for (host::SceneObject* object : engine.FindAllWithTag("MainCamera"))
    if (host::Camera* camera = object->GetComponent<host::Camera>(); camera && !camera->orthographic)
      camera->fieldOfView = degrees;
}

}  // namespace

// Turns a share of full amplitude into decibels: 50 gives 20 * log10(0.5), about -6 dB, and 10
// gives -20 dB. Values over 100 count as 100, so a group is never amplified.
float OptionsApplier::GroupDecibels(float value) {
  // Returns before the logarithm, which has no finite value at 0.
  if (value <= 0.01f) return host::AudioMixer::kSilentDecibels;
  return std::max(host::AudioMixer::kSilentDecibels, 20.0f * std::log10(std::min(value, 100.0f) / 100.0f));
}

// Apply also uses the empty result as its test for a key that is not a sound group.
std::string_view OptionsApplier::MixerOf(std::string_view key) {
  if (key == G::MusicVolume) return "audio/mixers/Music";
  if (key == G::AmbienceVolume) return "audio/mixers/Ambience";
  if (key == G::EffectsVolume) return "audio/mixers/Effects";
  return {};
}

void OptionsApplier::Apply(host::Engine& engine, std::string_view key) {
  const host::SettingsStore& settings = engine.Settings();
  RunOptions* options = engine.FindService<RunOptions>();
  if (key == G::Language) {
    // A stored code that FromCode does not know falls back to Chinese.
    if (GameLanguage* language = engine.FindService<GameLanguage>())
      language->Set(GameLanguage::FromCode(G::GetString(settings, key)).value_or(GameLanguage::Id::Chinese));
  } else if (key == G::MasterVolume) {
    if (AudioSlider::instance) AudioSlider::instance->OnChangeSlider(G::GetFloat(settings, key));
  } else if (!MixerOf(key).empty()) {
    ApplyGroup(engine, key);
  } else if (key == G::FieldOfView) {
    ApplyFieldOfView(engine);
  } else if (key == G::MouseSensitivity) {
    if (Look::instance) Look::instance->ChangeMouseSens(G::GetFloat(settings, key));
  } else if (key == G::InvertY) {
    if (Look::instance) Look::instance->invertY = G::GetBool(settings, key);
  } else if (key == G::LargeText) {
    if (HUDController::instance) HUDController::instance->SetLargeText(G::GetBool(settings, key));
    if (options) options->largeText = G::GetBool(settings, key);
  } else if (key == G::ReducedMotion) {
    if (options) options->reducedMotion = G::GetBool(settings, key);
  } else if (key == G::Captions) {
    if (options) options->captions = G::GetBool(settings, key);
  }
}

void OptionsApplier::ApplyAtSceneStart(host::Engine& engine) {
  for (const char* key :
       {G::MusicVolume, G::AmbienceVolume, G::EffectsVolume, G::FieldOfView, G::ReducedMotion, G::Captions})
    Apply(engine, key);
  // Set directly and not through Apply, which would also call the HUD's SetLargeText.
  if (RunOptions* options = engine.FindService<RunOptions>())
    options->largeText = G::GetBool(engine.Settings(), G::LargeText);
}
