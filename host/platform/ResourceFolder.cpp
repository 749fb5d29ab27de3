/*
 * Maps resource names to files below one root and reads them as text or JSON. Both loads take the
 * same path: Locate checks the name and resolves links, Exists and IsRegular sort out what is
 * there, and ReadFile fetches the bytes. The later steps work on the resolved path that Locate
 * returned, so they use the very path that was checked. Failures are logged here and reach the
 * caller only as an empty result.
 */
#include "host/platform/ResourceFolder.h"

#include <system_error>

#include "host/platform/FileReader.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/TextExcerpt.h"
#include "host/platform/Logger.h"

#ifndef PIGFARM_SOURCE_CONTENT_DIR
// Without a definition from the build, the folder is relative to the working directory.
#define PIGFARM_SOURCE_CONTENT_DIR "content"
#endif

namespace host {

namespace {

// Why a resource name is not acceptable, or empty when it is.
std::string NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return "the name is absolute";
  if (name.find('\\') != std::string_view::npos) return "the name contains a backslash";
  if (name.find('\0') != std::string_view::npos) return "the name contains a NUL character";
  size_t start = 0;
  // The comparison includes the end of the name so that a trailing slash is caught: "menus/" has 6
  // bytes, and the pass with start = 6 finds an empty part. After the last part, start is size + 1
  // and the loop ends.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty()) return "the name has an empty part";
    if (part == "." || part == "..") return "the name has a '" + std::string(part) + "' part";
    start = end + 1;
  }
  return {};
}

// Shows a name safely in a log line.
std::string Printable(std::string_view name) { return Excerpt(name, 200); }

// Whether `file` is there at all (a broken link counts as there).
bool Exists(const std::filesystem::path& file) {
  // symlink_status does not follow the link, so a broken one goes on to IsRegular and gets its
  // warning instead of passing silently as missing.
  std::error_code error;
  return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

// Compares whole path components, so "/data/content2" is not inside "/data/content": its relative
// path starts with "..". The test is purely lexical, so both paths must already be resolved. The
// root itself does not count as inside.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  const std::filesystem::path relative = file.lexically_relative(root);
  if (relative.empty() || relative == ".") return false;
  return *relative.begin() != "..";
}

}  // namespace

std::filesystem::path ResourceFolder::DefaultRoot() {
  return std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "Resources";
}

ResourceFolder::ResourceFolder(std::filesystem::path root, Logger& log) : root_(std::move(root)), log_(log) {}

std::optional<std::filesystem::path> ResourceFolder::Locate(std::string_view name, std::string_view extension) const {
  if (const std::string problem = NameProblem(name); !problem.empty()) {
    log_.Error("resource \"" + Printable(name) + "\" refused: " + problem);
    return std::nullopt;
  }
  std::error_code error;
  // The root is resolved as well, because it may itself be reached through a link and would then
  // not match the resolved file.
  const std::filesystem::path root = std::filesystem::weakly_canonical(root_, error);
  if (error) {
    log_.Error("resource \"" + Printable(name) + "\": cannot resolve the resources folder '" + root_.string() +
               "': " + error.message());
    return std::nullopt;
  }
  std::filesystem::path file = root_ / std::string(name);
  // Appending keeps dots in the name: "v1.2" becomes "v1.2.txt", where replace_extension would
  // give "v1.txt".
  file += std::string(extension);
  // weakly_canonical accepts a path whose last parts do not exist, so a missing resource is no
  // error at this point.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
  if (error) {
    log_.Error("resource \"" + Printable(name) + "\": cannot resolve '" + file.string() + "': " + error.message());
    return std::nullopt;
  }
  if (!IsInside(resolved, root)) {
    log_.Error("resource \"" + Printable(name) + "\" refused: '" + file.string() +
               "' resolves outside the resources folder, to '" + resolved.string() + "'");
    return std::nullopt;
  }
  return resolved;
}

std::optional<std::string> ResourceFolder::ReadFile(const std::filesystem::path& file) const {
  std::string text, problem;
  if (!FileReader::Read(file, text, problem)) {
    log_.Error("resource file '" + file.string() + "' " + problem);
    return std::nullopt;
  }
  return text;
}

bool ResourceFolder::IsRegular(const std::filesystem::path& file) const {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (std::filesystem::is_regular_file(status)) return true;
  log_.Warning("resource file '" + file.string() + "' is not a regular file (" +
               (std::filesystem::is_directory(status) ? "a folder" : "not a plain file") + "); it reads as missing");
  return false;
}

std::optional<std::string> ResourceFolder::LoadText(std::string_view name) const {
  for (const std::string_view extension : kTextExtensions) {
    const auto file = Locate(name, extension);
    // A refusal ends the search without trying the remaining extensions, so one bad name is logged
    // once.
    if (!file) return std::nullopt;
    if (!Exists(*file)) continue;
    // A folder called "Credits.txt" does not block "Credits.json". A regular file that cannot be
    // read does end the search, with nothing returned.
    if (!IsRegular(*file)) continue;
    auto text = ReadFile(*file);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ResourceFolder::LoadData(std::string_view name) const {
  const auto file = Locate(name, kDataExtension);
  if (!file || !Exists(*file) || !IsRegular(*file)) return std::nullopt;
  const auto text = ReadFile(*file);
  if (!text) return std::nullopt;
  std::string problem;
  std::optional<nlohmann::json> data = JsonDocument::Parse(*text, problem);
  if (!data) log_.Error("data asset '" + file->string() + "': " + problem);
  return data;
}

}  // namespace host
