/*
 * Loads mixer groups from JSON and turns their decibel levels into linear gains. The asset loader
 * calls LoadJson, which checks the shape of the file and passes each level to Expose. That stores
 * the level twice, as the current value and as the declared one, so SetFloat can change the first
 * and ClearFloat can bring it back from the second. VolumeGain reads the current value when a
 * sound's level is worked out.
 */
#include "host/audio/AudioMixer.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/AssetStore.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"
#include "host/registry/TypeBuilder.h"

namespace host {

namespace {

// Levels far past these are typing errors (the mixer silences below -80 dB and caps the gain anyway).
constexpr double kMaxDecibelsInFile = 1000.0;

std::string BaseName(std::string_view assetName) {
  const std::size_t slash = assetName.rfind('/');
  return std::string(slash == std::string_view::npos ? assetName : assetName.substr(slash + 1));
}

std::unique_ptr<Object> LoadMixerAsset(const std::filesystem::path& contentDir, std::string_view name) {
  // The asset "audio/mixers/Music" is read from audio/mixers/Music.json under the content folder
  // and gets the name "Music".
  return AudioMixer::LoadJson(contentDir / (std::string(name) + ".json"), BaseName(name));
}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::LoadJson(const std::filesystem::path& file, std::string name) {
  const std::string where = file.string();
  std::string problem;
  const std::optional<nlohmann::json> parsed = JsonDocument::Load(file, problem);
  if (!parsed) throw std::runtime_error(where + ": " + problem);
  const nlohmann::json& j = *parsed;
  if (!j.is_object()) throw std::runtime_error(where + ": expected an object {\"parameters\": {...}}");
  // An unknown key fails the load, so a misspelled "parameters" is reported instead of giving a
  // mixer without levels.
  for (const auto& [key, value] : j.items())
    if (key != "parameters" && key != "output")
      throw std::runtime_error(where + ": unknown key '" + Excerpt(key) + "' (only \"parameters\" and \"output\")");
  auto mixer = std::make_unique<AudioMixer>();
  mixer->name = std::move(name);
  if (j.contains("output")) {
    const nlohmann::json& output = j["output"];
    if (!output.is_string() || output.get<std::string>().empty())
      throw std::runtime_error(where + ": \"output\" must name a mixer asset, e.g. \"audio/mixers/Music\"");
    mixer->outputName = output.get<std::string>();
  }
  // A file without levels is valid; such a group passes sound on at gain 1.
  if (!j.contains("parameters")) return mixer;
  const nlohmann::json& parameters = j["parameters"];
  if (!parameters.is_object())
    throw std::runtime_error(where + ": \"parameters\" must be an object of names to decibels");
  for (const auto& [key, value] : parameters.items()) {
    if (!value.is_number() || !(std::fabs(value.get<double>()) <= kMaxDecibelsInFile))
      throw std::runtime_error(where + ": parameter '" + Excerpt(key) +
                               "' must be a number of decibels from -1000 to 1000, got " + JsonExcerpt(value));
    mixer->Expose(key, value.get<float>());
  }
  return mixer;
}

void AudioMixer::Expose(std::string parameter, float decibels) {
  // Replaces an existing entry whole, so redeclaring also drops a value set through SetFloat.
  parameters_[std::move(parameter)] = Parameter{decibels, decibels};
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto found = parameters_.find(parameter);
  if (found == parameters_.end() || !std::isfinite(decibels)) return false;
  found->second.value = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto found = parameters_.find(parameter);
  if (found == parameters_.end()) return false;
  decibels = found->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto found = parameters_.find(parameter);
  if (found == parameters_.end()) return false;
  found->second.value = found->second.declared;
  return true;
}

float AudioMixer::VolumeGain() const {
  float decibels = 0.0f;
  return GetFloat(kVolume, decibels) ? DecibelsToGain(decibels) : 1.0f;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The negated test also turns NaN into silence.
  if (!(decibels > kSilentDecibels)) return 0.0f;
  // Twenty decibels make a factor of ten in amplitude: -20 dB gives 0.1, -6 dB about 0.5, and +20
  // dB or more gives 10.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

}  // namespace host

HOST_REGISTER_NAMED(host::AudioMixer, "AudioMixer") {
  type.Base<host::Object>().LoadsAssets(host::LoadMixerAsset).Field("name", &host::AudioMixer::name);
}
