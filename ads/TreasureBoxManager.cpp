/*
 * Runs one round of a fill-the-box game per enable. OnEnable empties the slider, starts the drain
 * and draws the mark; taps add to the slider while Drain takes away each frame, and OnUpdate
 * compares the result with the mark. The slider itself holds the fill, and IsFinish ends both the
 * drain and the checks.
 */
#include "ads/TreasureBoxManager.h"

#include <stdexcept>

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/platform/NumberFormat.h"
#include "host/input/InputDevices.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Slider.h"

host::Slider& TreasureBoxManager::Box() const {
  if (!BoxSlider) throw std::runtime_error("TreasureBoxManager on '" + GetOwner().name + "': BoxSlider is not set");
  return *BoxSlider;
}

void TreasureBoxManager::OnEnable() {
  host::Slider& slider = Box();
  // Cleared before the routine starts, because Drain loops only while the flag is false.
  IsFinish = false;
  slider.SetMaxValue(MaxValue);
  slider.SetValue(0.0f);
  drain_ = StartRoutine(Drain());
  // The mark lies within 20% of the maximum around its middle: for a maximum of 100, between 30
  // and 70.
  const float middle = 0.5f * slider.MaxValue();
  const float spread = 0.2f * slider.MaxValue();
  TriggerValue = GetEngine().GetRandom().Range(middle - spread, middle + spread);
  GetEngine().LogInfo("TriggerValue: " + host::FormatShortest(TriggerValue) +
                      " randomIncrement: " + host::FormatShortest(randomIncrement));
}

void TreasureBoxManager::OnDisable() { StopRoutine(drain_); }

host::Routine TreasureBoxManager::Drain() {
  while (!IsFinish) {
    host::Slider& slider = Box();
    // At the default LostSpeed of 2, a frame of 0.5 seconds takes 1 off the fill.
    slider.SetValue(GetCurrentSliderValue(slider) - Time().DeltaTime() * LostSpeed);
    co_await host::NextFrame();
  }
}

void TreasureBoxManager::OnClickOpenBox() {
  // For a MaxValue of 100 a tap adds between 5 and 30.
  randomIncrement = GetEngine().GetRandom().Range(0.05f * MaxValue, 0.3f * MaxValue);
  IncreaseSliderValue(Box(), randomIncrement);
}

void TreasureBoxManager::Close() { GetOwner().SetActive(false); }

void TreasureBoxManager::OnUpdate() {
  if (const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
      devices && !IsFinish &&
      (devices->KeyState(host::Key::Escape).wentDown ||
       devices->GamepadButtonState(host::GamepadButton::East).wentDown)) {
    // Returning here keeps a cancelled panel from also opening the box in the same frame.
    Close();
    return;
  }
  // An unset slider counts as not yet full here, whereas Box() throws for it.
  if (IsFinish || !BoxSlider || GetCurrentSliderValue(*BoxSlider) < TriggerValue) return;
  // Set before the request, so later updates do not ask again until OnEnable clears it.
  IsFinish = true;
  GetEngine().Service<host::AdService>().ShowRewardedVideoAd({""});
  GetOwner().SetActive(false);
  Play();
}

void TreasureBoxManager::Play() { GetEngine().SetGameTimeScale(1.0f); }

void TreasureBoxManager::IncreaseSliderValue(host::Slider& slider, float value) {
  slider.SetValue(GetCurrentSliderValue(slider) + value);
}

float TreasureBoxManager::GetCurrentSliderValue(const host::Slider& slider) const { return slider.Value(); }

HOST_REGISTER(TreasureBoxManager) {
  type.Base<host::Component>()
      .Field("BoxSlider", &TreasureBoxManager::BoxSlider)
      .Field("MaxValue", &TreasureBoxManager::MaxValue)
      .Field("LostSpeed", &TreasureBoxManager::LostSpeed)
      .Field("randomIncrement", &TreasureBoxManager::randomIncrement)
      .Field("TriggerValue", &TreasureBoxManager::TriggerValue)
      .Field("IsFinish", &TreasureBoxManager::IsFinish)
      .Method("OnClickOpenBox", &TreasureBoxManager::OnClickOpenBox)
      .Method("Play", &TreasureBoxManager::Play)
      .Method("Close", &TreasureBoxManager::Close);
}
