#pragma once

#include <string>

#include "host/Color.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"

namespace host {
class Light;
}

// Day and night: swaps the scene's sky, ambient light and fog between two sets and starts the
// matching ambience loop. Night falls as soon as the day's work is done.
class TimeManager : public host::Component {
 public:
  static inline host::Ref<TimeManager> instance;

  // After the start-up preload: day (true) or night (false).
  bool startDuringDay = true;
  std::string daytimeSkybox;
  host::Color daytimeColor;
  float daytimeFogDensity = 0.0f;
  host::Color daytimeFogColor;
  std::string nighttimeSkybox;
  float nighttimeFogDensity = 0.0f;
  host::Color nighttimeFogColor;
  host::Color nighttimeColor;
  // The sun (or moon) of the scene, dimmed and tinted with the time of day; optional.
  host::Ref<host::Light> sun;
  host::Color daytimeSunColor{1.0f, 1.0f, 1.0f, 1.0f};
  float daytimeSunIntensity = 1.0f;
  host::Color nighttimeSunColor{1.0f, 1.0f, 1.0f, 1.0f};
  float nighttimeSunIntensity = 1.0f;

  // The day set; the day ambience starts when the transition screen lifts.
  void TransitionToDay();
  void PlayDayAmbience();
  // The night set and the night ambience, at once.
  void TransitionToNight();
  // Draws the night set once at start-up, then goes to the starting time of day a second later.
  void PreloadShaders();
  // The part of the scene's lighting that the time of day swaps.
  struct LightingSet {
    std::string sky;
    host::Color ambient;
    host::Color fogColor;
    float fogDensity;
    host::Color sunColor;
    float sunIntensity;
  };
  // The end of the start-up preload: a second later, `original` is put back and the starting time of
  // day applied.
  host::Routine RestoreOriginalSettings(LightingSet original);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  LightingSet DaySet() const;
  LightingSet NightSet() const;
  LightingSet Current() const;
  bool preloading_ = false;          // the start-up preload's second is running
  bool nightDuringPreload_ = false;  // night fell meanwhile: the preload's end keeps it
  void Apply(const LightingSet& set);
};
