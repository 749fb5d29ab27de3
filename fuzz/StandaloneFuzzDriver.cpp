// Runs a fuzz target without libFuzzer: every file named on the command line, and every file below
// every folder named there, is passed once to LLVMFuzzerTestOneInput. Used where the compiler has
// no libFuzzer (g++), so the targets are built and their seed corpora replayed under the sanitizers.
//
//   fuzz_scene_loader fuzz/corpus/scene_loader [more files or folders...]

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Regular files named by `argument`, in a stable order; false when it names nothing usable.
bool CollectInputs(const std::filesystem::path& argument, std::vector<std::filesystem::path>& inputs) {
  std::error_code error;
  if (std::filesystem::is_regular_file(argument, error)) {
    inputs.push_back(argument);
    return true;
  }
  if (!std::filesystem::is_directory(argument, error)) return false;
  std::vector<std::filesystem::path> found;
  for (auto it = std::filesystem::recursive_directory_iterator(argument, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) found.push_back(it->path());
  if (error) return false;
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* self = argc > 0 ? argv[0] : "fuzz target";
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", self);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "%s: '%s' is neither a readable file nor a folder\n", self, argv[i]);
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no inputs found\n", self);
    return 1;
  }
  for (const std::filesystem::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      std::fprintf(stderr, "%s: cannot read '%s'\n", self, input.c_str());
      return 2;
    }
    // A copy of exactly the input's size, so reads past the end show up under AddressSanitizer.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
  }
  std::printf("%s: ran %zu inputs\n", self, inputs.size());
  return 0;
}
