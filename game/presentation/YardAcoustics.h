#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioReverbZone;
}

// The open yard sounds different at night: while the night ambience plays, the yard's reverb zone
// takes `nightPreset` (a longer, colder tail), otherwise `dayPreset`. The audio service crossfades
// the change.
class YardAcoustics : public host::Component, public host::Updates {
 public:
  host::Ref<host::AudioReverbZone> zone;
  std::string dayPreset = "YardDay";
  std::string nightPreset = "YardNight";

  // True while the ambience manager plays its night loop.
  static bool NightAmbiencePlays();

  void OnUpdate() override;
};
