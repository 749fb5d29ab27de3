#pragma once

#include <string_view>

namespace host {
class Engine;
}

// Puts a setting the options screen changed into effect in the running game: the sound groups'
// levels, the field of view, the look, the HUD's text size, the handgun's sway, the captions and the
// language. (The window follows its settings by itself: mode, size, vsync, frame cap, quality and
// brightness.)
class OptionsApplier {
 public:
  OptionsApplier() = delete;

  // The stored value of `key` (its default when absent) now applies.
  static void Apply(host::Engine& engine, std::string_view key);
  // Everything a scene needs when it starts: groups, field of view, motion, captions.
  static void ApplyAtSceneStart(host::Engine& engine);

  // A group's slider value (0 to 100) as a level in decibels: 100 is 0 dB, 0 silent.
  static float GroupDecibels(float value);
  // The mixer asset of a group setting (MusicVolume, AmbienceVolume, EffectsVolume); empty otherwise.
  static std::string_view MixerOf(std::string_view key);
};
