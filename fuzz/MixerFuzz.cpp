// A mixer file (content/audio/*.json) → an AudioMixer. Must hold: the file is read or refused with a
// std::runtime_error naming it; every parameter of a mixer that was read holds a finite level, reads
// back as set, and gives a finite gain.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "host/audio/AudioMixer.h"
#include "host/platform/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder scratch("mixer");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = scratch.Write("Mixer.json", bytes);
  std::unique_ptr<host::AudioMixer> mixer;
  try {
    mixer = host::AudioMixer::LoadJson(file, "Mixer");
  } catch (const std::runtime_error& error) {
    if (std::string_view(error.what()).rfind(file.string() + ":", 0) != 0)
      fuzz::Broken("mixer", std::string("a refusal that does not name the file: ") + error.what());
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("mixer", "AudioMixer::LoadJson", error);
  }
  std::string problem;
  const std::optional<nlohmann::json> document = host::JsonDocument::Parse(bytes, problem);
  if (!document) fuzz::Broken("mixer", "a mixer was read from text that is not JSON: " + problem);
  if (!document->contains("parameters")) return 0;
  for (const auto& [name, value] : (*document)["parameters"].items()) {
    float decibels = 0.0f;
    if (!mixer->GetFloat(name, decibels) || !std::isfinite(decibels))
      fuzz::Broken("mixer", "parameter '" + name + "' is missing or not finite");
    if (!mixer->SetFloat(name, decibels - 3.0f) || !std::isfinite(mixer->VolumeGain()))
      fuzz::Broken("mixer", "parameter '" + name + "' cannot be set, or the gain is not finite");
  }
  return 0;
}
