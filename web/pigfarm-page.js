// The page around the game: its arguments, the saved settings (IndexedDB), the loading bar, and what a
// phone browser asks of a game (sound and fullscreen only after a tap).
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");
  const touchDevice = matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;

  // What the game printed: standard output holds the event stream when it is asked for with --events -.
  window.pigfarm = { output: [], errors: [], exitCode: null, firstFrameAt: null, started: performance.now() };

  // Sound may start only after a tap: every audio context the game makes is resumed on the first one.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (...args) {
      const context = new NativeAudioContext(...args);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  let tapped = false;
  function firstTap() {
    if (tapped) return;
    tapped = true;
    for (const context of contexts) if (context.state !== "running") context.resume();
    // On a phone: the whole screen, turned sideways.
    if (touchDevice && !query.has("nofullscreen") && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
        .catch(() => {});
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown", "mousedown"])
    window.addEventListener(type, firstTap, { capture: true, passive: true });
  // Later taps keep the sound going if the browser suspended it (a call, the page hidden).
  window.addEventListener("pointerdown", () => {
    for (const context of contexts) if (context.state === "suspended") context.resume();
  }, { capture: true, passive: true });

  // The game's arguments: ?arg=...&arg=... for tests, else a touch-first window run.
  let args = query.getAll("arg");
  const headless = args.includes("--headless");
  if (!args.includes("--content")) args = args.concat(["--content", "/content"]);
  if (!args.includes("--data-dir")) args = args.concat(["--data-dir", "/save"]);
  if (!headless && !args.includes("--touch") && !query.has("mouse")) args.push("--touch");
  if (!headless && !args.includes("--width")) {
    args = args.concat(["--width", String(Math.round(innerWidth)), "--height", String(Math.round(innerHeight))]);
  }

  function setProgress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (text) status.textContent = text;
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => { window.pigfarm.output.push(line); },
    printErr: (line) => { window.pigfarm.errors.push(line); console.warn(line); },
    setStatus: (text) => {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (parts) setProgress(Number(parts[1]) / Number(parts[2]), "Loading…");
      else if (text) status.textContent = text;
    },
    preRun: [() => {
      // Files a test hands in before the game starts (an input script).
      for (const [path, text] of Object.entries(window.pigfarmFiles || {})) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
        FS.writeFile(path, text);
      }
      // The settings live in IndexedDB; the game writes them through /save and stores them after each save.
      FS.mkdir("/save");
      FS.mount(IDBFS, {}, "/save");
      addRunDependency("pigfarm-settings");
      FS.syncfs(true, (error) => {
        if (error) console.warn("pigfarm: saved settings could not be read: " + error);
        removeRunDependency("pigfarm-settings");
      });
    }],
    onRuntimeInitialized: () => {
      setProgress(1, "Starting…");
    },
    onExit: (code) => { window.pigfarm.exitCode = code; },
    onAbort: (what) => {
      window.pigfarm.exitCode = "abort";
      loading.classList.add("failed");
      loading.style.display = "flex";
      status.textContent = "The game stopped: " + what;
    },
  };

  // The files of the data folder as they were read from IndexedDB (for the tests).
  window.pigfarmSavedFiles = () => {
    const files = {};
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = folder + "/" + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else files[path] = FS.readFile(path, { encoding: "utf8" });
      }
    };
    walk("/save");
    return files;
  };

  // The loading bar goes once the first frame is drawn.
  function watchFirstFrame() {
    if (window.pigfarm.firstFrameAt === null && window.pigfarmFrames > 0) {
      window.pigfarm.firstFrameAt = performance.now() - window.pigfarm.started;
      loading.style.display = "none";
      return;
    }
    if (window.pigfarm.exitCode === null) requestAnimationFrame(watchFirstFrame);
  }
  requestAnimationFrame(watchFirstFrame);
  if (headless) loading.style.display = "none";

  // Keys the browser would take for itself (scrolling, find) stay with the game.
  window.addEventListener("keydown", (event) => {
    if ([" ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", "F3"].includes(event.key)) event.preventDefault();
  });
})();
