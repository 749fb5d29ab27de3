/*
 * Switches the scene's sky, ambient light, fog and sun between a day set and a night set, and
 * starts the matching ambience. While the component is enabled, the dayDone event brings on night.
 * At start the night set is shown for one second, after which a routine settles on day or night by
 * startDuringDay. Two flags shared with TransitionToNight let that routine notice a night that
 * fell while it waited.
 */
#include "game/presentation/TimeManager.h"

#include "game/GameSingleton.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/AmbienceManager.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/render/Light.h"
#include "host/render/RenderSettings.h"
#include "host/registry/TypeBuilder.h"

void TimeManager::OnCreate() { ClaimSingleton(instance, *this); }

void TimeManager::OnEnable() { ObjectiveManager::dayDone.Add(this, &TimeManager::TransitionToNight); }

void TimeManager::OnDisable() { ObjectiveManager::dayDone.Remove(this, &TimeManager::TransitionToNight); }

void TimeManager::OnStart() { PreloadShaders(); }

// The values are matched by position, so their order must follow the fields of LightingSet, here
// and in NightSet.
TimeManager::LightingSet TimeManager::DaySet() const {
  return {daytimeSkybox, daytimeColor, daytimeFogColor, daytimeFogDensity, daytimeSunColor, daytimeSunIntensity};
}

TimeManager::LightingSet TimeManager::NightSet() const {
  return {nighttimeSkybox,     nighttimeColor,    nighttimeFogColor,
          nighttimeFogDensity, nighttimeSunColor, nighttimeSunIntensity};
}

// Without a sun the set carries an intensity of 0, which does no harm because Apply then skips the
// sun as well.
TimeManager::LightingSet TimeManager::Current() const {
  const host::RenderSettings& scene = GetEngine().Service<host::RenderSettings>();
  LightingSet set{scene.skybox, scene.ambientLight, scene.fogColor, scene.fogDensity, {}, 0.0f};
  if (sun) {
    set.sunColor = sun->color;
    set.sunIntensity = sun->intensity;
  }
  return set;
}

// The fog switch is not part of a set; both transitions turn it on themselves before calling this.
void TimeManager::Apply(const LightingSet& set) {
  host::RenderSettings& scene = GetEngine().Service<host::RenderSettings>();
  scene.skybox = set.sky;
  scene.ambientLight = set.ambient;
  scene.fogColor = set.fogColor;
  scene.fogDensity = set.fogDensity;
  if (sun) {
    sun->color = set.sunColor;
    sun->intensity = set.sunIntensity;
  }
}

void TimeManager::TransitionToDay() {
  GetEngine().Service<host::RenderSettings>().fog = true;
  Apply(DaySet());
  // One start of the day loop per day: the start-up preload's return to day keeps the call the day's
  // setup made.
  if (!IsCallPending("PlayDayAmbience"))
    CallLater("PlayDayAmbience", HUDController::instance->transitionScreenDuration);
}

void TimeManager::PlayDayAmbience() { AmbienceManager::instance->DayAmbience(); }

void TimeManager::TransitionToNight() {
  GetEngine().Service<host::RenderSettings>().fog = true;
  Apply(NightSet());
  // The day loop never starts under the night sky.
  CancelCall("PlayDayAmbience");
  // Tells the waiting routine not to bring back the day once its second is over.
  if (preloading_) nightDuringPreload_ = true;
  AmbienceManager::instance->NightAmbience();
}

void TimeManager::PreloadShaders() {
  // Must be read before the night set is applied, or the routine would put back night values as
  // the original ones.
  LightingSet original = Current();
  preloading_ = true;
  nightDuringPreload_ = false;
  Apply(NightSet());
  StartRoutine(RestoreOriginalSettings(std::move(original)));
}

host::Routine TimeManager::RestoreOriginalSettings(LightingSet original) {
  co_await host::Wait(1.0f);
  preloading_ = false;
  // Night that fell during the preload (the day's work done at once) stays: no return to day.
  if (nightDuringPreload_) {
    // Lighting only: TransitionToNight has already started the night ambience.
    Apply(NightSet());
    co_return;
  }
  Apply(original);
  if (startDuringDay)
    TransitionToDay();
  else
    TransitionToNight();
}

// The name "PlayDayAmbience" must stay the same as the string used to schedule, look up and cancel
// that call.
HOST_REGISTER(TimeManager) {
  type.Base<host::Component>()
      .StaticField("instance", &TimeManager::instance)
      .Field("startDuringDay", &TimeManager::startDuringDay)
      .Field("daytimeSkybox", &TimeManager::daytimeSkybox)
      .Field("daytimeColor", &TimeManager::daytimeColor)
      .Field("daytimeFogDensity", &TimeManager::daytimeFogDensity)
      .Field("daytimeFogColor", &TimeManager::daytimeFogColor)
      .Field("nighttimeSkybox", &TimeManager::nighttimeSkybox)
      .Field("nighttimeFogDensity", &TimeManager::nighttimeFogDensity)
      .Field("nighttimeFogColor", &TimeManager::nighttimeFogColor)
      .Field("nighttimeColor", &TimeManager::nighttimeColor)
      .Field("sun", &TimeManager::sun)
      .Field("daytimeSunColor", &TimeManager::daytimeSunColor)
      .Field("daytimeSunIntensity", &TimeManager::daytimeSunIntensity)
      .Field("nighttimeSunColor", &TimeManager::nighttimeSunColor)
      .Field("nighttimeSunIntensity", &TimeManager::nighttimeSunIntensity)
      .Method("TransitionToDay", &TimeManager::TransitionToDay)
      .Method("PlayDayAmbience", &TimeManager::PlayDayAmbience)
      .Method("TransitionToNight", &TimeManager::TransitionToNight)
      .Method("PreloadShaders", &TimeManager::PreloadShaders);
}
