/*
 * Runs the game in a window. Open makes the window and renderers, Prepare fits them to the options
 * and settings, and Run calls Begin, then Frame until it returns false, then End. A frame steps
 * the engine, follows changed settings, draws, swaps and waits, while loop_ carries the timing
 * from one frame to the next. Window events come in through Pump, which Begin registers as an
 * input source and StopPumping removes. With a player attached, the step lengths come from the
 * recording and the window's input is not passed to the game.
 */
#include "app/WindowRunner.h"

#include "app/QualityChoice.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "game/flow/GameSettings.h"
#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/FrameLoop.h"
#include "host/platform/Logger.h"
#include "host/platform/Screenshot.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/Window.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlRenderer.h"
#include "host/render/gl/GlTextureCache.h"
#include "host/ui/UiSystem.h"
#include "host/ui/draw/DebugOverlay.h"
#include "host/ui/draw/FontCoverage.h"
#include "host/ui/draw/UiRenderer.h"

namespace app {

namespace {

double Seconds(WindowRunner::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Keeps the reason of a quit made outside a frame in closingQuit, as it belongs to no frame's
// inputs. If a quit was already requested, neither the reason nor the engine is touched, so the
// first request stands.
void GameWiring::QuitBetweenFrames(std::string_view reason) {
  if (engine.QuitRequested()) return;
  closingQuit = std::string(reason);
  engine.Quit(reason);
}

WindowRunner::WindowRunner(const Options& options) : options_(options) {}

WindowRunner::~WindowRunner() {
  // The renderers' GL objects go before the context.
  uiRenderer_.reset();
  renderer_.reset();
  window_.reset();
}

void WindowRunner::Open(host::Logger& log, const std::filesystem::path& contentDir,
                        const std::filesystem::path& generatedDir) {
  host::WindowSettings settings;
  settings.width = options_.width.value_or(settings.width);
  settings.height = options_.height.value_or(settings.height);
  settings.fullscreen = options_.fullscreen.value_or(false);
  // A screenshot run goes as fast as it can: the picture depends on game time only.
  settings.vsync = options_.vsync.value_or(true) && !options_.screenshot;
  window_ = std::make_unique<host::Window>(settings);
  // The callback refers to the logger instead of owning it, so the logger must stay alive as long
  // as a renderer may warn.
  auto warn = [&log](const std::string& text) { log.Warning(text); };
  renderer_ = std::make_unique<host::GlRenderer>(contentDir, warn);
  // Textures made at build time live in the build tree's generated folder, after the hand-made content
  // (an installed game has both in one folder).
  if (!generatedDir.empty()) renderer_->Textures().AddContentDir(generatedDir);
  uiRenderer_ = std::make_unique<host::UiRenderer>(renderer_->Textures(), warn);
  overlay_ = std::make_unique<host::DebugOverlay>();
  std::string msaa = renderer_->MsaaSamples() > 0 ? std::to_string(renderer_->MsaaSamples()) + "x MSAA" : "no MSAA";
  log.Info("window: " + window_->Describe() + ", " + msaa + ", font " +
           (uiRenderer_->Font().path.empty() ? std::string("built-in") : uiRenderer_->Font().path));
}

// Like FontDraws, this answers false until Open has made the objects it asks.
bool WindowRunner::PointerCaptured() const { return window_ && window_->PointerCaptured(); }

bool WindowRunner::FontDraws(const std::string& text) const {
  return uiRenderer_ && host::FontCoverage::Covers(uiRenderer_->Font(), text);
}

// Collects the display settings into one value, so FollowSettings can tell with a single
// comparison whether something changed.
WindowRunner::Display WindowRunner::ReadDisplay(const host::SettingsStore& settings) {
  Display display;
  display.fullscreen = GameSettings::GetBool(settings, GameSettings::Fullscreen);
  display.width = GameSettings::GetInt(settings, GameSettings::WindowWidth);
  display.height = GameSettings::GetInt(settings, GameSettings::WindowHeight);
  display.vsync = GameSettings::GetBool(settings, GameSettings::VSync);
  display.maxFps = GameSettings::GetInt(settings, GameSettings::MaxFps);
  display.quality = GameSettings::GetString(settings, GameSettings::Quality);
  display.brightness = GameSettings::GetFloat(settings, GameSettings::Brightness);
  return display;
}

// A cap that was set wins, even with vsync on. Without one, 300 frames a second keeps a window
// without vsync from running unchecked; with vsync the swap does the waiting, and a screenshot run
// has no limit.
std::optional<double> WindowRunner::FrameCap() const {
  if (maxFps_) return maxFps_;
  if (!window_->Vsync() && !options_.screenshot) return 300.0;
  return std::nullopt;
}

void WindowRunner::FollowSettings(GameWiring& wiring, bool force) {
  if (!wiring.settings) return;
  const Display now = ReadDisplay(*wiring.settings);
  // Compares with the settings last seen and not with the window, so a window changed by other
  // means is left alone until a setting changes.
  if (!force && now == seen_) return;
  // At the start the command line holds for the run; afterwards every change the player makes applies.
  const bool fullscreenGiven = force && options_.fullscreen, sizeGiven = force && (options_.width || options_.height);
  const bool vsyncGiven = force && options_.vsync, capGiven = force && options_.maxFps;
  // The size is applied only to a window that is not meant to be fullscreen. At the start, a width
  // or a height alone on the command line holds back both stored values.
  if ((force || now.width != seen_.width || now.height != seen_.height) && !sizeGiven && !now.fullscreen &&
      window_->Size() != glm::ivec2(now.width, now.height))
    window_->SetSize(now.width, now.height);
  if ((force || now.fullscreen != seen_.fullscreen) && !fullscreenGiven && window_->IsFullscreen() != now.fullscreen)
    window_->SetFullscreen(now.fullscreen);
  // A size changed while fullscreen was skipped above, so the stored size is set on the way back
  // to a window.
  if (!force && now.fullscreen != seen_.fullscreen && !now.fullscreen) window_->SetSize(now.width, now.height);
  if ((force || now.vsync != seen_.vsync) && !vsyncGiven && !options_.screenshot && window_->Vsync() != now.vsync)
    window_->SetVsync(now.vsync);
  // A stored value of 0 or less clears the cap and leaves the choice to FrameCap; 144 becomes a
  // cap of 144.
  if ((force || now.maxFps != seen_.maxFps) && !capGiven)
    maxFps_ = now.maxFps > 0 ? std::optional<double>(now.maxFps) : std::nullopt;
  // At the start quality is left to Prepare, which also takes the command line into account. A
  // name that cannot be parsed keeps the current level.
  if (!force && now.quality != seen_.quality)
    if (auto level = host::ParseRenderQuality(now.quality)) renderer_->SetQuality(*level);
  renderer_->SetBrightness(now.brightness);
  displayInfo_.desktopSize = window_->DesktopSize();
  // Must come last, because the conditions above compare with the previous values.
  seen_ = now;
}

void WindowRunner::Prepare(GameWiring& wiring) {
  displayInfo_.hasWindow = true;
  displayInfo_.desktopSize = window_->DesktopSize();
  wiring.engine.AttachService(&displayInfo_);
  // The command line's cap goes in first: the forced call below replaces it from the settings only
  // when none was given.
  maxFps_ = options_.maxFps;
  FollowSettings(wiring, true);
  // The function holds this runner, so it must not be called after the runner is gone.
  wiring.fontDraws = [this](const std::string& text) { return FontDraws(text); };
  // Read after FollowSettings, which may just have resized the window or switched it to
  // fullscreen.
  glm::ivec2 size = window_->DrawableSize();
  wiring.devices.SetViewSize(glm::vec2(size));
  wiring.ui.SetScreenSize(glm::vec2(size));
  if (wiring.settings)
    if (auto file = wiring.settings->GetString("FontFile"); file && !file->empty())
      uiRenderer_->SetFont(host::FontFile{*file, wiring.settings->GetInt("FontFace").value_or(0)});
  // Chosen after the forced FollowSettings, which leaves quality alone, so this is the level the
  // first frame is drawn with.
  const QualityChoice quality =
      ChooseQuality(options_.quality, wiring.settings ? wiring.settings->GetString("Quality") : std::nullopt,
                    host::GlRenderer::RendererName());
  if (!quality.problem.empty()) wiring.log.Warning(quality.problem);
  renderer_->SetQuality(quality.quality);
  wiring.log.Info(std::string("quality: ") + host::RenderQualityName(renderer_->Quality()) + " (" + quality.reason +
                  ")");
}

void WindowRunner::Pump(GameWiring& wiring) {
  using Kind = host::WindowEvent::Kind;
  // A playback's input is the recorded one: the window only answers its own keys and closing.
  const bool feed = wiring.player == nullptr;
  host::WindowEvent event;
  while (window_->PollEvent(event)) {
    if (!feed) {
      // Closing the window still ends a playback, but the event is not passed to the devices, so
      // it does not mix with the recorded input.
      if (event.kind == Kind::Quit) wiring.engine.Quit("window closed");
      if (event.kind == Kind::KeyDown && !event.repeat && event.key == host::Key::F3) overlay_->Toggle();
      continue;
    }
    switch (event.kind) {
      case Kind::Quit:
        // Noted as an input of the current frame, so a playback asks for the same quit in the same
        // frame.
        if (wiring.recorder) wiring.recorder->NoteQuit("window closed");
        wiring.engine.Quit("window closed");
        break;
      case Kind::EnteredBackground:
      case Kind::FocusLost:
      case Kind::Minimized: wiring.focus.SetFocused(false); break;
      case Kind::EnteredForeground:
      case Kind::FocusGained: wiring.focus.SetFocused(true); break;
      case Kind::KeyDown:
        // This leaves only the switch: a repeated key skips the shortcuts but still reaches the
        // devices below.
        if (event.repeat) break;
        if (event.key == host::Key::F3) overlay_->Toggle();
        if (event.key == host::Key::F12) screenshotRequested_ = true;
        if (event.key == host::Key::F11) {
          window_->SetFullscreen(!window_->IsFullscreen());
          if (wiring.settings) {
            // The state is read back from the window after the toggle, so the setting holds what
            // the window reports and not what was asked for.
            wiring.settings->SetInt(GameSettings::Fullscreen, window_->IsFullscreen() ? 1 : 0);
            wiring.settings->Save();
            // Marks the change as seen, so FollowSettings does not act on it a second time.
            seen_.fullscreen = window_->IsFullscreen();
          }
        }
        break;
      default: break;
    }
    // Events handled above are passed on as well, including the shortcut keys.
    wiring.devices.HandleEvent(event);
  }
  // In a playback the view is not adjusted to the window here, so a resize does not change what
  // the game sees.
  if (!feed) return;
  // The drawable can change without an event reaching the devices first (fullscreen toggles).
  glm::vec2 size(window_->DrawableSize());
  if (size != wiring.devices.ViewSize()) wiring.devices.SetViewSize(size);
}

void WindowRunner::DrawFrame(GameWiring& wiring, float delta) {
  const glm::ivec2 viewport = window_->DrawableSize();
  // The UI lays out in the view the devices were given (a playback's is the recorded one).
  wiring.ui.SetScreenSize(wiring.devices.ViewSize());
  renderer_->Draw(wiring.renderScene, wiring.renderSettings, viewport, wiring.engine.Time().UnscaledTime());
  // Read between the scene's draw and the UI's, then handed to the overlay through the callback.
  const host::RenderStats stats = renderer_->Stats();
  uiRenderer_->Draw(wiring.ui, wiring.renderScene, viewport, delta, [&] { overlay_->Draw(wiring.engine, stats); });
  try {
    host::GlRenderer::CheckErrors("a frame");
  } catch (const std::runtime_error& error) {
    // A screenshot run exists for its picture, so a GL error ends it. Otherwise the first error is
    // logged and later ones are dropped, as the same error could return every frame.
    if (options_.screenshot) throw;
    if (!reportedGlError_) wiring.log.Error(error.what());
    reportedGlError_ = true;
  }
}

void WindowRunner::Begin(GameWiring& wiring) {
  GameWiring* wired = &wiring;
  loop_.devices = &wiring.devices;
  // The source keeps pointers to this runner and the wiring, so both must live until StopPumping
  // removes it.
  loop_.source = wiring.devices.AddSource([this, wired](host::InputDevices&) { Pump(*wired); });
  loop_.player = wiring.player;
  // A player rules out the fixed step, because its frame lengths are the recorded ones.
  loop_.fixedStep = (options_.screenshot.has_value() || options_.stepGiven) && !loop_.player;
  // An autoplay run may play faster: each drawn frame then steps the game several times.
  loop_.speed = options_.autoplay ? options_.autoplaySpeed : 1.0;
  // Rounded up so that no step is longer than a normal frame: speed 1 gives one step, 2.5 gives
  // three. The small subtraction keeps a speed a hair above 3 from giving four.
  loop_.stepsPerFrame = static_cast<int>(std::ceil(loop_.speed - 1e-9));
  loop_.lastFrame = options_.frames;
  if (options_.seconds) {
    // Two seconds at a step of 0.02 are 100 frames; the subtraction keeps a quotient just above
    // 100 from becoming 101. With both limits given, the smaller one holds. Without a fixed step,
    // Frame checks the elapsed time instead.
    auto frames = static_cast<long long>(std::ceil(*options_.seconds / options_.step - 1e-6));
    if (loop_.fixedStep) loop_.lastFrame = loop_.lastFrame ? std::min(*loop_.lastFrame, frames) : frames;
  }
  loop_.last = Clock::now();
  loop_.screenshotTaken = false;
  // Nothing has been measured before the first frame, so a sixtieth of a second is assumed. A
  // player's own length replaces it in Frame.
  loop_.delta = loop_.fixedStep ? options_.step : 1.0 / 60.0;
}

bool WindowRunner::Frame(GameWiring& wiring) {
  host::Engine& engine = wiring.engine;
  ReplayPlayer* player = loop_.player;
  if (engine.QuitRequested()) return false;
  // Checked before NextDelta, which indexes the frame list and needs a frame to be left.
  if (player && !player->Running()) return false;
  if (player) loop_.delta = player->NextDelta();
  if (loop_.lastFrame && static_cast<long long>(engine.Time().FrameCount()) >= *loop_.lastFrame) return false;
  // The small margin lets a sum of steps that rounding left just short of the limit count as
  // having reached it.
  if (!loop_.fixedStep && options_.seconds && engine.Time().UnscaledTimeExact() >= *options_.seconds - 1e-6)
    return false;
  if (wiring.interrupted()) {
    if (player)
      engine.Quit("interrupted");
    else
      wiring.QuitBetweenFrames("interrupted");
    return false;
  }
  const Clock::time_point frameStart = Clock::now();
  // The frame's time is scaled by the speed and shared out evenly: 0.02 s at speed 2.5 makes three
  // steps of about 0.0167 s, 0.05 s together. A quit in one step cancels the rest.
  for (int i = 0; i < loop_.stepsPerFrame && !engine.QuitRequested(); ++i)
    engine.Step(static_cast<float>(loop_.delta * loop_.speed / loop_.stepsPerFrame));
  // A frame in which the game quit is neither drawn nor shown.
  if (engine.QuitRequested()) return false;
  FollowSettings(wiring);

  // The pointer is held only while the game asks for it and the window has the player's attention.
  const bool capture = wiring.cursor.WantsCapture() && wiring.focus.HasFocus() && window_->HasFocus();
  window_->SetPointer(capture, wiring.cursor.visible);

  DrawFrame(wiring, static_cast<float>(loop_.delta));
  // Taken after drawing and before the swap, since the back buffer's content is undefined
  // afterwards. A failed write throws out of the run here.
  if (options_.screenshot && engine.Time().UnscaledTimeExact() >= options_.screenshotAt - 1e-6) {
    const glm::ivec2 size = window_->DrawableSize();
    host::Screenshot::WritePng(*options_.screenshot, host::Screenshot::ReadFramebuffer(size.x, size.y));
    wiring.log.Info("screenshot written to " + *options_.screenshot);
    loop_.screenshotTaken = true;
    engine.Quit("screenshot taken");
    return false;
  }
  if (screenshotRequested_) {
    // Cleared before the attempt, so a picture that fails is not tried again on the next frame.
    // The error is logged and play goes on.
    screenshotRequested_ = false;
    const glm::ivec2 size = window_->DrawableSize();
    std::filesystem::path file = host::Screenshot::NewFileIn(wiring.screenshotsDir);
    try {
      host::Screenshot::WritePng(file, host::Screenshot::ReadFramebuffer(size.x, size.y));
      wiring.log.Info("screenshot written to " + file.string());
    } catch (const std::exception& error) {
      wiring.log.Error(error.what());
    }
  }
  window_->Swap();
  Pace(frameStart);
  const Clock::time_point now = Clock::now();
  // This time includes the wait in Pace, so the overlay gets the full distance between frames.
  overlay_->AddFrame(static_cast<float>(Seconds(now - loop_.last)));
  // The time just measured becomes the next frame's step. It is cut at kMaxFrameTime so that a
  // long stall does not turn into one huge step.
  if (!loop_.fixedStep && !player) loop_.delta = std::min(Seconds(now - loop_.last), kMaxFrameTime);
  loop_.last = now;
  return true;
}

void WindowRunner::Pace(Clock::time_point frameStart) const {
  // The browser paces its frames itself.
  if (host::kFramesPacedByHost) return;
  const std::optional<double> maxFps = FrameCap();
  // loop_.delta is the recorded length here, and the frame cap is not applied on top of it.
  if (loop_.player && !options_.screenshot) {
    // A playback in a window goes at the recorded pace.
    std::this_thread::sleep_until(
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(loop_.delta)));
  } else if (maxFps && !loop_.fixedStep) {
    // The deadline counts from the frame's start, so work already done is part of it: at a cap of
    // 100 the budget is 10 ms, and a frame that took 4 ms sleeps for about 6. A deadline already
    // past does not wait.
    const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / *maxFps));
    std::this_thread::sleep_until(frameStart + budget);
  }
}

void WindowRunner::StopPumping() {
  // The pointer doubles as the mark that the source is registered, so a second call does nothing.
  if (loop_.devices) loop_.devices->Remove(loop_.source);
  loop_.devices = nullptr;
}

int WindowRunner::End(GameWiring& wiring) {
  host::Engine& engine = wiring.engine;
  StopPumping();
  // Has an effect only when no quit was requested yet, as when a frame or time limit ended the
  // loop. A playback is left out because ReplayPlayer::Finish repeats the recorded closing quit,
  // and another one could change the stream it compares.
  if (!loop_.player) wiring.QuitBetweenFrames(options_.frames || options_.seconds ? "time up" : "ended");
  // A run that stops before the requested moment counts as failed, so the caller gets 1 and the
  // log tells how far it came.
  if (options_.screenshot && !loop_.screenshotTaken) {
    char at[64];
    std::snprintf(at, sizeof at, "%.3g s of game time, before --screenshot-at %.3g s",
                  engine.Time().UnscaledTimeExact(), options_.screenshotAt);
    wiring.log.Error("no screenshot written to " + *options_.screenshot + ": the run ended at " + at);
    return 1;
  }
  return 0;
}

int WindowRunner::Run(GameWiring& wiring) {
  Begin(wiring);
  try {
    while (Frame(wiring)) {
    }
  } catch (...) {
    // End is not reached after an exception, so the source is removed here before the wiring it
    // points to can go away.
    StopPumping();
    throw;
  }
  return End(wiring);
}

}  // namespace app
