/*
 * Lists, orders and prunes the session replays in one folder and picks a free path for the next
 * one. No list is kept between calls: NewSession makes the folder, reads it through Sessions,
 * deletes from the oldest end and then chooses a name, without creating the file.
 */
#include "app/ReplayFolder.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace app {

std::vector<std::filesystem::path> ReplayFolder::Sessions() const {
  std::vector<std::filesystem::path> sessions;
  std::error_code error;
  // With the error_code overloads a missing folder gives an empty list instead of an exception.
  for (auto it = std::filesystem::directory_iterator(folder_, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("session-") && name.ends_with(".replay") && it->is_regular_file(error))
      sessions.push_back(it->path());
  }
  // By start time, then by the number a second session of the same second got ("-2" sorts before ".").
  auto key = [](const std::filesystem::path& path) {
    // Drops the 8 characters of "session-". The stamp has a dash of its own at index 8, so the
    // search from 9 finds just the one before a number: "YYYYMMDD-HHMMSS-2" gives the stamp and 2,
    // and a stamp alone counts as 1.
    const std::string stem = path.stem().string().substr(8);
    const std::size_t dash = stem.find('-', 9);
    const std::string stamp = stem.substr(0, dash);
    const long number = dash == std::string::npos ? 1 : std::strtol(stem.c_str() + dash + 1, nullptr, 10);
    return std::make_pair(stamp, number);
  };
  std::sort(sessions.begin(), sessions.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return sessions;
}

std::filesystem::path ReplayFolder::NewSession(const std::string& stamp) const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make the replay folder " + folder_.string() + ": " + error.message());
  std::vector<std::filesystem::path> sessions = Sessions();
  // With kKept at 3 and four replays found, two go and the new one makes three. The entry leaves
  // the list even when the removal fails, so the loop ends.
  while (sessions.size() >= kKept) {
    std::filesystem::remove(sessions.front(), error);
    sessions.erase(sessions.begin());
  }
  std::filesystem::path path = folder_ / ("session-" + stamp + ".replay");
  for (int n = 2; std::filesystem::exists(path, error); ++n)
    path = folder_ / ("session-" + stamp + "-" + std::to_string(n) + ".replay");
  return path;
}

std::string ReplayFolder::StampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace app
