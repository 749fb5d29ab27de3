#include "app/CrashReport.h"

// In the browser a fault ends the page's program, and the page shows the error: there is no process
// to catch a signal in or to start again, and no folder the player could open, so there are no reports.
#if defined(__EMSCRIPTEN__)

#include <cstdlib>

namespace app {

void CrashReport::Install(const std::filesystem::path&, const std::filesystem::path&, const std::string&) {}

void CrashReport::SetReplay(ReplayWriter*) {}

std::optional<std::string> CrashReport::TakeNotice(const std::filesystem::path&) { return std::nullopt; }

int CrashReport::Symbolise(int, char**) { return 2; }

std::optional<CrashReport::TestFault> CrashReport::TestFaultFromEnvironment() { return std::nullopt; }

void CrashReport::Strike(const TestFault&) { std::abort(); }

}  // namespace app

#endif  // defined(__EMSCRIPTEN__)
