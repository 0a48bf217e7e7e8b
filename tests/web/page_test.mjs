// Opens feeder.html, copied alone into an empty folder, in the system's headless Chromium and
// checks that the page shows, pixel for pixel, the pictures feeder-export writes for the same
// parameters and frame counts; that its dialog behaves as the desktop's; that it reads its
// address as feeder-export reads its options and names what it cannot use; that F1 shows the
// help it carries, with feeder-export's pictures; and that no input stops it.
//
//   node tests/web/page_test.mjs PATH/feeder.html PATH/feeder-export
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { LaunchChromium } from "./chromium.mjs";
import {
  Check, Control, Failures, IDC_APPLY, IDC_DIRECTION, IDC_EDIT_PHASE, IDC_EDIT_UF, IDC_EDIT_UR,
  IDC_PAUSE, IDC_SHOW_U, IDC_SHOW_UB, IDC_SHOW_UF, IDC_SHOW_UR, IDC_SHOW_US, IDC_STEP, IDCANCEL,
  Open as OpenPage, PageAlone, Paints, Sleep, WatchForAborts, kWaitMs,
} from "./page_support.mjs";
import { DecodePng } from "./png.mjs";

const [pagePath, exporterPath] = process.argv.slice(2);
if (!pagePath || !exporterPath) {
  console.error("usage: node page_test.mjs FEEDER_HTML FEEDER_EXPORT");
  process.exit(2);
}
const scratch = mkdtempSync(join(tmpdir(), "feeder-web-test-"));
const pageUrl = PageAlone(pagePath, scratch);
const Open = (page, query, timeout) => OpenPage(page, pageUrl, query, timeout);

// The exporter's picture after `frames` frames, as RGBA bytes.
function Exported(frames, options = []) {
  const file = join(scratch, "expected.png");
  execFileSync(exporterPath, ["--frames", String(frames), ...options, "--png", file]);
  return DecodePng(readFileSync(file));
}

// The pictures of the help document: each a name and the exporter's options that draw it.
function HelpPictures() {
  const list = readFileSync(new URL("../../cmake/HelpPictures.cmake", import.meta.url), "utf8");
  return [...list.matchAll(/"([^"|]+)\|([^"]+)"/g)].map((m) => ({ name: m[1], options: m[2].split(/\s+/) }));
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

// Clicks a control and waits for the paint that the next tick brings.
async function ClickAndWaitForPaint(page, id) {
  const before = await Paints(page);
  await page.click(Control(id));
  await page.waitForFunction((n) => Module.paints > n, {}, before);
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
  await page.waitForFunction((n) => Module.paints > n, {}, beforeSpace);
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
  await page.waitForFunction(() => Module.paints >= 1030,
                             { timeout: 90000 });
  await page.click(Control(IDC_PAUSE));
  const afterRun = await Paints(page);
  await PictureMatches(page, afterRun, applied, "Apply, then Steps and a run of the animation");

  // Pause and Step on the running animation.
  await Open(page, "frames=5");
  await page.waitForFunction(() => Module.paints >= 40);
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
  await page.waitForFunction((n) => Module.paints > n, {}, beforeEnter);
  await PictureMatches(page, paused + 2, [], "Enter on Step");
  // The direction box and a wave box, clicked while paused, count from the next frame on.
  await page.click(Control(IDC_DIRECTION));
  await page.click(Control(IDC_SHOW_UB));
  for (let i = 0; i < 20; ++i) await ClickAndWaitForPaint(page, IDC_STEP);
  await PictureMatches(page, paused + 22, ["--direction", `${paused + 3}-`, "--hide", "Ub"],
                       "direction and Ub boxes clicked, then 20 Steps");
  await page.click(Control(IDC_PAUSE));
  const resumed = await page.waitForFunction((n) => Module.paints > n + 5,
                                             { timeout: kWaitMs }, paused + 22).then(() => true, () => false);
  Check(resumed, "clearing Pause lets the animation run again");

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

  // Ended, the page loses nothing: it offers to start again with the fields' texts as they
  // stand (applied or not), the direction box, Pause and the frames run, and that start shows
  // the picture an address with those values gives.
  await Open(page, "frames=40&pause");
  await TypeInto(page, IDC_EDIT_UF, "90");
  await TypeInto(page, IDC_EDIT_UR, "1e+2");
  await TypeInto(page, IDC_EDIT_PHASE, " 0.3");
  await page.click(Control(IDC_DIRECTION));
  await page.focus(Control(IDC_EDIT_PHASE));
  await page.keyboard.press("Enter");
  const offer = await page.evaluate(() => ({ href: document.getElementById("restart").getAttribute("href"),
                                            focused: document.activeElement === document.getElementById("restart") }));
  await Promise.all([page.waitForNavigation(), page.click("#restart")]);
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined);
  const again = await page.evaluate((ids) => ids.map((id) => {
    const e = document.querySelector(`[data-id="${id}"]`);
    return e.type === "checkbox" ? e.checked : e.value;
  }), [IDC_EDIT_UF, IDC_EDIT_UR, IDC_EDIT_PHASE, IDC_DIRECTION, IDC_PAUSE]);
  const restarted = Difference(await CanvasPixels(page), Exported(40, ["--uf", "90", "--ur", "100", "--d", "0.3", "--direction", "1-"]));
  Check(offer.focused && again.join() === "90,1e+2, 0.3,true,true" && await Paints(page) === 40 && restarted === "",
        `ended, it starts again with the same values and picture (${offer.href}: ${again.join()}) ${restarted}`);

}

// ---- the address, read as feeder-export reads its options

// The notice's lines, or null when the page shows none; a notice must be an alert that shows
// beside the dialog, not over it.
async function Notice(page) {
  return page.evaluate(() => {
    const notice = document.getElementById("notice");
    if (!notice) return null;
    const box = notice.getBoundingClientRect(), dialog = document.querySelector(".feeder-window").getBoundingClientRect();
    const beside = box.left >= dialog.right - 0.5 || box.top >= dialog.bottom - 0.5;
    return { alert: notice.getAttribute("role") === "alert", shown: box.width > 0 && box.height > 0, beside,
             lines: Array.from(notice.querySelectorAll("li"), (li) => li.textContent) };
  });
}

async function AddressChecks(page) {
  // A query, the lines its notice must hold (none: no notice at all), and the exporter's
  // options for the picture the page must show then, after `frames` frames.
  const long = "1".repeat(5000);
  const unknown = Array.from({ length: 12 }, (_, i) => `x${i}=1`).join("&");
  const cases = [
    { query: "d=0,25&frames=60&pause", lines: ["d: '0,25' has text after the number"], frames: 60, options: [] },
    { query: "uf=abc&frames=60&pause", lines: ["uf: 'abc' is not a number"], frames: 60, options: [] },
    { query: "uf=%207e1abc&ur=-&d=.3x&frames=60&pause", frames: 60, options: [],
      lines: ["uf: ' 7e1abc' has text after the number", "ur: '-' is not a number", "d: '.3x' has text after the number"] },
    { query: "uf=%2042&ur=1e2&d=.3&frames=300&pause", lines: [], frames: 300, options: ["--uf", "42", "--ur", "100", "--d", "0.3"] },
    { query: "frames=-1&pause", lines: ["frames: '-1' is not a whole number from 1 to 100000"], frames: 1, options: [] },
    { query: "frames=0&pause", lines: ["frames: '0' is not a whole number from 1 to 100000"], frames: 1, options: [] },
    { query: "frames=100001&pause", lines: ["frames: '100001' is not a whole number from 1 to 100000"], frames: 1, options: [] },
    { query: "frames=1e3&pause&frames=%2B5", lines: ["frames: '+5' is not a whole number from 1 to 100000"], frames: 1, options: [] },
    // Percent-decoding only, as feeder-export gets its arguments: "+" is a plus.
    { query: "frames=+5&pause", lines: ["frames: '+5' is not a whole number from 1 to 100000"], frames: 1, options: [] },
    { query: "uf=1e+2&ur=%2B50&d=0.25&frames=300&pause", lines: [], frames: 300, options: ["--uf", "100", "--ur", "50", "--d", "0.25"] },
    { query: "d=1+2&frames=2&pause", lines: ["d: '1+2' has text after the number"], frames: 2, options: [] },
    // Repeated names take the last.
    { query: "direction=100-600&direction=5-1&frames=700&pause", lines: ["direction: '5-1' ends before it starts"], frames: 700, options: [] },
    { query: "direction=5-1&direction=100-600&frames=700&pause", lines: [], frames: 700, options: ["--direction", "100-600"] },
    { query: "direction=0-5&frames=3&pause", lines: ["direction: '0-5' starts at frame 0; frames count from 1"], frames: 3, options: [] },
    { query: "direction=1,,2&frames=3&pause", lines: ["direction: empty range in '1,,2'"], frames: 3, options: [] },
    { query: "d=0.25&d=x&frames=60&pause", lines: ["d: 'x' is not a number"], frames: 60, options: [] },
    { query: "d=x&d=0.25&frames=60&pause", lines: [], frames: 60, options: ["--d", "0.25"] },
    { query: "uf=&ur&frames=60&pause", lines: ["uf: '' is not a number", "ur: '' is not a number"], frames: 60, options: [] },
    { query: "frames=60&pause=1", lines: ["pause: '1' given, but it takes no value"], frames: 0, options: [] },
    // The drawing's background, by feeder-export's colour rule; a speed only as the page offers it.
    { query: "background=1a2B3c&frames=300&pause", lines: [], frames: 300, options: ["--background", "1a2B3c"] },
    { query: "background=%23F0F0F0&d=0.3&frames=300&pause", lines: ["background: '#F0F0F0' is not a colour in the form RRGGBB"],
      frames: 300, options: ["--d", "0.3"] },
    { query: "background=FFF&frames=2&pause", lines: ["background: 'FFF' is not a colour in the form RRGGBB"], frames: 2, options: [] },
    { query: "speed=0.25&speed=1/3&frames=2&pause", lines: ["speed: '1/3' is not one of the speeds 1/8, 1/4, 1/2, 1, 2"], frames: 2, options: [] },
    { query: "speed=1%2F4%20&frames=2&pause", lines: ["speed: '1/4 ' is not one of the speeds 1/8, 1/4, 1/2, 1, 2"], frames: 2, options: [] },
    { query: "speed=1/8&background=000000&frames=90&pause", lines: [], frames: 90, options: ["--background", "000000"] },
    { query: "line=2&line=%201&frames=2&pause", lines: ["line: ' 1' is neither 0 nor 1"], frames: 2, options: [] },
    { query: "scale=0&scale=2.5&frames=2&pause", lines: ["scale: '2.5' is not a whole number from 1 to 10 or 'fit'"], frames: 2, options: [] },
    { query: "foo=1&Uf=3&frames=2&pause", frames: 2, options: [],
      lines: ["'foo' is not one of the page's parameters (uf, ur, d, frames, pause, direction, speed, background, line, scale, lang)",
              "'Uf' is not one of the page's parameters (uf, ur, d, frames, pause, direction, speed, background, line, scale, lang)"] },
    { query: `d=${long}&frames=60&pause`, lines: ["d: a value of 5000 bytes, longer than the 4096 the page reads"], frames: 60, options: [] },
    { query: `${unknown}&frames=2&pause`, frames: 2, options: [],
      lines: [...Array.from({ length: 10 }, (_, i) => `'x${i}' is not one of the page's parameters (uf, ur, d, frames, pause, direction, speed, background, line, scale, lang)`), "and 2 more"] },
  ];
  // NUL and control characters in names and values: every fault is named, none is cut short,
  // and what the notice shows holds no control character.
  for (const query of ["%00=1&uf=abc&frames=2&pause", "d=a%00b&ur=x%1B%5B2J&%0A%07=1&frames=2&pause"]) {
    await Open(page, query);
    const notice = await Notice(page);
    const lines = notice ? notice.lines : [];
    const expected = query.startsWith("%00") ? [/^'.+' is not one of the page's parameters/, /^uf: 'abc' is not a number$/]
                                             : [/^ur: 'x.+2J' is not a number$/, /^d: 'a.+b' is not a number$/,
                                                /^'.+' is not one of the page's parameters/];
    const named = lines.length === expected.length && expected.every((e) => lines.some((l) => e.test(l)));
    Check(named, `${query}: every fault named, none cut short ${JSON.stringify(lines)}`);
    const raw = lines.filter((l) => /[\u0000-\u001f\u007f-\u009f]/.test(l));
    Check(raw.length === 0, `${query}: no control character shown as itself ${JSON.stringify(raw)}`);
  }

  for (const c of cases) {
    await Open(page, c.query);
    const notice = await Notice(page);
    const lines = notice ? notice.lines : [];
    const named = lines.join("|") === c.lines.join("|") && (!notice || (notice.alert && notice.shown && notice.beside));
    // A page left running (Pause clear) has moved on from the picture of its start-up frames.
    const shown = c.frames === 0 ? await page.evaluate((p) => !document.querySelector(p).checked, Control(IDC_PAUSE))
                                 : Difference(await CanvasPixels(page), Exported(c.frames, c.options)) === "";
    Check(named && shown && (c.frames === 0 || await Paints(page) === c.frames),
          `${c.query.slice(0, 70)}: ${c.lines.length ? "named, left at its default" : "no notice"}` +
          (named ? "" : ` (notice: ${JSON.stringify(notice)})`) + (shown ? "" : " (not the exporter's picture)"));
  }

  // frames=N is run a slice at a time between the browser's tasks: nothing keeps the page busy
  // for 100 ms; meanwhile the dialog takes no input (a click on Pause adds no frame and changes
  // nothing) and the progress shows; then the picture is the exporter's.
  await page.evaluateOnNewDocument(() => {
    window.busiest = 0;
    window.progressSeen = false;
    let last = 0;
    setInterval(() => {
      const now = performance.now();
      // From the page's first frame on: before it, the browser is still loading the page.
      if (last > 0 && window.Module && Module.feederWindow) window.busiest = Math.max(window.busiest, now - last);
      const progress = document.getElementById("progress");
      if (progress && !progress.hidden) window.progressSeen = true;
      last = now;
    }, 5);
  });
  await page.goto(`${pageUrl}?frames=100000&pause`);
  await page.waitForFunction(() => window.progressSeen, { timeout: 10000 });
  await page.click(Control(IDC_PAUSE)).catch(() => {});
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined, { timeout: 120000 });
  const run = await page.evaluate(() => ({ busiest: Math.round(window.busiest), progress: window.progressSeen,
                                          hidden: document.getElementById("progress").hidden }));
  Check(run.busiest < 100 && run.progress && run.hidden && await Paints(page) === 100000,
        `frames=100000 runs with its progress shown, the page never busy for 100 ms (at most ${run.busiest} ms)`);
  await PictureMatches(page, 100000, [], "frames=100000&pause");
}

// ---- slow motion and the link to the picture

// The page's own clock at each paint from now on (window.paintTimes).
async function TimePaints(page) {
  await page.evaluate(() => {
    window.paintTimes = [];
    let paints = Module.paints;
    Object.defineProperty(Module, "paints", {
      configurable: true, get: () => paints,
      set: (n) => { paints = n; window.paintTimes.push(performance.now()); },
    });
  });
}

// What the link control said, the link it copied (null where the clipboard refused it), the
// page's address, and the field of the link to copy by hand.
async function CopyLink(page) {
  await page.evaluate(() => { window.copied = null; document.getElementById("link-status").textContent = ""; });
  await page.click("#link-button");
  await page.waitForFunction(() => document.getElementById("link-status").textContent !== "", { timeout: kWaitMs });
  return page.evaluate(() => {
    const field = document.getElementById("link-field");
    return { said: document.getElementById("link-status").textContent, copied: window.copied, address: location.href,
             field: field.hidden ? null : field.value,
             selected: !field.hidden && document.activeElement === field && field.selectionStart === 0 &&
                       field.selectionEnd === field.value.length };
  });
}

async function SpeedAndLinkChecks(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  // The clipboard records what is written to it; where a check says so, it refuses.
  await page.evaluateOnNewDocument(() => {
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (text) => {
      if (sessionStorage.getItem("refuse")) return Promise.reject(new DOMException("refused", "NotAllowedError"));
      window.copied = text;
      return write(text).catch(() => {});
    };
  });

  // At 1/4 of the speed a frame every 100 ms by the page's clock, and each frame is the frame
  // feeder-export computes: only the timer's period changed.
  await Open(page, "speed=1/4&frames=3");
  await TimePaints(page);
  await page.waitForFunction(() => window.paintTimes.length >= 21, { timeout: kWaitMs * 2 });
  await page.click(Control(IDC_PAUSE));
  const times = await page.evaluate(() => window.paintTimes.slice(0, 21));
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const median = gaps[Math.floor(gaps.length / 2)];
  const paused = await Paints(page);
  await PictureMatches(page, paused, [], "speed=1/4");
  Check(median >= 95 && median <= 110 && gaps[0] >= 90,
        `speed=1/4: a frame every ${median.toFixed(1)} ms (the median of 20; the shortest ${gaps[0].toFixed(1)} ms)`);

  // A link to the picture after frames run, the direction box ticked for some of them, Steps,
  // another speed and background: it is copied, written into the address, and reopens the same
  // picture, pixel for pixel; so does the copy of the reopened page's link.
  await Open(page, "speed=2&background=102030&frames=30&lang=en");
  await page.waitForFunction(() => Module.paints >= 90, { timeout: kWaitMs });
  await page.click(Control(IDC_DIRECTION));
  await page.waitForFunction(() => Module.paints >= 150, { timeout: kWaitMs });
  await page.click(Control(IDC_DIRECTION));
  await page.waitForFunction(() => Module.paints >= 170, { timeout: kWaitMs });
  await page.click(Control(IDC_PAUSE));
  await page.click(Control(IDC_DIRECTION));
  for (let i = 0; i < 3; ++i) await ClickAndWaitForPaint(page, IDC_STEP);
  const frames = await Paints(page);
  const picture = await CanvasPixels(page);
  const link = await CopyLink(page);
  const carried = /[?&]speed=2(&|$)/.test(link.address) && /[?&]background=102030(&|$)/.test(link.address) &&
                  /[?&]pause(&|$)/.test(link.address) && new RegExp(`[?&]frames=${frames}(&|$)`).test(link.address);
  Check(link.said === "Link copied: it opens this picture" && link.copied === link.address && link.field === null && carried,
        `the link is copied and written into the address (${link.address.replace(/^.*\?/, "?")}): ${link.said}`);
  await page.goto(link.address);
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined, { timeout: kWaitMs });
  const reopened = Difference(await CanvasPixels(page), picture);
  const boxes = await page.evaluate((ids) => ids.map((id) => document.querySelector(`[data-id="${id}"]`).checked),
                                    [IDC_DIRECTION, IDC_PAUSE]);
  const again = await CopyLink(page);
  const ranges = decodeURIComponent(link.address.match(/[?&]direction=([^&]*)/)[1]);
  const exported = Difference(picture, Exported(frames, ["--direction", ranges, "--background", "102030"]));
  Check(exported === "", `the linked picture is feeder-export's with --direction ${ranges} --background 102030 ${exported}`);
  Check(reopened === "" && await Paints(page) === frames && again.address === link.address,
        `the link reopens the same picture at frame ${frames} (direction box ${boxes[0]}, Pause ${boxes[1]}) ${reopened}`);

  // An Apply after the first frame starts the waves again from frames the link cannot carry:
  // the link is still copied, and it says so.
  await page.click(Control(IDC_APPLY));
  await ClickAndWaitForPaint(page, IDC_STEP);
  const applied = await CopyLink(page);
  Check(/^Link copied, but it does not open this picture exactly/.test(applied.said) && applied.copied !== null,
        `after an Apply in the run: "${applied.said}"`);

  // Where the clipboard is refused, the link is shown selected, to be copied by hand.
  await page.evaluate(() => sessionStorage.setItem("refuse", "1"));
  await Open(page, "frames=12&pause&lang=ru");
  const refused = await CopyLink(page);
  Check(refused.copied === null && refused.field === refused.address && refused.selected &&
        refused.said === "Браузер не дал доступа к буферу обмена; скопируйте ссылку вручную:",
        `the clipboard refused: the link shown selected after "${refused.said}"`);
  await page.close();
}

// ---- the line window beside the dialog

// The line window's picture as the page holds it, or null while the page shows none.
async function LinePixels(page) {
  const base64 = await page.evaluate(() => {
    const root = document.querySelector(".feeder-companion:not([hidden])");
    if (!root) return null;
    const data = root.querySelector("canvas").getContext("2d").getImageData(0, 0, 380, 400).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return base64 === null ? null : { width: 380, height: 400, rgba: Buffer.from(base64, "base64") };
}

// The exporter's line view after `frames` frames.
function ExportedLine(frames, options) {
  const file = join(scratch, "expected-line.png");
  execFileSync(exporterPath, ["--frames", String(frames), ...options, "--line-png", file]);
  return DecodePng(readFileSync(file));
}

// Waits (a while) for the line window to show the exporter's picture; returns what still differs.
async function LineDifference(page, expected) {
  let difference = "no line window";
  for (const end = Date.now() + kWaitMs; Date.now() < end; await Sleep(50)) {
    const shown = await LinePixels(page);
    difference = shown === null ? "no line window" : Difference(shown, expected);
    if (difference === "") break;
  }
  return difference;
}

const LineControl = (page) => page.evaluate(() => document.getElementById("line-button").getAttribute("aria-pressed"));

async function LineChecks(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 800, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => {
    navigator.clipboard.writeText = (text) => { window.copied = text; return Promise.resolve(); };
  });

  // ?line=1 shows the line window beside the dialog once the frames have run: its picture is
  // feeder-export's line view, the dialog's still the exporter's picture, for values and frame
  // counts chosen at random.
  for (let i = 0; i < 2; ++i) {
    const uf = 20 + Math.floor(Math.random() * 180), ur = Math.floor(Math.random() * 200);
    const d = (Math.floor(Math.random() * 500) / 1000).toString(), frames = 2 + Math.floor(Math.random() * 600);
    const options = ["--uf", String(uf), "--ur", String(ur), "--d", d];
    const query = `uf=${uf}&ur=${ur}&d=${d}&frames=${frames}&pause&line=1`;
    await Open(page, query);
    const line = await LineDifference(page, ExportedLine(frames, options));
    await PictureMatches(page, frames, options, `?${query}`);
    const beside = await page.evaluate(() => {
      const dialog = document.querySelector(".feeder-window").getBoundingClientRect();
      const panel = document.querySelector(".feeder-companion").getBoundingClientRect();
      return panel.left >= dialog.right && panel.top === dialog.top;
    });
    Check(line === "" && beside && await LineControl(page) === "true",
          `?${query}: the line window beside the dialog shows feeder-export's line view ${line}`);
  }

  // The control closes and opens it; Escape in it closes it and the control says so; a link
  // copied while it is shown carries it and reopens it, with the same picture.
  await Open(page, "d=0.3&frames=77&pause&lang=en");
  const label = await page.evaluate(() => document.getElementById("line-button").textContent);
  Check(await LinePixels(page) === null && await LineControl(page) === "false" && label === "The line F2",
        `without ?line no line window, and the control "${label}" says so`);
  await page.click("#line-button");
  const opened = await LineDifference(page, ExportedLine(77, ["--d", "0.3"]));
  const pressed = await LineControl(page);
  await page.keyboard.press("Escape");
  const closedByEscape = await LinePixels(page) === null && await LineControl(page) === "false";
  await page.focus(Control(IDC_PAUSE));
  await page.keyboard.press("F2");
  const byKey = await LineDifference(page, ExportedLine(77, ["--d", "0.3"]));
  const paints = await Paints(page);
  Check(opened === "" && pressed === "true" && closedByEscape && byKey === "" && await LineControl(page) === "true" &&
        paints === 77,
        `the control opens the line window (${opened}), Escape in it closes it and the control says so, F2 in the ` +
        `dialog opens it again (${byKey}); the dialog stays at frame ${paints}`);
  const link = await CopyLink(page);
  await page.goto(link.address);
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined, { timeout: kWaitMs });
  const reopened = await LineDifference(page, ExportedLine(77, ["--d", "0.3"]));
  Check(/[?&]line=1(&|$)/.test(link.address) && reopened === "" && await LineControl(page) === "true",
        `a link copied with the line window shown (${link.address.replace(/^.*\?/, "?")}) reopens it ${reopened}`);
  await page.click("#line-button");
  const closed = await CopyLink(page);
  Check(await LinePixels(page) === null && !/[?&]line=/.test(closed.address),
        `closed by the control, the line window is gone from the page and from the link`);

  // Ended with the line window open, the page's restart opens it again.
  await Open(page, "frames=5&pause&line=1");
  await page.waitForSelector(".feeder-companion:not([hidden])", { timeout: kWaitMs });
  await page.click(Control(IDCANCEL));
  await page.waitForFunction(() => document.documentElement.dataset.ended === "1", { timeout: kWaitMs });
  const restart = await page.evaluate(() => document.getElementById("restart").getAttribute("href"));
  Check(/[?&]line=1(&|$)/.test(restart), `ended with the line window open, the restart keeps it (${restart})`);
  await page.close();
}

// ---- inputs that must not stop the program

async function RobustnessChecks(page, aborts) {
  // A field holds at most 32767 characters: a 3 MB paste (typed in as one insertion, as a paste
  // arrives) is cut there, and a field a script filled with 8 MB is read at the limit by Apply.
  await Open(page, "frames=2&pause");
  await page.click(Control(IDC_EDIT_UR), { clickCount: 3 });
  await page.keyboard.sendCharacter("0".repeat(3_000_000));
  const pasted = await page.evaluate((c) => document.querySelector(c).value.length, Control(IDC_EDIT_UR));
  await page.evaluate((c) => { document.querySelector(c).value = "7".repeat(8_000_000); }, Control(IDC_EDIT_UF));
  await page.click(Control(IDC_APPLY));
  for (let i = 0; i < 3; ++i) await ClickAndWaitForPaint(page, IDC_STEP);
  await page.click(Control(IDC_PAUSE));
  const running = await page.waitForFunction(() => Module.paints > 20, { timeout: kWaitMs }).then(() => true, () => false);
  Check(pasted === 32767 && running, `a 3 MB paste is cut at ${pasted} characters, and an 8 MB field applied leaves the page running`);

  // A character of two UTF-16 units pasted where one is left is not split.
  await page.click(Control(IDC_EDIT_UR), { clickCount: 3 });
  await page.keyboard.sendCharacter("0".repeat(32766) + "\u{1F600}");
  const units = await page.evaluate((c) => document.querySelector(c).value.length, Control(IDC_EDIT_UR));
  Check(units === 32766, `a pair pasted at the field's last unit is left out whole (${units} units kept)`);

  // An address of a direction list of 160,000 items (1 MB) is named and left out; so are
  // 200,000 names of nothing (2 MB, about what a browser's address holds), and the page runs.
  const items = Array.from({ length: 160000 }, (_, i) => String(i + 1)).join(",");
  await Open(page, `direction=${items}&frames=50&pause`);
  const notice = await Notice(page);
  Check(notice && notice.lines.join() === `direction: a value of ${items.length} bytes, longer than the 4096 the page reads` &&
        Difference(await CanvasPixels(page), Exported(50)) === "",
        `a direction list of 160,000 items (${items.length} bytes) is named and left out`);
  await Open(page, "a&".repeat(200000) + "frames=3&pause", 60000);
  const many = await Notice(page);
  Check(many && many.lines.length === 11 && many.lines[10] === "and 199990 more" && await Paints(page) === 3,
        "200,000 unknown names: ten named, the rest counted, and the page runs");
  Check(aborts.length === 0, `nothing stopped the program ${aborts.slice(0, 3).join(" | ")}`);
}

// ---- F1: the help the page carries

async function HelpChecks(page) {
  await Open(page, "frames=2&pause");
  await page.focus(Control(IDC_EDIT_UR));
  await page.keyboard.press("F1");
  await page.waitForFunction(() => {
    const frame = document.querySelector(".feeder-help iframe");
    return frame && frame.contentDocument && frame.contentDocument.images.length > 0 &&
           Array.from(frame.contentDocument.images).every((i) => i.complete && i.naturalWidth > 0);
  }, { timeout: kWaitMs }).catch(() => {});
  const help = await page.evaluate(() => {
    const panel = document.querySelector(".feeder-help");
    const frame = panel && panel.querySelector("iframe");
    const document_ = frame && frame.contentDocument;
    return panel && { open: panel.open, language: document_.documentElement.lang, title: document_.title,
                      name: panel.getAttribute("aria-label"), images: document_.images.length };
  });
  Check(help && help.open && help.images > 0 && help.name === help.title,
        `F1 shows the help in a panel, from the page alone (${JSON.stringify(help)})`);

  // Its pictures are the ones feeder-export draws for the help.
  const shown = await page.evaluate(() => {
    const document_ = document.querySelector(".feeder-help iframe").contentDocument;
    return Array.from(document_.images, (image) => {
      const canvas = document_.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      const named = Object.entries(Module.helpDocument.pictures).find(([, data]) => data === image.src);
      return { width: canvas.width, height: canvas.height, rgba: btoa(text), name: named ? named[0] : image.src.slice(0, 40) };
    });
  });
  const pictures = HelpPictures();
  const different = [];
  for (let i = 0; i < shown.length; ++i) {
    const picture = pictures.find((p) => `${p.name}.png` === shown[i].name);
    if (!picture) {
      different.push(`${shown[i].name} is none of the help's pictures`);
      continue;
    }
    const file = join(scratch, "help.png");
    execFileSync(exporterPath, [...picture.options, "--png", file]);
    const difference = Difference({ ...shown[i], rgba: Buffer.from(shown[i].rgba, "base64") }, DecodePng(readFileSync(file)));
    if (difference !== "") different.push(`${picture.name}: ${difference}`);
  }
  Check(new Set(shown.map((p) => p.name)).size === pictures.length && different.length === 0,
        `the help's ${shown.length} pictures are feeder-export's ${different.join("; ")}`);

  // Its link to the other language stays in the panel.
  await page.evaluate(() => document.querySelector(".feeder-help iframe").contentDocument.querySelector("a[hreflang]").click());
  await page.waitForFunction((before) => document.querySelector(".feeder-help iframe").contentDocument.documentElement.lang !== before,
                             { timeout: kWaitMs }, help.language).catch(() => {});
  const other = await page.evaluate(() => document.querySelector(".feeder-help iframe").contentDocument.documentElement.lang);
  Check(other !== help.language && ["ru", "en"].includes(other), `the help's language link shows the ${other} page in the panel`);

  // Escape closes it; the program runs on and the focus is back on the field.
  const before = await Paints(page);
  await page.keyboard.press("Escape");
  const after = await page.evaluate(() => ({ open: document.querySelector(".feeder-help").open,
                                            focus: Number(document.activeElement.dataset.id),
                                            ended: document.documentElement.dataset.ended === "1" }));
  await page.click(Control(IDC_STEP));
  await page.waitForFunction((n) => Module.paints > n, { timeout: kWaitMs }, before).catch(() => {});
  Check(!after.open && after.focus === IDC_EDIT_UR && !after.ended && await Paints(page) > before,
        `Escape closes the help, the focus returns to the field and the program runs on (${JSON.stringify(after)})`);

  // Again at once; with a modifier nothing; held down, one panel, and Escape there too.
  await page.keyboard.press("F1");
  const again = await page.evaluate(() => document.querySelector(".feeder-help").open);
  await page.keyboard.press("Escape");
  await page.focus(Control(IDC_SHOW_U));
  for (const modifier of ["Shift", "Control", "Alt", "Meta"]) {
    await page.keyboard.down(modifier);
    await page.keyboard.press("F1");
    await page.keyboard.up(modifier);
  }
  const withModifier = await page.evaluate(() => document.querySelector(".feeder-help").open);
  for (let i = 0; i < 11; ++i) await page.keyboard.down("F1");
  await page.keyboard.up("F1");
  const panels = await page.evaluate(() => document.querySelectorAll(".feeder-help").length);
  await page.keyboard.press("Escape");
  const closed = await page.evaluate(() => !document.querySelector(".feeder-help").open &&
                                           document.documentElement.dataset.ended !== "1");
  Check(again && !withModifier && panels === 1 && closed,
        "F1 again opens it at once, with a modifier not at all, held down once; Escape closes it each time");
}

const browser = await LaunchChromium(scratch);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  const aborts = WatchForAborts(page);
  // The page is one file: it asks for nothing but itself (and what it makes in memory).
  const fetched = new Set();
  page.on("request", (request) => {
    const url = request.url();
    if (!/^(data|blob|about):/.test(url)) fetched.add(url.replace(/[?#].*$/, ""));
  });

  // Parameter sets: the page's query and the exporter's options for the same picture.
  const cases = [
    { frames: 1, query: "", options: [] },
    { frames: 57, query: "", options: [] },
    { frames: 400, query: "uf=100&ur=100&d=0.25", options: ["--uf", "100", "--ur", "100", "--d", "0.25"] },
    { frames: 900, query: "direction=100-600", options: ["--direction", "100-600"] },
    { frames: 2500, query: "uf=50.5&ur=130&d=0.4&direction=1-10,300-",
      options: ["--uf", "50.5", "--ur", "130", "--d", "0.4", "--direction", "1-10,300-"] },
    { frames: 5000, query: "uf=0&ur=200&d=0.05&direction=2000-", options: ["--uf", "0", "--ur", "200", "--d", "0.05", "--direction", "2000-"] },
  ];
  for (const c of cases) {
    await Open(page, `${c.query}${c.query ? "&" : ""}frames=${c.frames}&pause`);
    const expected = Exported(c.frames, c.options);
    const difference = Difference(await CanvasPixels(page), expected);
    Check(difference === "", `frames=${c.frames} ${c.query || "(defaults)"} ${difference}`);
  }

  // What reaches the screen: the same pixels at device pixel ratio 1, whole blocks of them at 2
  // and 3, and at ?scale=2 blocks of 2 x 2 at ratio 1 and of 4 x 4 at ratio 2.
  const expected = Exported(120, ["--direction", "30-"]);
  for (const [ratio, scale] of [[1, 1], [2, 1], [3, 1], [1, 2], [2, 2]]) {
    await page.setViewport({ width: 1400, height: 1200, deviceScaleFactor: ratio });
    await Open(page, `direction=30-&frames=120&pause${scale > 1 ? `&scale=${scale}` : ""}`);
    const screen = await ScreenPixels(page, 600 * scale, 400 * scale);
    const difference = Difference(screen, Enlarged(expected, ratio * scale));
    Check(difference === "", `screen at device pixel ratio ${ratio}${scale > 1 ? `, ?scale=${scale}` : ""} ${difference}`);
  }

  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await DialogChecks(page);
  await AddressChecks(page);
  await RobustnessChecks(page, aborts);
  await HelpChecks(page);
  await SpeedAndLinkChecks(browser);
  await LineChecks(browser);
  const others = [...fetched].filter((url) => url !== pageUrl);
  Check(fetched.has(pageUrl) && others.length === 0, `the page asks for nothing but itself ${others.join(" ")}`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(Failures() === 0 ? "page test: all checks passed" : `page test: ${Failures()} check(s) failed`);
process.exit(Failures() === 0 ? 0 : 1);
