/*
 * Carries a crash from the failing process to a readable report. Install fills static buffers and
 * registers the handlers; OnTerminate turns an uncaught exception into text and aborts, so both
 * kinds of crash meet in OnFatalSignal. That writes the raw frames, finishes the replay and starts
 * the program again, where Symbolise appends function names to the same report. A small note file
 * left in the state folder lets TakeNotice tell of the crash at the next start. Install must run
 * before the other parts have any effect, as the handler reads only what was stored beforehand.
 */
#include "app/CrashReport.h"

// The browser has no signals or processes of its own: app/CrashReportInBrowser.cpp serves it.
#if !defined(__EMSCRIPTEN__)

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/ReplayWriter.h"

extern char** environ;

namespace app {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr const char* kNoteName = "crash-report-unseen";

#ifndef PIGFARM_BUILD_TYPE
#define PIGFARM_BUILD_TYPE "unknown"
#endif

// Everything the handler needs is made ready here at start-up: it allocates nothing.
char reportPath[4096];
char logPath[4096];
char replayPath[4096];
char notePath[4096];
char exePath[4096];
char exceptionText[1024];
// Borrowed, not owned: the handler calls through it whenever it is not null, so the writer must
// stay alive until SetReplay replaces it. The pointer itself is volatile because the handler reads
// it.
ReplayWriter* volatile replayWriter = nullptr;
// Address range of the program's own segments, set by FindProgram. Frames outside it belong to
// libraries.
std::uintptr_t exeStart = 0;
std::uintptr_t exeEnd = 0;
volatile std::sig_atomic_t handling = 0;
alignas(16) char alternateStack[1 << 16];

// Cuts text that is too long to size - 1 bytes and always ends it with a zero, so size must be at
// least 1.
void Copy(char* to, std::size_t size, const std::string& from) {
  std::size_t n = std::min(size - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// Writing from the handler: write(2) of text and of numbers formatted by hand.
struct SafeOut {
  int fd;
  void Text(const char* text) const {
    std::size_t size = std::strlen(text);
    // write may take only part of the text, so the rest is sent again. A descriptor of -1 makes
    // the first write fail and the method return, which is why OnFatalSignal can write its report
    // text without checking the open.
    while (size > 0) {
      ssize_t written = ::write(fd, text, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  void Number(unsigned long long value) const {
    // Filled from the end backwards: 11 puts '1' at index 22, then '1' at 21, and the text starts
    // there. The largest 64-bit value has 20 digits, which fits with the closing zero; the
    // do-while makes 0 print as "0".
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    do {
      digits[--i] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    Text(digits + i);
  }
};

// Digits come out lowest first and are then reversed: 0x1a2f is collected as f, 2, a, 1. With a
// 64-bit value, `out` needs up to 19 bytes: "0x", 16 digits and the zero.
void HexTo(char* out, std::uintptr_t value) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  } while (value > 0);
  int k = 0;
  out[k++] = '0';
  out[k++] = 'x';
  while (n > 0) out[k++] = digits[--n];
  out[k] = '\0';
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
  }
}

// Polls up to 500 times with 10 ms pauses. waitpid gives 0 while the helper still runs; a helper
// that outlasts the polling is killed and then reaped.
void WaitForHelper(pid_t pid) {
  // At most five seconds: a report without names is better than a game that does not end.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return;
    timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// Ends by restoring the default action and raising the signal again. The signal is blocked while
// its own handler runs, so it takes effect on return and the process ends by the signal that
// struck it.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
  // A different fatal signal raised while the report is being made lands here and ends the process
  // at once, instead of starting a second report over the first.
  if (handling) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  handling = 1;
  const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  SafeOut report{fd};
  report.Text("Pig Farm crash report\nversion: " PIGFARM_VERSION "\nbuild: " PIGFARM_BUILD_TYPE ", g++ " __VERSION__
              "\n");
  // Filled by OnTerminate only; it stays empty when the signal did not come from an uncaught
  // exception.
  if (exceptionText[0]) {
    report.Text(exceptionText);
    report.Text("\n");
  }
  report.Text("signal: ");
  report.Number(static_cast<unsigned>(signal));
  report.Text(" ");
  report.Text(SignalName(signal));
  if (signal == SIGSEGV || signal == SIGBUS) {
    char address[24];
    HexTo(address, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
    report.Text(" at address ");
    report.Text(address);
  }
  report.Text("\nlog: ");
  report.Text(logPath);
  report.Text("\nreplay: ");
  report.Text(replayWriter ? replayPath : "(none)");
  report.Text("\n\nframes (raw):\n");
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  // Writes straight to the descriptor, whereas backtrace_symbols would allocate its result with
  // malloc.
  if (fd >= 0) ::backtrace_symbols_fd(frames, count, fd);
  if (fd >= 0) ::close(fd);
  // The raw frames are already in the file, so a further fault while finishing the replay costs
  // the names and the messages but not the frames.
  if (ReplayWriter* writer = replayWriter) writer->FinishAfterCrash();

  // Names come from a fresh copy of the program: this process's heap may be what broke.
  char offsets[kMaxFrames][24];
  // Three fixed arguments, up to 64 offsets and the closing null need 68 places.
  char* argv[kMaxFrames + 4];
  int argc = 0;
  argv[argc++] = exePath;
  argv[argc++] = const_cast<char*>("--symbolise-crash");
  argv[argc++] = reportPath;
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    // Offsets are used because the helper is a new process with its own load address. With
    // exeStart 0x555500000000, a frame at 0x555500001a30 becomes "0x1a30"; a library frame becomes
    // "-", copied with its zero.
    if (address >= exeStart && address < exeEnd)
      HexTo(offsets[i], address - exeStart);
    else
      std::memcpy(offsets[i], "-", 2);
    argv[argc++] = offsets[i];
  }
  argv[argc] = nullptr;
  if (fd >= 0 && exePath[0]) {
    // If execve fails, the child leaves through _exit, so it never continues with the parent's
    // work below.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execve(exePath, argv, environ);
      ::_exit(127);
    }
    if (pid > 0) WaitForHelper(pid);
  }

  SafeOut terminal{2};
  terminal.Text("\npigfarm: the game crashed (");
  terminal.Text(SignalName(signal));
  terminal.Text(").\n  report: ");
  terminal.Text(fd >= 0 ? reportPath : "(could not be written)");
  terminal.Text("\n  log:    ");
  terminal.Text(logPath);
  if (replayWriter) {
    terminal.Text("\n  replay: ");
    terminal.Text(replayPath);
  }
  terminal.Text("\nNothing was sent anywhere; you may send these files with a description of what happened.\n");
  // Without a report there is nothing to announce, so no note is left for TakeNotice.
  if (fd >= 0) {
    const int note = ::open(notePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    SafeOut{note}.Text(reportPath);
    if (note >= 0) ::close(note);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnTerminate() {
  std::string text = "uncaught exception";
  // Null when std::terminate was called with no exception in flight; the plain text then stands
  // alone.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      int status = 0;
      char* type = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
      text += std::string(" ") + (status == 0 && type ? type : typeid(error).name()) + ": " + error.what();
      std::free(type);
    } catch (...) {
      text += " of a type that is not std::exception";
    }
  }
  // Must come before abort, whose SIGABRT brings OnFatalSignal to print this text.
  Copy(exceptionText, sizeof exceptionText, text);
  std::abort();
}

int FindProgram(dl_phdr_info* info, std::size_t, void*) {
  // The first entry is the program itself.
  exeStart = info->dlpi_addr;
  // The end is the highest end of any loadable segment, so the range spans them all, gaps
  // included.
  std::uintptr_t end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD)
      end = std::max<std::uintptr_t>(end, info->dlpi_addr + info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
  exeEnd = end;
  // A non-zero result stops the walk, so the libraries that follow do not overwrite the range.
  return 1;
}

// libdw is loaded by the helper only, so the game itself runs (and crashes) without it.
struct Dw {
  void* library = nullptr;
  decltype(&dwfl_begin) begin = nullptr;
  decltype(&dwfl_report_begin) reportBegin = nullptr;
  decltype(&dwfl_report_offline) reportOffline = nullptr;
  decltype(&dwfl_report_end) reportEnd = nullptr;
  decltype(&dwfl_module_info) moduleInfo = nullptr;
  decltype(&dwfl_module_addrname) addrName = nullptr;
  decltype(&dwfl_module_getsrc) getSource = nullptr;
  decltype(&dwfl_lineinfo) lineInfo = nullptr;
  decltype(&dwfl_end) end = nullptr;
  Dwfl_Callbacks callbacks{};

  // The function pointers may be used only after this returns true: the chain stops at the first
  // name not found and leaves the later ones null.
  bool Load() {
    library = ::dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto find = [this](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      return function != nullptr;
    };
    return find(begin, "dwfl_begin") && find(reportBegin, "dwfl_report_begin") &&
           find(reportOffline, "dwfl_report_offline") && find(reportEnd, "dwfl_report_end") &&
           find(moduleInfo, "dwfl_module_info") && find(addrName, "dwfl_module_addrname") &&
           find(getSource, "dwfl_module_getsrc") && find(lineInfo, "dwfl_lineinfo") && find(end, "dwfl_end") &&
           find(callbacks.find_elf, "dwfl_build_id_find_elf") &&
           find(callbacks.find_debuginfo, "dwfl_standard_find_debuginfo") &&
           find(callbacks.section_address, "dwfl_offline_section_address");
  }
};

// A name that cannot be demangled is returned as it is. The demangled buffer comes from malloc,
// hence the free.
std::string Demangle(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && plain ? plain : name;
  std::free(plain);
  return result;
}

}  // namespace

void CrashReport::Install(const std::filesystem::path& stateDir, const std::filesystem::path& logFile,
                          const std::string& stamp) {
  // Errors are not reported here: if the folder cannot be made, opening the report fails later and
  // the terminal message says so.
  std::error_code error;
  std::filesystem::create_directories(stateDir, error);
  // Whole paths: the terminal message must make sense wherever the player reads it.
  const std::filesystem::path state = std::filesystem::absolute(stateDir, error);
  Copy(reportPath, sizeof reportPath, (state / ("crash-" + stamp + ".txt")).string());
  Copy(logPath, sizeof logPath, std::filesystem::absolute(logFile, error).string());
  Copy(notePath, sizeof notePath, (state / kNoteName).string());
  // readlink does not end its text with a zero. On failure exePath becomes empty, and the handler
  // then skips the helper.
  const ssize_t length = ::readlink("/proc/self/exe", exePath, sizeof exePath - 1);
  exePath[length > 0 ? length : 0] = '\0';
  dl_iterate_phdr(FindProgram, nullptr);
  // backtrace() loads its unwinder on first use: not inside the handler.
  void* warmUp[2];
  ::backtrace(warmUp, 2);

  // After a stack overflow the normal stack has no room for a handler; SA_ONSTACK below moves it
  // to this one. The setting belongs to the thread that calls Install.
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Comes after the paths, the program's range and the stack are ready, since a signal may arrive
  // as soon as its handler is set.
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

void CrashReport::SetReplay(ReplayWriter* writer) {
  std::error_code error;
  // The path is stored before the pointer, so a handler that sees the writer also finds its path.
  // With null the old path stays, but the handler then does not print it.
  if (writer) Copy(replayPath, sizeof replayPath, std::filesystem::absolute(writer->Path(), error).string());
  replayWriter = writer;
}

std::optional<std::string> CrashReport::TakeNotice(const std::filesystem::path& stateDir) {
  const std::filesystem::path note = stateDir / kNoteName;
  std::ifstream in(note);
  if (!in) return std::nullopt;
  std::string report;
  std::getline(in, report);
  in.close();
  std::error_code error;
  // Removed before the report is looked for, so a note whose report was deleted does not come back
  // at each start.
  std::filesystem::remove(note, error);
  if (report.empty() || !std::filesystem::exists(report, error)) return std::nullopt;
  return "the last run crashed; its report is " + report + " (kept on this computer only: nothing was sent anywhere)";
}

int CrashReport::Symbolise(int argc, char** argv) {
  // The arguments follow the order built in OnFatalSignal: program path, flag, report, then one
  // offset or "-" per frame.
  if (argc < 3) return 2;
  // Opened for appending, to keep the raw frames that the handler wrote and closed before starting
  // this process.
  std::ofstream report(argv[2], std::ios::app);
  if (!report) return 1;
  Dw dw;
  if (!dw.Load()) {
    report << "\n(no function names: libdw.so.1 could not be loaded)\n";
    return 1;
  }
  char* debuginfoPath = nullptr;
  dw.callbacks.debuginfo_path = &debuginfoPath;
  Dwfl* dwfl = dw.begin(&dw.callbacks);
  Dwfl_Module* module = nullptr;
  if (dwfl) {
    // Modules may be reported only between reportBegin and reportEnd. argv[0] serves as the file
    // to read symbols from, as the handler passes the program's full path there.
    dw.reportBegin(dwfl);
    module = dw.reportOffline(dwfl, "pigfarm", argv[0], -1);
    dw.reportEnd(dwfl, nullptr, nullptr);
  }
  // Where libdw placed the program, which is added to each offset. With low 0x10000 and offset
  // 0x1a30, the lookup is at 0x11a2f, one byte before the return address.
  Dwarf_Addr low = 0;
  if (module) dw.moduleInfo(module, nullptr, &low, nullptr, nullptr, nullptr, nullptr, nullptr);
  report << "\nbacktrace:\n";
  for (int i = 3; i < argc; ++i) {
    report << "  #" << (i - 3) << "  ";
    if (std::strcmp(argv[i], "-") == 0 || !module) {
      report << "(in a library: see its raw frame above)\n";
      continue;
    }
    // A return address points after its call: look up the byte before it.
    const Dwarf_Addr address = low + std::strtoull(argv[i], nullptr, 16) - 1;
    const char* name = dw.addrName(module, address);
    report << (name ? Demangle(name) : std::string("??"));
    // Without line information the frame keeps just its function name.
    if (Dwfl_Line* line = dw.getSource(module, address)) {
      int number = 0;
      if (const char* file = dw.lineInfo(line, nullptr, &number, nullptr, nullptr, nullptr))
        report << " at " << file << ":" << number;
    }
    report << "\n";
  }
  if (dwfl) dw.end(dwfl);
  return 0;
}

std::optional<CrashReport::TestFault> CrashReport::TestFaultFromEnvironment() {
  const char* value = std::getenv("PIGFARM_TEST_FAULT");
  if (!value || !*value) return std::nullopt;
  std::string text = value;
  TestFault fault;
  // "segv@25" gives frame 25 and the kind "segv"; "exception" alone keeps the default frame. Text
  // after "@" that is not a number counts as frame 0, and an unknown kind gives no fault.
  if (std::size_t at = text.find('@'); at != std::string::npos) {
    fault.frame = std::atoll(text.c_str() + at + 1);
    text.resize(at);
  }
  if (text != "segv" && text != "exception") return std::nullopt;
  fault.exception = text == "exception";
  return fault;
}

[[gnu::noinline]] void CrashReport::Strike(const TestFault& fault) {
  if (fault.exception) throw std::logic_error("the test fault PIGFARM_TEST_FAULT=exception");
  // An address no program maps (the first page), and not null, which the sanitizers would catch first.
  // Read at run time, so the compiler does not see (and refuse) the bad write.
  static volatile std::uintptr_t unmapped = 64;
  volatile int* nowhere = reinterpret_cast<volatile int*>(unmapped);
  *nowhere = 1;
  // Reached only if the write did not fault; it keeps the promise not to return and still ends in
  // the crash handler.
  std::abort();
}

}  // namespace app

#endif  // !defined(__EMSCRIPTEN__)
