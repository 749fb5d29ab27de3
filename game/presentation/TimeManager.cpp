#include "game/presentation/TimeManager.h"

#include "game/GameSingleton.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/AmbienceManager.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/render/RenderSettings.h"
#include "host/registry/TypeBuilder.h"

void TimeManager::OnCreate() { ClaimSingleton(instance, *this); }

void TimeManager::OnEnable() { ObjectiveManager::dayDone.Add(this, &TimeManager::TransitionToNight); }

void TimeManager::OnDisable() { ObjectiveManager::dayDone.Remove(this, &TimeManager::TransitionToNight); }

void TimeManager::OnStart() { PreloadShaders(); }

namespace {

// The part of the scene's lighting that the time of day swaps.
struct LightingSet {
  std::string sky;
  host::Color ambient;
  host::Color fogColor;
  float fogDensity;
};

LightingSet Current(const host::RenderSettings& scene) {
  return {scene.skybox, scene.ambientLight, scene.fogColor, scene.fogDensity};
}

void Apply(host::RenderSettings& scene, const LightingSet& set) {
  scene.skybox = set.sky;
  scene.ambientLight = set.ambient;
  scene.fogColor = set.fogColor;
  scene.fogDensity = set.fogDensity;
}

}  // namespace

void TimeManager::TransitionToDay() {
  host::RenderSettings& scene = GetEngine().Service<host::RenderSettings>();
  scene.fog = true;
  Apply(scene, {daytimeSkybox, daytimeColor, daytimeFogColor, daytimeFogDensity});
  CallLater("PlayDayAmbience", HUDController::instance->transitionScreenDuration);
}

void TimeManager::PlayDayAmbience() { AmbienceManager::instance->DayAmbience(); }

void TimeManager::TransitionToNight() {
  host::RenderSettings& scene = GetEngine().Service<host::RenderSettings>();
  scene.fog = true;
  Apply(scene, {nighttimeSkybox, nighttimeColor, nighttimeFogColor, nighttimeFogDensity});
  AmbienceManager::instance->NightAmbience();
}

void TimeManager::PreloadShaders() {
  host::RenderSettings& scene = GetEngine().Service<host::RenderSettings>();
  LightingSet original = Current(scene);
  Apply(scene, {nighttimeSkybox, nighttimeColor, nighttimeFogColor, nighttimeFogDensity});
  StartRoutine(RestoreOriginalSettings(std::move(original.sky), original.ambient, original.fogColor,
                                       original.fogDensity));
}

host::Routine TimeManager::RestoreOriginalSettings(std::string originalSkybox, host::Color originalAmbient,
                                                   host::Color originalFogColor, float originalFogDensity) {
  co_await host::Wait(1.0f);
  Apply(GetEngine().Service<host::RenderSettings>(),
        {originalSkybox, originalAmbient, originalFogColor, originalFogDensity});
  if (startDuringDay)
    TransitionToDay();
  else
    TransitionToNight();
}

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
      .Method("TransitionToDay", &TimeManager::TransitionToDay)
      .Method("PlayDayAmbience", &TimeManager::PlayDayAmbience)
      .Method("TransitionToNight", &TimeManager::TransitionToNight)
      .Method("PreloadShaders", &TimeManager::PreloadShaders);
}
