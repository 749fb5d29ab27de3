#pragma once

#include <filesystem>

namespace host {

// Where the player's own files go, after the XDG base directory rules: settings in the config folder,
// screenshots in the data folder, the last run's log in the state folder, each with a "pigfarm"
// folder of its own. A value that is not an absolute path is ignored, as the rules ask.
struct UserDirectories {
  std::filesystem::path config;  // $XDG_CONFIG_HOME/pigfarm or ~/.config/pigfarm
  std::filesystem::path data;    // $XDG_DATA_HOME/pigfarm or ~/.local/share/pigfarm
  std::filesystem::path state;   // $XDG_STATE_HOME/pigfarm or ~/.local/state/pigfarm

  // The folders named by the environment (home from $HOME, else the password database).
  static UserDirectories FromEnvironment();
  // Everything in one folder (--data-dir): settings, screenshots/ and the log side by side.
  static UserDirectories InOneFolder(const std::filesystem::path& folder);

  std::filesystem::path Screenshots() const { return data / "screenshots"; }
  std::filesystem::path LastRunLog() const { return state / "last-run.log"; }
  // The last window sessions' replays.
  std::filesystem::path Replays() const { return state / "replays"; }
};

}  // namespace host
