// Sound files (WAV) → clips. Must hold: the bytes are read or refused with a std::runtime_error
// naming the file; a clip that was read has a plausible format, its samples come out whole (frames ×
// channels), and its length is finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "host/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<host::AudioClip> clip;
  try {
    clip = host::AudioClip::FromWavBytes(bytes, "Fuzz", "fuzz.wav");
  } catch (const std::runtime_error& error) {
    if (std::string_view(error.what()).rfind("fuzz.wav", 0) != 0)
      fuzz::Broken("sound-file", std::string("a refusal that does not name the file: ") + error.what());
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("sound-file", "AudioClip::FromWavBytes", error);
  }
  if (clip->Channels() < 1 || clip->Frequency() < 1) fuzz::Broken("sound-file", "a clip without channels or rate");
  if (!std::isfinite(clip->LengthExact())) fuzz::Broken("sound-file", "a clip of no finite length");
  const std::vector<std::int16_t> samples = clip->ReadSamples();
  if (samples.size() != static_cast<std::size_t>(clip->FrameCount()) * static_cast<std::size_t>(clip->Channels()))
    fuzz::Broken("sound-file", "the samples are not whole frames");
  return 0;
}
