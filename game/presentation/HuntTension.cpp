/*
 * Turns the distance between the pig man and the player into two looping sounds. Each update
 * computes a raw nearness, moves the smoothed levels toward their targets by one shared step, then
 * hands each level times its volume to Follow, which starts, adjusts or stops the source. When the
 * hunt ends the targets drop to 0, so the sounds fade out rather than cut off.
 */
#include "game/presentation/HuntTension.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/creatures/PigManAI.h"
#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

namespace {

// Clamps at the target instead of overshooting, so a fading level lands on exactly 0, which Follow
// needs to stop the source.
float Approach(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

bool HuntTension::IsHunting() const { return pigMan && pigMan->awakened && !pigMan->killedPigman; }

void HuntTension::OnStart() { player = GetEngine().FindWithTag("Player"); }

void HuntTension::OnUpdate() {
  const bool hunting = IsHunting();
  float near = 0.0f;
  if (hunting && player) {
    const float distance = glm::distance(pigMan->GetTransform().Position(), player->GetTransform().Position());
    // The floor keeps the division valid when both distances are equal. With 3 and 35, a distance
    // of 19 gives 16 / 32 = 0.5.
    const float span = std::max(farDistance - nearDistance, 0.01f);
    near = std::clamp((farDistance - distance) / span, 0.0f, 1.0f);
  }
  const float step = GetEngine().Time().DeltaTime() / std::max(fadeSeconds, 0.01f);
  closeness = Approach(closeness, near, step);
  // A hunt is audible at any distance: the drone's target starts at 0.4 and reaches 0.7 at
  // nearness 0.5, while the heartbeat's starts at 0.
  droneLevel = Approach(droneLevel, hunting ? 0.4f + 0.6f * near : 0.0f, step);
  heartbeatLevel = Approach(heartbeatLevel, hunting ? near : 0.0f, step);
  Follow(droneSource.Get(), droneClip, droneVolume * droneLevel);
  Follow(heartbeatSource.Get(), heartbeatClip, heartbeatVolume * heartbeatLevel);
  if (heartbeatSource) heartbeatSource->pitch = slowHeartbeat + (fastHeartbeat - slowHeartbeat) * closeness;
}

// Starts the loop when it becomes audible, follows its level, and stops it once it has faded out.
void HuntTension::Follow(host::AudioSource* source, const host::Ref<host::AudioClip>& clip, float volume) {
  if (!source || !clip) return;
  if (volume > 0.0f && !source->IsPlaying()) {
    // An inactive source is not started; the next update tries again.
    if (source->IsActiveAndEnabled()) source->PlayLooped(clip, volume);
  } else if (volume <= 0.0f && source->IsPlaying()) {
    source->Stop();
  }
  source->volume = volume;
}

HOST_REGISTER(HuntTension) {
  type.Base<host::Component>()
      .Field("pigMan", &HuntTension::pigMan)
      .Field("player", &HuntTension::player)
      .Field("droneSource", &HuntTension::droneSource)
      .Field("droneClip", &HuntTension::droneClip)
      .Field("droneVolume", &HuntTension::droneVolume)
      .Field("heartbeatSource", &HuntTension::heartbeatSource)
      .Field("heartbeatClip", &HuntTension::heartbeatClip)
      .Field("heartbeatVolume", &HuntTension::heartbeatVolume)
      .Field("nearDistance", &HuntTension::nearDistance)
      .Field("farDistance", &HuntTension::farDistance)
      .Field("slowHeartbeat", &HuntTension::slowHeartbeat)
      .Field("fastHeartbeat", &HuntTension::fastHeartbeat)
      .Field("fadeSeconds", &HuntTension::fadeSeconds)
      .Field("closeness", &HuntTension::closeness)
      .Field("droneLevel", &HuntTension::droneLevel)
      .Field("heartbeatLevel", &HuntTension::heartbeatLevel);
}
