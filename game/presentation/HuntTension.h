#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host
class PigManAI;

// The sound of being hunted: while the pig man is awake and alive, a low drone and a slow heartbeat
// rise as it comes closer to the player (the heartbeat also quickens), and fade away once it is
// dead. Both play on 2D sources of their own, routed through the tension mixer group. The levels
// follow on game time, so they hold while the game is paused.
class HuntTension : public host::Component, public host::Updates {
 public:
  host::Ref<PigManAI> pigMan;
  // The object tagged "Player", found before the first frame.
  host::Ref<host::SceneObject> player;
  host::Ref<host::AudioSource> droneSource;
  host::Ref<host::AudioClip> droneClip;
  float droneVolume = 0.6f;
  host::Ref<host::AudioSource> heartbeatSource;
  host::Ref<host::AudioClip> heartbeatClip;
  float heartbeatVolume = 0.9f;
  // Closeness is 1 within nearDistance of the player and 0 beyond farDistance (metres).
  float nearDistance = 3.0f;
  float farDistance = 35.0f;
  // The heartbeat's playback rate far away and close by.
  float slowHeartbeat = 0.85f;
  float fastHeartbeat = 1.7f;
  // Seconds for a level to go from nothing to full (and back).
  float fadeSeconds = 1.5f;
  // 0..1, how near the pig man is now (0 when it does not hunt).
  float closeness = 0.0f;
  // The levels now, 0..1, before droneVolume and heartbeatVolume.
  float droneLevel = 0.0f;
  float heartbeatLevel = 0.0f;

  // True while the pig man is awake and not dead.
  bool IsHunting() const;

  void OnStart() override;
  void OnUpdate() override;

 private:
  static void Follow(host::AudioSource* source, const host::Ref<host::AudioClip>& clip, float volume);
};
