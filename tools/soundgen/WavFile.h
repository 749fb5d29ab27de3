#pragma once

#include <filesystem>
#include <string>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// The bytes of a RIFF/WAVE file: mono, 16-bit PCM at kSampleRate. Samples are rounded and held
// within the 16-bit range.
std::string EncodeWav(const Signal& signal);
// Writes EncodeWav(signal) to `file` (through a temporary file, so a failed run leaves no half
// file), making its folders. Throws std::runtime_error naming the file.
void WriteWav(const std::filesystem::path& file, const Signal& signal);

}  // namespace soundgen
