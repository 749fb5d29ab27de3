/*
 * Keeps one saved game in a folder, as a JSON object that wraps the state with a format version
 * and a digest of the game content. Write goes through AtomicFile with a temporary name, and the
 * constructor clears a leftover of that name. Read accepts a save only if version and digest
 * match; anything else is moved aside, so the state is either usable or absent.
 */
#include "host/platform/SaveFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/platform/AtomicFile.h"
#include "host/platform/JsonDocument.h"
#include "host/platform/Logger.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

SaveFile::SaveFile(std::filesystem::path directory, std::string contentDigest, Logger& log)
    : directory_(std::move(directory)), contentDigest_(std::move(contentDigest)), log_(log) {
  // A temporary left by a save that was cut short is never the save.
  const std::filesystem::path temp = directory_ / kTemporaryName;
  // Construct this before a save into the same folder begins, since whatever bears the temporary
  // name is removed.
  std::error_code error;
  if (std::filesystem::symlink_status(temp, error).type() != std::filesystem::file_type::not_found &&
      ::unlink(temp.c_str()) == 0)
    log_.Info("removed " + Quote(temp) + ", left by a save that was cut short");
}

bool SaveFile::Exists() const {
  std::error_code error;
  return std::filesystem::symlink_status(FilePath(), error).type() != std::filesystem::file_type::not_found;
}

SaveFile::ReadResult SaveFile::Read() const {
  ReadResult result;
  // With no save, both state and problem stay empty, which lets the caller tell a first start from
  // an unusable save.
  if (!Exists()) return result;
  std::string problem;
  const std::optional<nlohmann::json> document = JsonDocument::Load(FilePath(), problem);
  if (!document) {
    result.problem = problem;
  } else if (!document->is_object()) {
    // The order of the tests matters: contains comes before [], which must not meet a missing key
    // on a const document, and the type test comes before get, which throws on a wrong type.
    result.problem = "it is not a JSON object";
  } else if (!document->contains("version") || !(*document)["version"].is_number_integer() ||
             (*document)["version"].get<long long>() != kVersion) {
    result.problem = "it is not a version " + std::to_string(kVersion) + " save";
  } else if (!document->contains("content") || !(*document)["content"].is_string() ||
             (*document)["content"].get<std::string>() != contentDigest_) {
    result.problem = "it was made with other game content";
  } else if (!document->contains("state") || !(*document)["state"].is_object()) {
    result.problem = "\"state\" is missing";
  } else {
    result.state = (*document)["state"];
    return result;
  }
  // All the failures above meet here, a file that could not be loaded included.
  SetAside(result.problem);
  return result;
}

void SaveFile::SetAside(const std::string& reason) const {
  std::string problem;
  if (const auto aside = AtomicFile::SetAside(FilePath(), ".unreadable", problem))
    log_.Warning("saved game " + Quote(FilePath()) + " is unusable: " + reason + "; moved it to " + Quote(*aside));
  else
    log_.Error("saved game " + Quote(FilePath()) + " is unusable: " + reason + "; " + problem);
}

bool SaveFile::Write(const nlohmann::json& state) const {
  const nlohmann::json document = {{"version", kVersion}, {"content", contentDigest_}, {"state", state}};
  // With the replace handler, bytes that are not UTF-8 become U+FFFD; the default handler would
  // throw and the save would be lost.
  const std::string text = document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (const auto problem = AtomicFile::Write(directory_, kFileName, kTemporaryName, text)) {
    log_.Error("cannot save the game: " + *problem);
    return false;
  }
  return true;
}

bool SaveFile::Remove() const {
  // A save that is already gone counts as removed, so calling this twice succeeds.
  if (::unlink(FilePath().c_str()) == 0 || errno == ENOENT) return true;
  log_.Error("cannot remove the saved game " + Quote(FilePath()) + ": " + std::strerror(errno));
  return false;
}

}  // namespace host
