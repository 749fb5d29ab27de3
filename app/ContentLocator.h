#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// The content a run uses: the folder of scenes, prefabs, Resources and input configuration, and the
// build tree's folder of generated sounds and textures when those are kept apart (a build tree; an
// installed tree holds them in the content folder itself).
struct ContentLocation {
  std::filesystem::path dir;
  std::filesystem::path generatedDir;  // empty: none apart from dir
  std::string source;                  // how it was found, for the log ("--content", "installed", ...)
};

// No usable content folder; the message names every folder tried and what each lacks.
class ContentNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the search looks at. FromProcess fills it for the running game; tests fill it by hand.
struct ContentSearch {
  std::optional<std::filesystem::path> flag;         // --content DIR
  std::optional<std::filesystem::path> environment;  // $PIGFARM_CONTENT
  std::filesystem::path executable;                  // the real path of the running program
  std::filesystem::path buildDir;                    // the build tree this program was built in
  std::filesystem::path buildContent;                // the source tree's content folder
  std::filesystem::path buildGenerated;              // the build tree's generated content

  // The search of this process: the flag given, $PIGFARM_CONTENT when set and not empty,
  // /proc/self/exe and the folders compiled in.
  static ContentSearch FromProcess(const std::optional<std::string>& flag);
};

// Finds the content folder in this order: --content; $PIGFARM_CONTENT; ../share/pigfarm beside the
// executable's real path (an installed tree); the source tree's content when the program runs from
// the build tree it was built in. A folder given by the flag or the variable is the only one tried.
class ContentLocator {
 public:
  // Files and folders every content folder holds, relative to it.
  static const std::vector<std::string>& RequiredParts();
  // The required parts `dir` lacks ("is not a folder" when it is none); empty when it is complete.
  static std::vector<std::string> MissingParts(const std::filesystem::path& dir);

  // The first complete folder; throws ContentNotFound naming each folder tried.
  static ContentLocation Find(const ContentSearch& search);
};

}  // namespace app
