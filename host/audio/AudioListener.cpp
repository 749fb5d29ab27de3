/*
 * Registers an enabled listener with the audio service and takes it out again when it is disabled
 * or destroyed, so the service holds no pointer to a dead listener.
 */
#include "host/audio/AudioListener.h"

#include "host/Engine.h"
#include "host/audio/AudioService.h"
#include "host/registry/TypeBuilder.h"

namespace host {

AudioListener::~AudioListener() {
  if (service_) service_->RemoveListener(*this);
}

void AudioListener::OnEnable() {
  service_ = GetEngine().FindService<AudioService>();
  if (service_) service_->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (service_) service_->RemoveListener(*this);
  service_ = nullptr;
}

}  // namespace host

HOST_REGISTER_NAMED(host::AudioListener, "AudioListener") { type.Base<host::Component>(); }
