#include "host/audio/ReverbPreset.h"

namespace host {

namespace {

// Wooden rooms take their colour from the wooden-room presets of OpenAL Soft's efx-presets.h
// (gains below 1 at the highs and lows, references 4.7 kHz and 100 Hz); sizes and decays are the farm's.
ReverbPreset Wooden(std::string name) {
  ReverbPreset preset;
  preset.name = std::move(name);
  preset.gainLF = 0.3162f;
  preset.decayLFRatio = 0.87f;
  preset.hfReference = 4705.0f;
  preset.lfReference = 99.6f;
  return preset;
}

// Open air: less diffuse, the highs gone with distance, no limit from air absorption.
ReverbPreset Outdoors(std::string name) {
  ReverbPreset preset;
  preset.name = std::move(name);
  preset.gainLF = 0.5f;
  preset.decayLFRatio = 0.46f;
  preset.hfReference = 4399.1f;
  preset.lfReference = 242.9f;
  preset.decayHFLimit = false;
  return preset;
}

std::vector<ReverbPreset> MakePresets() {
  std::vector<ReverbPreset> presets;

  // The farmhouse: two furnished rooms of boards and plaster, 12 by 10 m, 3 m high.
  ReverbPreset farmhouse = Wooden("FarmhouseRoom");
  farmhouse.gainHF = 0.25f;
  farmhouse.decayTime = 0.9f;
  farmhouse.decayHFRatio = 0.5f;
  farmhouse.reflectionsGain = 1.0f;
  farmhouse.reflectionsDelay = 0.012f;
  farmhouse.lateReverbGain = 1.0f;
  farmhouse.lateReverbDelay = 0.018f;
  presets.push_back(farmhouse);

  // The farmhand's house: one small bare room, nothing left in it to soak up sound.
  ReverbPreset farmhand = Wooden("FarmhandHouse");
  farmhand.gainHF = 0.35f;
  farmhand.decayTime = 0.8f;
  farmhand.decayHFRatio = 0.65f;
  farmhand.reflectionsGain = 1.12f;
  farmhand.reflectionsDelay = 0.006f;
  farmhand.lateReverbGain = 1.12f;
  farmhand.lateReverbDelay = 0.01f;
  presets.push_back(farmhand);

  // A barn: a tall wooden hall with a hay loft.
  ReverbPreset barn = Wooden("Barn");
  barn.gainHF = 0.15f;
  barn.decayTime = 2.0f;
  barn.decayHFRatio = 0.4f;
  barn.decayLFRatio = 0.82f;
  barn.reflectionsGain = 0.89f;
  barn.reflectionsDelay = 0.04f;
  barn.lateReverbGain = 0.79f;
  barn.lateReverbDelay = 0.035f;
  presets.push_back(barn);

  // The yard by day: a short slap back from the buildings and fences, no real tail.
  ReverbPreset day = Outdoors("YardDay");
  day.diffusion = 0.45f;
  day.gainHF = 0.25f;
  day.decayTime = 0.25f;
  day.decayHFRatio = 0.34f;
  day.reflectionsGain = 0.35f;
  day.reflectionsDelay = 0.05f;
  day.lateReverbGain = 0.3f;
  day.lateReverbDelay = 0.02f;
  day.echoTime = 0.218f;
  day.echoDepth = 0.2f;
  presets.push_back(day);

  // The yard by night: still, cold air carries further; a longer, thinner tail.
  ReverbPreset night = Outdoors("YardNight");
  night.diffusion = 0.4f;
  night.gainHF = 0.3f;
  night.gainLF = 0.35f;
  night.decayTime = 1.7f;
  night.decayHFRatio = 0.7f;
  night.reflectionsGain = 0.3f;
  night.reflectionsDelay = 0.08f;
  night.lateReverbGain = 0.6f;
  night.lateReverbDelay = 0.03f;
  night.echoTime = 0.25f;
  night.echoDepth = 0.3f;
  night.modulationDepth = 0.1f;
  presets.push_back(night);

  // The graveyard: low stone walls round an open plot; a hard flutter over a medium tail.
  ReverbPreset graveyard = Outdoors("Graveyard");
  graveyard.diffusion = 0.6f;
  graveyard.gainHF = 0.2f;
  graveyard.decayTime = 1.2f;
  graveyard.decayHFRatio = 0.5f;
  graveyard.reflectionsGain = 0.5f;
  graveyard.reflectionsDelay = 0.03f;
  graveyard.lateReverbGain = 0.5f;
  graveyard.lateReverbDelay = 0.03f;
  graveyard.echoTime = 0.15f;
  graveyard.echoDepth = 0.35f;
  presets.push_back(graveyard);
  return presets;
}

}  // namespace

float ReverbPreset::MinMeasuredDecay() const { return 0.45f * decayTime; }

float ReverbPreset::MaxMeasuredDecay() const { return 1.3f * decayTime; }

const std::vector<ReverbPreset>& ReverbPreset::Presets() {
  static const std::vector<ReverbPreset> presets = MakePresets();
  return presets;
}

const ReverbPreset* ReverbPreset::Find(std::string_view name) {
  for (const ReverbPreset& preset : Presets())
    if (preset.name == name) return &preset;
  return nullptr;
}

}  // namespace host
