// The web build's tests, in headless Chromium (SwiftShader WebGL) driven through the DevTools protocol:
//  1. a seeded, scripted headless farm run whose event stream must equal the native build's, byte for byte;
//  2. an interactive touch run: the menu's first frame in time, tap Start, walk with the joystick, look by
//     dragging, tap E on the bread; events read back from the page, screenshots compared with native ones;
//  3. settings written in one visit are there after a reload.
// Usage: node web_test.mjs --site DIR --native PROGRAM --out DIR [--chromium PATH]
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { chromium: "/usr/bin/chromium" };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const repo = options.repo || path.join(here, "../..");
for (const needed of ["site", "native", "out"])
  if (!options[needed]) throw new Error(`web_test: --${needed} is missing`);
fs.mkdirSync(options.out, { recursive: true });

// stream, interactive (aim: its aiming at the bread and eating it), settings.
const parts = options.only ? options.only.split(",") : ["stream", "interactive", "aim", "settings"];
const failures = [];
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures.push(what);
}

// ---- The local server ----
async function startServer() {
  const server = spawn("python3", [path.join(repo, "tools/web/serve.py"), options.site, "--port", "0"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (data) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
  return { server, address };
}

function pageUrl(address, args, extra = "") {
  return address + "index.html?" + args.map((a) => "arg=" + encodeURIComponent(a)).join("&") + extra;
}

async function waitFor(page, predicate, timeoutMs, what, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 100 }, ...args);
  } catch (error) {
    const errors = await page.evaluate(() => window.pigfarm && window.pigfarm.errors.slice(-20).join("\n"));
    throw new Error(`${what}: not within ${timeoutMs / 1000} s\n${errors || ""}`);
  }
}

const events = (page) => page.evaluate(() => window.pigfarm.output.slice());
const parsed = (lines) => lines.flatMap((line) => { try { return [JSON.parse(line)]; } catch { return []; } });

// ---- 1. Headless stream ----
async function headlessStream(browser, address) {
  const script = fs.readFileSync(path.join(here, "farm.script"), "utf8");
  const args = ["--headless", "--scene", "Game", "--seed", "7", "--seconds", "14", "--script", "/tmp/farm.script",
                "--events", "-"];
  const scratch = fs.mkdtempSync(path.join(options.out, "native-data-"));
  const native = spawnSync(options.native, [...args.map((a) => (a === "/tmp/farm.script" ? path.join(here, "farm.script") : a)),
                                            "--data-dir", scratch], { encoding: "utf8", maxBuffer: 1 << 28 });
  check(native.status === 0, `native headless run exits 0 (${native.status})`);
  // Each part in a browser context of its own: an empty IndexedDB, as on a first visit (a day saved by
  // one part would put Continue on the next part's menu).
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument((text) => { window.pigfarmFiles = { "/tmp/farm.script": text }; }, script);
  await page.goto(pageUrl(address, args));
  await waitFor(page, () => window.pigfarm && window.pigfarm.exitCode !== null, 300000, "the web headless run ends");
  const code = await page.evaluate(() => window.pigfarm.exitCode);
  check(code === 0, `web headless run exits 0 (${code})`);
  const web = (await events(page)).map((line) => line + "\n").join("");
  fs.writeFileSync(path.join(options.out, "stream-native.jsonl"), native.stdout);
  fs.writeFileSync(path.join(options.out, "stream-web.jsonl"), web);
  const lines = web.split("\n").length - 1;
  if (web !== native.stdout) {
    const a = native.stdout.split("\n"), b = web.split("\n");
    let i = 0;
    while (i < a.length && a[i] === b[i]) ++i;
    console.log(`first difference at line ${i + 1}:\n  native: ${a[i]}\n  web:    ${b[i]}`);
  }
  check(web === native.stdout, `the web event stream equals the native one byte for byte (${lines} lines)`);
  check(web.includes('"type":"objective","name":"eatbreakfast"'), "the scripted run eats the bread (the stream covers the farm)");
  await context.close();
}

// ---- 2. Interactive touch run ----
// Mean absolute difference per channel (0..255) of two PNG files, decoded by the browser, and the share
// of pixels that differ by more than 48 in some channel.
async function compareImages(browser, a, b) {
  const page = await browser.newPage();
  const data = [a, b].map((file) => "data:image/png;base64," + fs.readFileSync(file).toString("base64"));
  const result = await page.evaluate(async (urls) => {
    const pixels = [];
    let size = null;
    for (const url of urls) {
      const image = await createImageBitmap(await (await fetch(url)).blob());
      size = size || [image.width, image.height];
      const canvas = new OffscreenCanvas(size[0], size[1]);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0, size[0], size[1]);
      pixels.push(context.getImageData(0, 0, size[0], size[1]).data);
    }
    let sum = 0, far = 0;
    for (let i = 0; i < pixels[0].length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pixels[0][i + c] - pixels[1][i + c]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 48) ++far;
    }
    const count = pixels[0].length / 4;
    return { mean: sum / (count * 3), far: far / count };
  }, data);
  await page.close();
  return result;
}

function nativeScreenshot(file, at, extra) {
  const scratch = fs.mkdtempSync(path.join(options.out, "native-data-"));
  const run = spawnSync(path.join(repo, "scripts/with-xvfb"),
                        [options.native, "--screenshot", file, "--screenshot-at", String(at), "--windowed",
                         "--width", "1280", "--height", "720", "--seed", "7", "--touch", "--data-dir", scratch, ...extra],
                        { encoding: "utf8" });
  return run.status === 0;
}

async function touch(client, type, points) {
  await client.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id: id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function drag(client, id, from, to, steps, stepMs) {
  await touch(client, "touchStart", [[from[0], from[1], id]]);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(client, "touchMove", [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, id]]);
    await new Promise((r) => setTimeout(r, stepMs));
  }
  await touch(client, "touchEnd", []);
}

async function tap(client, x, y) {
  await touch(client, "touchStart", [[x, y, 0]]);
  await new Promise((r) => setTimeout(r, 120));
  await touch(client, "touchEnd", []);
}

// Frames of walking from the bed, towards the kitchen table, to where the bread is within reach.
const kWalkFrames = 90;

async function interactive(browser, address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  const client = await page.createCDPSession();
  const opened = Date.now();
  // --step: every frame steps the game 1/60 s whatever the browser's frame rate, so a stick held for a
  // number of frames takes the player to the same place on every machine.
  await page.goto(pageUrl(address, ["--seed", "7", "--events", "-", "--quality", "low", "--step", String(1 / 60)],
                          "&nofullscreen"));
  await waitFor(page, () => window.pigfarm.firstFrameAt !== null, 60000, "the menu's first frame");
  const firstFrame = await page.evaluate(() => window.pigfarm.firstFrameAt);
  console.log(`     first menu frame ${Math.round(firstFrame)} ms after opening the page (${Date.now() - opened} ms here)`);
  check(firstFrame < 3000 || process.env.PIGFARM_WEB_SLOW === "1", `the menu's first frame within 3 s (${Math.round(firstFrame)} ms)`);
  await new Promise((r) => setTimeout(r, 1500));
  const menuShot = path.join(options.out, "menu-web.png");
  await page.screenshot({ path: menuShot });
  const nativeMenu = path.join(options.out, "menu-native.png");
  if (nativeScreenshot(nativeMenu, 1.5, ["--quality", "low"])) {
    const diff = await compareImages(browser, menuShot, nativeMenu);
    check(diff.mean < 12, `the menu looks as natively (mean difference ${diff.mean.toFixed(2)} of 255)`);
  } else check(false, "native menu screenshot");

  // Start (the canvas is 1280 x 720: two thirds of the 1920 x 1080 layout).
  const scale = 720 / 1080;
  await tap(client, 640, 360 - 40 * scale);
  await waitFor(page, () => window.pigfarm.output.some((l) => l.includes('"scene"') && l.includes('"Game"')), 60000,
                "the farm loads after tapping Start");
  check(true, "tapping Start loads the farm");
  // The day's title card hides after three seconds of game time (the browser may run slower than that).
  await waitFor(page, () => window.pigfarm.output.some((l) => l.includes('"transition","shown":false')), 120000,
                "the day's title card goes");
  await new Promise((r) => setTimeout(r, 300));
  const farmStart = path.join(options.out, "farm-web-start.png");
  await page.screenshot({ path: farmStart });
  const countOf = async (test) => parsed(await events(page)).filter(test).length;
  const isStep = (e) => e.type === "sound" && /^wood/.test(String(e.clip));

  // Look: drag on the right half, to the left (turning towards the kitchen table).
  await drag(client, 2, [1000, 360], [780, 360], 11, 40);
  // Walk: the joystick (centre 280, 280 from the bottom left) pushed fully forward for a number of frames.
  const stick = [280 * scale, 720 - 280 * scale];
  const waitFrames = async (count) => {
    const start = await page.evaluate(() => window.pigfarmFrames);
    await page.waitForFunction((seen, n) => window.pigfarmFrames >= seen + n, { polling: "raf", timeout: 60000 },
                               start, count);
  };
  const walk = async (frames) => {
    const before = await countOf(isStep);
    await touch(client, "touchStart", [[stick[0], stick[1], 1]]);
    await waitFrames(1);
    await touch(client, "touchMove", [[stick[0], stick[1] - 45, 1]]);
    await waitFrames(1);
    await touch(client, "touchMove", [[stick[0], stick[1] - 90, 1]]);
    await waitFrames(frames);
    await touch(client, "touchEnd", []);
    await waitFrames(2);
    const steps = (await countOf(isStep)) - before;
    console.log(`     ${frames} frames of walking: ${steps} footsteps`);
    return steps;
  };
  check((await walk(kWalkFrames)) >= 3, "the joystick walks (footsteps on the boards)");
  if (parts.includes("aim")) await aimAtTheBreadAndEatIt(page, client, walk, countOf, scale);
  const nativeFarm = path.join(options.out, "farm-native.png");
  if (nativeScreenshot(nativeFarm, 3.1, ["--scene", "Game", "--quality", "low"])) {
    const diff = await compareImages(browser, farmStart, nativeFarm);
    check(diff.mean < 20, `the farm looks as natively (mean difference ${diff.mean.toFixed(2)} of 255)`);
  }
  fs.writeFileSync(path.join(options.out, "interactive-events.jsonl"), (await events(page)).join("\n") + "\n");
  await context.close();
}

// Aiming as a player does, then taking the bread and eating it.
async function aimAtTheBreadAndEatIt(page, client, walk, countOf, scale) {
  // Look towards the bread (below the view, a little to the left) as a player aims: one finger held on
  // the right half and moved slowly, a few pixels at a time, row by row (down a little, then across),
  // until the bread is under the crosshair.
  const breadHovered = async () => (await countOf((e) => e.type === "hover" && e.text === "拿起面包")) > 0;
  let finger;
  // Each move is seen by at least one frame, however slowly the machine draws: the crosshair cannot
  // skip over the bread between two frames.
  const moveFinger = async (dx, dy) => {
    finger = [finger[0] + dx, finger[1] + dy];
    const frames = await page.evaluate(() => window.pigfarmFrames);
    await touch(client, "touchMove", [[finger[0], finger[1], 4]]);
    await new Promise((r) => setTimeout(r, 30));
    await page.waitForFunction((seen) => window.pigfarmFrames > seen, { polling: 10, timeout: 10000 }, frames);
  };
  // Rows 8 pixels (two degrees; the loaf is wider than that within reach) apart going down, each swept
  // across 40 pixels either side; then the view goes back up. Where the bread is out of reach, a step
  // nearer and the same again.
  let hovered = await breadHovered();
  for (let attempt = 0; attempt < 3 && !hovered; ++attempt) {
    if (attempt > 0) await walk(15);
    finger = [1000, 150];
    await touch(client, "touchStart", [[finger[0], finger[1], 4]]);
    for (let i = 0; i < 4; ++i) await moveFinger(0, 3);  // past the drag threshold
    for (let i = 0; i < 5 && !hovered; ++i) await moveFinger(-8, 0);
    let rows = 0;
    for (; rows < 16 && !hovered; ++rows) {
      await moveFinger(0, 8);
      const direction = rows % 2 === 0 ? 1 : -1;
      for (let i = 0; i < 10 && !hovered; ++i) {
        await moveFinger(8 * direction, 0);
        hovered = await breadHovered();
      }
    }
    if (!hovered) {
      await page.screenshot({ path: path.join(options.out, `farm-web-search-${attempt + 1}.png`) });
      for (let i = 0; i < rows + 1; ++i) await moveFinger(0, -8);
    }
    await touch(client, "touchEnd", []);
  }
  await new Promise((r) => setTimeout(r, 200));
  const farmShot = path.join(options.out, "farm-web.png");
  await page.screenshot({ path: farmShot });
  check(hovered, "looking by dragging brings the bread under the crosshair");
  if (hovered) console.log(`     the bread is under the crosshair with the finger at ${finger[0]}, ${finger[1]}`);
  if (hovered) {
    // E (bottom right, 200, 330 from the corner) takes it, the eat button (380, 200) eats it.
    await tap(client, 1280 - 200 * scale, 720 - 330 * scale);
    await new Promise((r) => setTimeout(r, 800));
    await tap(client, 1280 - 380 * scale, 720 - 200 * scale);
    await new Promise((r) => setTimeout(r, 1500));
    const all = parsed(await events(page));
    check(all.some((e) => e.type === "objective" && e.name === "eatbreakfast"), "tapping E takes the bread (and eating it ends breakfast)");
  }
}

// ---- 3. Settings survive a reload ----
// The farm's first start stores the look sensitivity; after a reload the file is read back from
// IndexedDB before the game starts.
async function settingsSurviveReload(browser, address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(pageUrl(address, ["--headless", "--scene", "Game", "--seconds", "1"]));
  await waitFor(page, () => window.pigfarm.exitCode !== null && window.pigfarmStored > 0, 120000,
                "the first visit stores its settings");
  await page.goto(pageUrl(address, ["--headless", "--seconds", "0.1"]));
  await waitFor(page, () => window.pigfarm.exitCode !== null, 120000, "the second visit ends");
  const saved = await page.evaluate(() => window.pigfarmSavedFiles());
  const text = Object.values(saved).join("\n");
  check(text.includes("MouseSensitivity"), `the settings are there after a reload (${Object.keys(saved).join(", ") || "no files"})`);
  await context.close();
}

const { server, address } = await startServer();
const browser = await puppeteer.launch({
  executablePath: options.chromium,
  headless: true,
  args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required", "--window-size=1280,720"],
});
try {
  if (parts.includes("stream")) await headlessStream(browser, address);
  if (parts.includes("interactive")) await interactive(browser, address);
  if (parts.includes("settings")) await settingsSurviveReload(browser, address);
} catch (error) {
  check(false, String(error.stack || error));
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.log(`web_test: ${failures.length} failed`);
  process.exit(1);
}
console.log("web_test: all passed");
