// Opens feeder.html in the system's headless Chromium and checks that the page shows, pixel for
// pixel, the pictures feeder-export writes for the same parameters and frame counts.
//
//   node tests/web/page_test.mjs PATH/feeder.html PATH/feeder-export
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { LaunchChromium } from "./chromium.mjs";
import { DecodePng } from "./png.mjs";

const [pagePath, exporterPath] = process.argv.slice(2);
if (!pagePath || !exporterPath) {
  console.error("usage: node page_test.mjs FEEDER_HTML FEEDER_EXPORT");
  process.exit(2);
}
const pageUrl = pathToFileURL(resolve(pagePath)).href;
const scratch = mkdtempSync(join(tmpdir(), "feeder-web-test-"));
let failures = 0;

function Check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) ++failures;
}

// The exporter's picture after `frames` frames, as RGBA bytes.
function Exported(frames, options = []) {
  const file = join(scratch, "expected.png");
  execFileSync(exporterPath, ["--frames", String(frames), ...options, "--png", file]);
  return DecodePng(readFileSync(file));
}

// Where two RGBA images of the same size differ: the count and the first position.
function Difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height}`;
  let count = 0, first = "";
  for (let i = 0; i < a.width * a.height; ++i) {
    const p = i * 4;
    if (a.rgba[p] !== b.rgba[p] || a.rgba[p + 1] !== b.rgba[p + 1] || a.rgba[p + 2] !== b.rgba[p + 2]) {
      if (count++ === 0) first = ` first at (${i % a.width}, ${Math.floor(i / a.width)})`;
    }
  }
  return count === 0 ? "" : `${count} pixels differ,${first}`;
}

// The picture as the page holds it: the canvas's pixels.
async function CanvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.querySelector(".feeder-window canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, 600, 400).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return { width: 600, height: 400, rgba: Buffer.from(base64, "base64") };
}

// What the screen shows in the top left width x height CSS pixels, in device pixels.
async function ScreenPixels(page, width, height) {
  return DecodePng(Buffer.from(await page.screenshot({ clip: { x: 0, y: 0, width, height } })));
}

// The top left width x height pixels of an image.
function Cropped(image, width, height) {
  if (image.width < width || image.height < height) return image;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) image.rgba.copy(rgba, y * width * 4, y * image.width * 4, (y * image.width + width) * 4);
  return { width, height, rgba };
}

// Opens the page with the query and waits until its start-up frames are drawn.
async function Open(page, query) {
  await page.goto(`${pageUrl}?${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined);
}

// Every image pixel as a whole x whole block of device pixels.
function Enlarged(image, whole) {
  const width = image.width * whole, height = image.height * whole;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      image.rgba.copy(rgba, (y * width + x) * 4, (Math.floor(y / whole) * image.width + Math.floor(x / whole)) * 4,
                      (Math.floor(y / whole) * image.width + Math.floor(x / whole)) * 4 + 4);
    }
  }
  return { width, height, rgba };
}

// ---- the dialog, driven with DOM events as a user drives it

const Control = (id) => `[data-id="${id}"]`;
const IDOK = 1, IDCANCEL = 2, IDC_APPLY = 1000, IDC_SHOW_U = 1001, IDC_SHOW_UR = 1002,
  IDC_SHOW_UF = 1003, IDC_SHOW_US = 1004, IDC_SHOW_UB = 1005, IDC_DIRECTION = 1019,
  IDC_EDIT_UF = 1020, IDC_EDIT_UR = 1021, IDC_EDIT_PHASE = 1022, IDC_PAUSE = 1023, IDC_STEP = 1024;

async function Paints(page) {
  return Number(await page.evaluate(() => Module.feederWindow.paints));
}

// Clicks a control and waits for the paint that the next tick brings.
async function ClickAndWaitForPaint(page, id) {
  const before = await Paints(page);
  await page.click(Control(id));
  await page.waitForFunction((n) => Module.feederWindow.paints > n, {}, before);
}

async function TypeInto(page, id, text) {
  await page.click(Control(id), { clickCount: 3 });
  await page.keyboard.press("End");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Home");
  await page.keyboard.up("Shift");
  await page.keyboard.type(text);
}

async function PictureMatches(page, frames, options, what) {
  const difference = Difference(await CanvasPixels(page), Exported(frames, options));
  Check(difference === "", `${what}: the picture of frame ${frames} ${difference}`);
}

const Sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function DialogChecks(page) {
  // Layout, captions, Tab order and names as the template and the accessible texts give them:
  // dialog units to pixels with base units 6 x 13 (x * 6 / 4, y * 13 / 8, rounded).
  const du = (v, b, d) => Math.floor((v * b + d / 2) / d);
  const template = [  // id, caption, x, y, cx, cy in dialog units, in template order
    [IDCANCEL, "Exit", 3, 324, 50, 16], [IDC_APPLY, "Применить", 354, 322, 54, 16],
    [IDC_SHOW_U, "U", 96, 252, 21, 10], [IDC_SHOW_UR, "Ur - отраж.", 96, 277, 54, 10],
    [IDC_SHOW_UF, "Uf - падающ.", 96, 264, 61, 10], [IDC_SHOW_US, "Us - стоячая", 96, 291, 58, 10],
    [IDC_SHOW_UB, "Ub - бегущая", 96, 305, 61, 10], [IDC_DIRECTION, "Направл.вращ", 331, 301, 65, 10],
    [IDC_EDIT_UF, "", 24, 264, 37, 12], [IDC_EDIT_UR, "", 24, 277, 37, 12],
    [IDC_EDIT_PHASE, "", 177, 301, 37, 12], [IDC_PAUSE, "Пауза", 24, 301, 36, 10],
    [IDC_STEP, "Шаг", 63, 300, 19, 15],
  ];
  // In the program's own language, whatever the browser's (language_test.mjs checks the others).
  await Open(page, "frames=1&pause&lang=ru");
  const layout = await page.evaluate(() => Array.from(document.querySelectorAll("[data-id]"), (e) => {
    const box = (e.closest("label") || e).getBoundingClientRect();
    return { id: Number(e.dataset.id), text: (e.closest("label") || e).textContent, value: e.value,
             box: [box.left, box.top, box.width, box.height], name: e.getAttribute("aria-label") };
  }));
  const placed = template.every(([id, caption, x, y, cx, cy], i) => {
    const c = layout[i];
    const box = [du(x, 6, 4), du(y, 13, 8), du(cx, 6, 4), du(cy, 13, 8)];
    const ok = c && c.id === id && c.box.join() === box.join() && (caption === "" || c.text === caption);
    if (!ok) console.log(`  control ${id}: ${JSON.stringify(c)}, expected ${box} "${caption}"`);
    return ok;
  });
  Check(placed && layout.length === template.length, "controls in template order, placed and captioned as the template says");
  Check(layout[8].value === "120" && layout[9].value === "80" && layout[10].value === "0.14",
        "the fields start with the model's values in \"%g\" form");
  Check(layout[8].name === "Амплитуда Uf - падающ." && layout[9].name === "Амплитуда Ur - отраж." &&
        layout[10].name === "Фаза стоячей волны, или расстояние от пучности (лямбда)",
        "the fields carry their accessible names");
  const area = await page.evaluate(() => {
    const e = document.querySelector("[role=img]");
    return e && [e.getAttribute("aria-label"), e.getBoundingClientRect().width, e.getBoundingClientRect().height].join();
  });
  Check(area === "Векторная диаграмма и развертка во времени,600,400", "the drawing area is a named picture");
  const order = [await page.evaluate(() => Number(document.activeElement.dataset.id))];
  for (let i = 0; i < template.length; ++i) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => Number(document.activeElement.dataset.id)));
  }
  Check(order.join() === [...template.map((t) => t[0]), IDCANCEL].join(),
        `focus starts on Exit and Tab follows the template (${order.join()})`);
  const focused = async () => page.evaluate(() => Number(document.activeElement.dataset.id));
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  const back = await focused();
  await page.keyboard.press("Tab");
  const backAgain = await focused();
  await page.keyboard.up("Shift");
  Check(back === IDC_STEP && backAgain === IDC_PAUSE, `Shift+Tab goes back round (${back}, ${backAgain})`);
  // Space is the focused control's: it ticks a box and presses a button.
  await page.focus(Control(IDC_SHOW_US));
  await page.keyboard.press("Space");
  const unticked = await page.evaluate((c) => !document.querySelector(c).checked, Control(IDC_SHOW_US));
  const beforeSpace = await Paints(page);
  await page.focus(Control(IDC_STEP));
  await page.keyboard.press("Space");
  await page.waitForFunction((n) => Module.feederWindow.paints > n, {}, beforeSpace);
  Check(unticked, "Space on a check box ticks it off, and Space on Step steps");
  await Open(page, "frames=1&pause");

  // Apply: the fields' texts become the model's parameters and the phases start again. The
  // picture keeps the first frame's stored tip points (the sweep and the dotted tip paths) until
  // 128 more have been stored, one every eighth frame, 1024 frames later; from then on it is the
  // exporter's picture for the new parameters.
  const applied = ["--uf", "100", "--ur", "100", "--d", "0.25"];
  await TypeInto(page, IDC_EDIT_UF, "100");
  await TypeInto(page, IDC_EDIT_UR, "1e2");
  await TypeInto(page, IDC_EDIT_PHASE, " 0.25 lambda");
  await page.click(Control(IDC_APPLY));
  Check(await Paints(page) === 1, "Apply alone does not repaint");
  for (let i = 0; i < 40; ++i) await ClickAndWaitForPaint(page, IDC_STEP);
  Check(await Paints(page) === 41, "each Step while paused is one tick and one paint");
  await Sleep(200);
  Check(await Paints(page) === 41, "paused, nothing else moves");
  await page.click(Control(IDC_PAUSE));
  await page.waitForFunction(() => Module.feederWindow.paints >= 1030,
                             { timeout: 90000 });
  await page.click(Control(IDC_PAUSE));
  const afterRun = await Paints(page);
  await PictureMatches(page, afterRun, applied, "Apply, then Steps and a run of the animation");

  // Pause and Step on the running animation.
  await Open(page, "frames=5");
  await page.waitForFunction(() => Module.feederWindow.paints >= 40);
  await page.click(Control(IDC_PAUSE));
  const paused = await Paints(page);
  await Sleep(250);
  Check(await Paints(page) === paused, `Pause stops the animation (at frame ${paused})`);
  await PictureMatches(page, paused, [], "paused while running");
  await ClickAndWaitForPaint(page, IDC_STEP);
  await PictureMatches(page, paused + 1, [], "Step");
  // Enter on the focused Step button presses it, and is not the dialog's OK.
  const beforeEnter = await Paints(page);
  await page.focus(Control(IDC_STEP));
  await page.keyboard.press("Enter");
  await page.waitForFunction((n) => Module.feederWindow.paints > n, {}, beforeEnter);
  await PictureMatches(page, paused + 2, [], "Enter on Step");
  // The direction box and a wave box, clicked while paused, count from the next frame on.
  await page.click(Control(IDC_DIRECTION));
  await page.click(Control(IDC_SHOW_UB));
  for (let i = 0; i < 20; ++i) await ClickAndWaitForPaint(page, IDC_STEP);
  await PictureMatches(page, paused + 22, ["--direction", `${paused + 3}-`, "--hide", "Ub"],
                       "direction and Ub boxes clicked, then 20 Steps");
  await page.click(Control(IDC_PAUSE));
  const resumed = await page.waitForFunction((n) => Module.feederWindow.paints > n + 5,
                                             { timeout: 3000 }, paused + 22).then(() => true, () => false);
  Check(resumed, "clearing Pause lets the animation run again");

  // A schedule the exporter would refuse is refused with its message; the page runs without it.
  await Open(page, "direction=0-5&frames=3&pause");
  const error = await page.evaluate(() => document.documentElement.dataset.error || "");
  Check(error.includes("starts at frame 0") && await Paints(page) === 3,
        `a bad direction schedule is reported and ignored (${error})`);

  // Closing: Exit, Escape and Enter (outside a push button) end the program; the page says so
  // and nothing moves any more.
  const closers = [
    ["the Exit button", async () => page.click(Control(IDCANCEL))],
    ["Escape", async () => page.keyboard.press("Escape")],
    ["Enter in a field", async () => { await page.focus(Control(IDC_EDIT_UR)); await page.keyboard.press("Enter"); }],
    ["Enter on a check box", async () => { await page.focus(Control(IDC_SHOW_U)); await page.keyboard.press("Enter"); }],
  ];
  for (const [what, close] of closers) {
    await Open(page, "frames=3");
    await close();
    const ended = await page.evaluate(() => document.documentElement.dataset.ended === "1" &&
                                             !document.getElementById("ended").hidden);
    const at = await Paints(page);
    await Sleep(150);
    Check(ended && await Paints(page) === at, `${what} ends the program and the animation`);
  }

  // F1: the help document beside the page, or the desktop program's message when there is none.
  await Open(page, "frames=2&pause");
  const helpFile = ["ru", "en"].map((l) => join(resolve(pagePath), "..", "..", "help", l, "index.html"))
    .find((f) => { try { readFileSync(f); return true; } catch { return false; } });
  if (helpFile) {
    const opened = new Promise((done) => browser.once("targetcreated", (t) => done(t.url())));
    await page.keyboard.press("F1");
    const url = await Promise.race([opened, Sleep(3000).then(() => "")]);
    const helpUrls = ["ru", "en"].map((l) => pathToFileURL(join(resolve(pagePath), "..", "..", "help", l, "index.html")).href);
    Check(helpUrls.includes(url), `F1 opens the help document beside the page (${url})`);

    // Held down (one press, then the keyboard's repeats), pressed again at once, and with a
    // modifier: one help window, as on the desktop.
    await Open(page, "frames=2&pause");
    await page.evaluate(() => {
      window.helpWindows = 0;
      window.open = () => { ++window.helpWindows; return {}; };
    });
    for (const modifier of ["Shift", "Control", "Alt", "Meta"]) {
      await page.keyboard.down(modifier);
      await page.keyboard.press("F1");
      await page.keyboard.up(modifier);
    }
    const withModifiers = await page.evaluate(() => window.helpWindows);
    for (let i = 0; i < 11; ++i) await page.keyboard.down("F1");  // the 10 after the first repeat
    await page.keyboard.up("F1");
    await page.keyboard.press("F1");
    const held = await page.evaluate(() => window.helpWindows);
    Check(withModifiers === 0 && held === 1,
          `F1 with a modifier asks for nothing (${withModifiers}), held and pressed again for one help window (${held})`);
  } else {
    const message = new Promise((done) => page.once("dialog", async (d) => { done(d.message()); await d.accept(); }));
    await page.keyboard.press("F1");
    const text = await Promise.race([message, Sleep(3000).then(() => "")]);
    Check(text.includes("Failed to launch help."), "F1 without a help document says help could not be started");
  }
}

const browser = await LaunchChromium(scratch);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  // The page is one file: it asks for nothing but itself (and what it makes in memory).
  const fetched = new Set();
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith("data:") && !url.startsWith("blob:")) fetched.add(url.replace(/[?#].*$/, ""));
  });

  // Parameter sets: the page's query and the exporter's options for the same picture.
  const cases = [
    { frames: 1, query: "", options: [] },
    { frames: 57, query: "", options: [] },
    { frames: 400, query: "uf=100&ur=100&d=0.25", options: ["--uf", "100", "--ur", "100", "--d", "0.25"] },
    { frames: 900, query: "direction=100-600", options: ["--direction", "100-600"] },
    { frames: 2500, query: "uf=50.5&ur=130&d=0.4&direction=1-10,300-",
      options: ["--uf", "50.5", "--ur", "130", "--d", "0.4", "--direction", "1-10,300-"] },
    // Read as Apply reads a field: up to the first character that does not fit; a field
    // without a number keeps its value.
    { frames: 300, query: "uf=%207e1abc&ur=-&d=.3x", options: ["--uf", "70", "--d", "0.3"] },
    { frames: 5000, query: "uf=0&ur=200&d=0.05&direction=2000-", options: ["--uf", "0", "--ur", "200", "--d", "0.05", "--direction", "2000-"] },
  ];
  for (const c of cases) {
    await Open(page, `${c.query}${c.query ? "&" : ""}frames=${c.frames}&pause`);
    const expected = Exported(c.frames, c.options);
    const difference = Difference(await CanvasPixels(page), expected);
    Check(difference === "", `frames=${c.frames} ${c.query || "(defaults)"} ${difference}`);
  }

  // What reaches the screen: the same pixels at device scale 1, whole blocks of them at 2 and 3,
  // and at 1.5 a scale of 1 again, never a smoothed picture in between.
  const expected = Exported(120, ["--direction", "30-"]);
  for (const scale of [1, 2, 1.5, 3]) {
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: scale });
    await Open(page, "direction=30-&frames=120&pause");
    // At a fractional scale the drawing covers 600 x 400 device pixels, the clip a few more.
    const whole = Math.max(1, Math.floor(scale));
    const screen = await ScreenPixels(page, 600 * whole / scale, 400 * whole / scale);
    const difference = Difference(Cropped(screen, 600 * whole, 400 * whole), Enlarged(expected, whole));
    Check(difference === "", `screen at device scale ${scale} ${difference}`);
  }

  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await DialogChecks(page);
  const others = [...fetched].filter((url) => url !== pageUrl);
  Check(fetched.has(pageUrl) && others.length === 0, `the page asks for nothing but itself ${others.join(" ")}`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures === 0 ? "page test: all checks passed" : `page test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
