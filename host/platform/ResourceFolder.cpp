#include "host/platform/ResourceFolder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/platform/JsonParseError.h"
#include "host/platform/Logger.h"

#ifndef PIGFARM_SOURCE_CONTENT_DIR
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
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty()) return "the name has an empty part";
    if (part == "." || part == "..") return "the name has a '" + std::string(part) + "' part";
    start = end + 1;
  }
  return {};
}

// Shows a name safely in a log line (a NUL would cut it short).
std::string Printable(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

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

ResourceFolder::ResourceFolder(std::filesystem::path root)
    : ResourceFolder(std::move(root), Logger::Global()) {}

std::optional<std::filesystem::path> ResourceFolder::Locate(std::string_view name,
                                                            std::string_view extension) const {
  if (const std::string problem = NameProblem(name); !problem.empty()) {
    log_.Error("resource \"" + Printable(name) + "\" refused: " + problem);
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path root = std::filesystem::weakly_canonical(root_, error);
  if (error) {
    log_.Error("resource \"" + Printable(name) + "\": cannot resolve the resources folder '" +
               root_.string() + "': " + error.message());
    return std::nullopt;
  }
  std::filesystem::path file = root_ / std::string(name);
  file += std::string(extension);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
  if (error) {
    log_.Error("resource \"" + Printable(name) + "\": cannot resolve '" + file.string() +
               "': " + error.message());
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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log_.Error("cannot read resource file '" + file.string() + "': " + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    log_.Error("cannot read resource file '" + file.string() + "': read failed");
    return std::nullopt;
  }
  return std::move(text).str();
}

std::optional<std::string> ResourceFolder::LoadText(std::string_view name) const {
  for (const std::string_view extension : kTextExtensions) {
    const auto file = Locate(name, extension);
    if (!file) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) continue;
    auto text = ReadFile(*file);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ResourceFolder::LoadData(std::string_view name) const {
  const auto file = Locate(name, kDataExtension);
  if (!file) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(*file, error)) return std::nullopt;
  const auto text = ReadFile(*file);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& parseError) {
    log_.Error("data asset '" + file->string() + "': " + DescribeParseError(parseError, *text));
    return std::nullopt;
  } catch (const nlohmann::json::exception& jsonError) {
    log_.Error("data asset '" + file->string() + "': " + jsonError.what());
    return std::nullopt;
  }
}

}  // namespace host
