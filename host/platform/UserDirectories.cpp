/*
 * Works out the folders for the player's own files from the environment. BaseFolder takes an XDG
 * variable if it can and otherwise builds on HomeDirectory, which falls back to the password
 * database.
 */
#include "host/platform/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace host {

namespace {

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // The name found points into the local buffer, so it must be copied into the returned path
  // before this function ends.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return ".";
}

// $variable when it holds an absolute path, else ~/fallback; then the game's own folder.
std::filesystem::path BaseFolder(const char* variable, const char* fallback) {
  // With the variable at "/cfg" the result is /cfg/pigfarm; "cfg" or an empty value goes to the
  // fallback.
  if (const char* value = std::getenv(variable); value && value[0] == '/')
    return std::filesystem::path(value) / "pigfarm";
  return HomeDirectory() / fallback / "pigfarm";
}

}  // namespace

UserDirectories UserDirectories::FromEnvironment() {
  return {.config = BaseFolder("XDG_CONFIG_HOME", ".config"),
          .data = BaseFolder("XDG_DATA_HOME", ".local/share"),
          .state = BaseFolder("XDG_STATE_HOME", ".local/state")};
}

UserDirectories UserDirectories::InOneFolder(const std::filesystem::path& folder) {
  return {.config = folder, .data = folder, .state = folder};
}

}  // namespace host
