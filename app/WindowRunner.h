#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <optional>

#include "app/CommandLine.h"
#include "host/input/InputDevices.h"
#include "host/platform/DisplayInfo.h"

namespace host {
class AppFocus;
class CursorState;
class DebugOverlay;
class Engine;
class GlRenderer;
class InputDevices;
class Logger;
class RenderScene;
class RenderSettings;
class SettingsStore;
class UiRenderer;
class UiSystem;
class Window;
}  // namespace host

namespace app {

class ReplayPlayer;
class ReplayRecorder;

// The services of a run that the frame loop drives; owned by Application.
struct GameWiring {
  host::Logger& log;
  host::Engine& engine;
  host::InputDevices& devices;
  host::UiSystem& ui;
  host::RenderScene& renderScene;
  host::RenderSettings& renderSettings;
  host::AppFocus& focus;
  host::CursorState& cursor;
  std::filesystem::path screenshotsDir;     // where F12 saves
  std::function<bool()> interrupted;        // Ctrl-C or a termination signal arrived
  host::SettingsStore* settings = nullptr;  // the player's settings, when there are any
  ReplayPlayer* player = nullptr;           // a replay playing back: it gives the frames and the input
  ReplayRecorder* recorder = nullptr;       // the session's replay, when one is recorded
  // The run loop's own quit after its last frame (time up, Ctrl-C), kept in closingQuit for the replay;
  // nothing when the game has already quit.
  void QuitBetweenFrames(std::string_view reason);
  std::string closingQuit;
  // Whether the UI font draws a text; set by a window run (a headless run draws no text).
  std::function<bool(const std::string&)> fontDraws;
};

// Plays in a window: opens it, then runs frames of measured time (capped) until the game quits,
// the window closes or --seconds / --frames are used up. Every frame pumps the window's events into the input
// devices (inside the engine's input phase), steps the engine, applies the pointer the game asks for,
// draws the scene, the UI and the F3 overlay, and shows it. Focus loss and going to the background
// reach the game through AppFocus. With --screenshot or --step it steps the fixed --step instead; with
// --screenshot it writes the frame at --screenshot-at and quits.
class WindowRunner {
 public:
  // Longest frame time a window frame passes to the engine (a stall does not become a jump).
  static constexpr double kMaxFrameTime = 0.1;

  explicit WindowRunner(const Options& options);
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;
  ~WindowRunner();

  // Opens the window and the renderers (textures from `contentDir`, then `generatedDir` when given);
  // throws std::runtime_error with the reason when there is no display or OpenGL 3.3.
  void Open(host::Logger& log, const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir = {});
  // Gives the input devices and the UI the window's size (before the first scene loads), puts the
  // window as the settings saved it (Fullscreen, WindowWidth, WindowHeight, VSync) where the command
  // line said nothing, and applies the settings "FontFile" (a font file for all UI text) and
  // "FontFace" (its face number).
  void Prepare(GameWiring& wiring);
  // The frame loop; returns the process exit code. Begin, Frame until it returns false, End.
  int Run(GameWiring& wiring);
  // The same loop a frame at a time, for a host that calls back once per frame (the browser).
  void Begin(GameWiring& wiring);
  // One frame; false when the run is over (the game quit, --frames or --seconds used up).
  bool Frame(GameWiring& wiring);
  // After the last frame: the exit code of the loop.
  int End(GameWiring& wiring);

  using Clock = std::chrono::steady_clock;
  // Whether the window holds the pointer now (after the last frame).
  bool PointerCaptured() const;
  // Whether the UI font can draw `text` (the font fallback asks with Chinese text).
  bool FontDraws(const std::string& text) const;

 private:
  void Pump(GameWiring& wiring);
  void DrawFrame(GameWiring& wiring, float delta);
  // The display settings as stored now (absent keys read as their defaults).
  struct Display {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    int maxFps = 0;
    std::string quality;
    float brightness = 1.0f;
    bool operator==(const Display&) const = default;
  };
  static Display ReadDisplay(const host::SettingsStore& settings);
  // Applies what changed in the settings since the last frame (the options screen, F11): the window
  // mode and size, vsync, the frame cap, the quality and the brightness, at once.
  void FollowSettings(GameWiring& wiring, bool force = false);
  std::optional<double> FrameCap() const;

  Options options_;
  std::unique_ptr<host::Window> window_;
  std::unique_ptr<host::GlRenderer> renderer_;
  std::unique_ptr<host::UiRenderer> uiRenderer_;
  std::unique_ptr<host::DebugOverlay> overlay_;
  // Waits out the rest of the frame: the recorded pace of a playback, else the frame cap.
  void Pace(Clock::time_point frameStart) const;
  void StopPumping();

  // What the frame loop keeps between frames.
  struct LoopState {
    host::InputDevices* devices = nullptr;
    host::InputDevices::SourceId source{};
    ReplayPlayer* player = nullptr;
    bool fixedStep = false;
    double speed = 1.0;
    int stepsPerFrame = 1;
    std::optional<long long> lastFrame;
    Clock::time_point last;
    bool screenshotTaken = false;
    double delta = 1.0 / 60.0;
  };
  LoopState loop_;
  host::DisplayInfo displayInfo_;
  Display seen_;                  // the settings as last applied
  std::optional<double> maxFps_;  // the cap in effect (command line, else the setting)
  bool screenshotRequested_ = false;
  bool reportedGlError_ = false;
};

}  // namespace app
