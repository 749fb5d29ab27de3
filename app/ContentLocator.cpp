/*
 * Chooses the one content folder a run uses. FromProcess collects the possible sources (flag,
 * environment variable, the program's own path, compiled-in folders) without judging them; Find
 * turns them into an ordered list and returns the first folder for which MissingParts reports
 * nothing. The file system queries made here take an error_code, so a path that cannot be read
 * counts as absent and the search goes on to the next candidate. When none is complete, the
 * reasons gathered on the way become the text of ContentNotFound.
 */
#include "app/ContentLocator.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

struct Candidate {
  fs::path dir;
  std::string source;
};

// Resolves links in the part of the path that exists; if that fails, the path is only tidied as
// text, so the caller still gets something to compare.
fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : canonical;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// A program of the build tree (the game, the tests, the benchmarks).
bool RunsFromBuildTree(const ContentSearch& search) {
  if (search.executable.empty() || search.buildDir.empty()) return false;
  // Both sides are made canonical first, because lexically_relative compares text only. With the
  // build folder /b/build, /b/build/bin/game gives "bin/game" (inside), while /b/other/game gives
  // "../other/game", whose first part ".." means outside.
  const fs::path relative = Canonical(search.executable).lexically_relative(Canonical(search.buildDir));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

ContentSearch ContentSearch::FromProcess(const std::optional<std::string>& flag) {
  ContentSearch search;
  if (flag) search.flag = fs::path(*flag);
  if (const char* variable = std::getenv("PIGFARM_CONTENT"); variable && *variable)
    search.environment = fs::path(variable);
  std::error_code error;
  // On failure this is an empty path, which drops both the installed and the build tree candidates
  // in Find.
  search.executable = fs::read_symlink("/proc/self/exe", error);
  search.buildDir = PIGFARM_BUILD_DIR;
  search.buildContent = PIGFARM_SOURCE_CONTENT_DIR;
  search.buildGenerated = PIGFARM_GENERATED_CONTENT_DIR;
  return search;
}

const std::vector<std::string>& ContentLocator::RequiredParts() {
  static const std::vector<std::string> parts = {"scenes/build.json", "prefabs", "Resources", "input/mapping.json"};
  return parts;
}

std::vector<std::string> ContentLocator::MissingParts(const fs::path& dir) {
  if (!IsFolder(dir)) return {"is not a folder"};
  std::vector<std::string> missing;
  for (const std::string& part : RequiredParts()) {
    std::error_code error;
    if (!fs::exists(dir / part, error)) missing.push_back("has no " + part);
  }
  return missing;
}

ContentLocation ContentLocator::Find(const ContentSearch& search) {
  std::vector<Candidate> candidates;
  if (search.flag) {
    candidates.push_back({*search.flag, "--content"});
  } else if (search.environment) {
    candidates.push_back({*search.environment, "PIGFARM_CONTENT"});
  } else {
    // The two parent_path calls strip the program's name and its folder: /usr/bin/pigfarm leads to
    // /usr/share/pigfarm.
    if (!search.executable.empty())
      candidates.push_back(
          {Canonical(search.executable).parent_path().parent_path() / "share" / "pigfarm", "installed"});
    if (RunsFromBuildTree(search)) candidates.push_back({search.buildContent, "build tree"});
  }

  // Programs of the build tree read the sounds and textures made at build time from where they
  // were made, whichever content folder they use.
  const bool fromBuildTree = RunsFromBuildTree(search);
  std::string tried;
  for (const Candidate& candidate : candidates) {
    const std::vector<std::string> missing = MissingParts(candidate.dir);
    if (missing.empty()) {
      ContentLocation location{candidate.dir, {}, candidate.source};
      if (fromBuildTree && IsFolder(search.buildGenerated)) location.generatedDir = search.buildGenerated;
      return location;
    }
    tried += "\n  " + candidate.dir.string() + " (" + candidate.source + "): ";
    for (size_t i = 0; i < missing.size(); ++i) tried += (i ? ", " : "") + missing[i];
  }
  // Reached only without flag, variable and executable path, since the build tree candidate needs
  // the executable path too.
  if (candidates.empty()) tried = "\n  (no folder: the program's own path is unknown)";
  throw ContentNotFound("no usable content folder; tried:" + tried +
                        "\n(pass --content DIR or set PIGFARM_CONTENT to the game's content folder)");
}

}  // namespace app
