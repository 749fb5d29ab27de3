#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/RoutineRunner.h"

namespace host {
class Slider;
}

// On a treasure-box panel: taps fill the box, the fill drains over game time, and when it reaches a
// mark drawn each time the panel opens, the box opens: a rewarded video ad is asked for, the panel
// closes and the game time runs again.
class TreasureBoxManager : public host::Component, public host::Updates {
 public:
  host::Ref<host::Slider> BoxSlider;  // shows the fill
  float MaxValue = 0.0f;              // the slider's maximum
  float LostSpeed = 2.0f;             // fill lost per second of game time
  float randomIncrement = 0.0f;       // what the last tap added
  float TriggerValue = 0.0f;          // the fill at which the box opens
  bool IsFinish = false;              // the box has opened

  // The tap: adds a random 5% to 30% of MaxValue to the fill.
  void OnClickOpenBox();
  // Sets the game time scale to 1.
  void Play();
  // Closes the panel without opening the box (its close button, Esc, the gamepad's B); nothing else
  // changes.
  void Close();
  void IncreaseSliderValue(host::Slider& slider, float value);
  float GetCurrentSliderValue(const host::Slider& slider) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  host::Routine Drain();
  host::Slider& Box() const;

  host::RoutineId drain_{};
};
