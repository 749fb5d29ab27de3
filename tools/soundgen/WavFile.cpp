/*
 * Builds the whole WAV in memory, then puts it on disk in two moves. EncodeWav sends a 44-byte
 * header and the samples through the two Put helpers, which write the low byte first whatever the
 * host's byte order. WriteWav fills a ".part" file beside the target and renames it only after the
 * write has succeeded.
 */
#include "tools/soundgen/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace soundgen {

namespace {

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string EncodeWav(const Signal& signal) {
  const auto dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  PutU32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (float sample : signal) {
    // Clamped before narrowing to 16 bits, where an excess would wrap: 1.5 gives 49151, held at
    // 32767.
    const long value = std::clamp(std::lround(double(sample) * 32767.0), -32767L, 32767L);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  return out;
}

void WriteWav(const std::filesystem::path& file, const Signal& signal) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error)
    throw std::runtime_error(file.parent_path().string() + ": cannot make the folder (" + error.message() + ")");
  const std::filesystem::path partial = file.string() + ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(partial.string() + ": cannot write (" + std::strerror(errno) + ")");
    const std::string bytes = EncodeWav(signal);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(partial.string() + ": write failed");
  }
  std::filesystem::rename(partial, file, error);
  if (error) throw std::runtime_error(file.string() + ": cannot replace the file (" + error.message() + ")");
}

}  // namespace soundgen
