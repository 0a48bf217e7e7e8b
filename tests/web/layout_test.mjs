// Opens feeder.html, copied alone into an empty folder, in the system's headless Chromium at the
// sizes people meet it at, and checks its layout: a phone with touch, windows from 320 px wide,
// the browser's zoom steps (device pixel ratios), a projector's ?scale, and axe-core's WCAG 2.2
// AA rules in the narrow layout and in the dialog-sized one.
//
//   node tests/web/layout_test.mjs PATH/feeder.html [SCREENSHOT_FOLDER]
//
// With a screenshot folder, it also writes a picture of each layout it checks.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { LaunchChromium } from "./chromium.mjs";
import {
  Check, Control, Failures, IDC_PAUSE, IDC_STEP, IDCANCEL, Open as OpenPage, PageAlone, Paints,
  RunAxe, Sleep, kWaitMs,
} from "./page_support.mjs";

const [pagePath, shots] = process.argv.slice(2);
if (!pagePath) {
  console.error("usage: node layout_test.mjs FEEDER_HTML [SCREENSHOT_FOLDER]");
  process.exit(2);
}
const scratch = mkdtempSync(join(tmpdir(), "feeder-layout-test-"));
const pageUrl = PageAlone(pagePath, scratch);
const Open = (page, query) => OpenPage(page, pageUrl, query);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function Shot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, `page-${name}.png`), fullPage: true });
}

// What the layout looks like: the page's width against the window's, the drawing's size in CSS
// and device pixels and how it is scaled, the dialog's size, and every control's box and target.
function Measure() {
  const view = document.documentElement;
  const client = document.querySelector(".feeder-client").getBoundingClientRect();
  const area = document.querySelector(".feeder-painted-area").getBoundingClientRect();
  const dialog = document.querySelector(".feeder-window").getBoundingClientRect();
  // The first element that shows beyond the window's right edge (what an ancestor clips off
  // does not show).
  let sticksOut = "";
  for (const e of document.body.querySelectorAll("*")) {
    let right = e.getBoundingClientRect().width > 0 ? e.getBoundingClientRect().right : 0;
    for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
      if (getComputedStyle(a).overflowX !== "visible") right = Math.min(right, a.getBoundingClientRect().right);
    }
    if (right > view.clientWidth + 0.5 && !sticksOut) sticksOut = `${e.tagName}.${e.className} to ${right}`;
  }
  return {
    scrollWidth: view.scrollWidth, clientWidth: view.clientWidth, innerWidth: window.innerWidth, sticksOut,
    drawing: area.width, drawingHeight: area.height, devicePixels: area.width * devicePixelRatio,
    clientWidthCss: client.width, rendering: document.querySelector(".feeder-client canvas").style.imageRendering,
    dialog: [dialog.width, dialog.height], dialogBox: [dialog.left, dialog.top], scrollHeight: view.scrollHeight, narrow: document.querySelector(".feeder-window").classList.contains("feeder-narrow"),
    targets: Array.from(document.querySelectorAll("[data-id]"), (e) => {
      const box = e.getBoundingClientRect();
      return { id: Number(e.dataset.id), kind: e.type, left: box.left, top: box.top, width: box.width, height: box.height };
    }),
  };
}

// The ids of the `count` controls that Tab takes the focus to, from the control `first` on.
async function TabOrder(page, first, count) {
  await page.focus(first);
  const order = [];
  for (let i = 0; i < count; ++i) {
    order.push(await page.evaluate(() => Number(document.activeElement.dataset.id)));
    await page.keyboard.press("Tab");
  }
  return order;
}

async function NarrowChecks(page) {
  // From the narrowest phone up: nothing wider than the window, the drawing as wide as it.
  for (const width of [320, 360, 414, 500, 625, 626, 800, 1280]) {
    await page.setViewport({ width, height: 800, deviceScaleFactor: 1 });
    await Open(page, "frames=2&pause");
    const m = await page.evaluate(Measure);
    Check(m.scrollWidth <= m.clientWidth && !m.sticksOut && m.narrow === width < 626 &&
          (m.narrow ? m.drawing === width : m.drawing === 600),
          `${width} px wide: no sideways scroll, ${m.narrow ? "narrow layout" : "the dialog"}, drawing ${m.drawing} px ${m.sticksOut}`);
  }

  // A phone, with touch.
  await page.setViewport(phone);
  await Open(page, "frames=30");
  const m = await page.evaluate(Measure);
  await Shot(page, "phone");
  const small = m.targets.filter((t) => t.width < 44 || t.height < 44);
  Check(m.innerWidth === 390 && m.scrollWidth <= m.clientWidth && m.drawing >= 340 && m.drawing <= 390,
        `phone: laid out ${m.innerWidth} px wide, no sideways scroll, drawing ${m.drawing} x ${m.drawingHeight} px`);
  Check(small.length === 0 && m.targets.length === 13,
        `phone: all ${m.targets.length} controls are targets of 44 x 44 px or more ${small.map((t) => `${t.id} ${t.width}x${t.height}`).join(", ")}`);

  // The same tab order as the dialog's.
  const order = await TabOrder(page, Control(IDCANCEL), 13);
  Check(order.join() === "2,1000,1001,1002,1003,1004,1005,1019,1020,1021,1022,1023,1024",
        `phone: Tab goes round in the dialog's order (${order.join()})`);

  // A tap on Pause stops the picture, at once; a tap on Step then shows one more frame, and a
  // double tap on it steps twice and zooms nothing.
  await page.evaluate(() => {
    window.tapDelays = [];
    let touched = 0;
    document.addEventListener("touchend", () => { touched = performance.now(); }, true);
    document.addEventListener("click", () => { if (touched) window.tapDelays.push(performance.now() - touched); }, true);
  });
  await page.tap(Control(IDC_PAUSE));
  const stopped = await Paints(page);
  await Sleep(300);
  const still = await Paints(page) === stopped;
  await page.tap(Control(IDC_STEP));
  await page.waitForFunction((n) => Module.paints > n, { timeout: kWaitMs }, stopped).catch(() => {});
  const stepped = await Paints(page);
  const box = await (await page.$(Control(IDC_STEP))).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction((n) => Module.paints >= n, { timeout: kWaitMs }, stopped + 3).catch(() => {});
  await Sleep(100);  // and no more
  const after = await page.evaluate(() => ({ scale: window.visualViewport.scale, delays: window.tapDelays }));
  Check(still && stepped === stopped + 1 && await Paints(page) === stopped + 3 && after.scale === 1 &&
        after.delays.every((d) => d < 50),
        `phone: a tap on Pause stops the picture (frame ${stopped}), each tap on Step is one frame, ` +
        `a double tap zooms nothing (scale ${after.scale}), taps act at once (${after.delays.map(Math.round).join(", ")} ms)`);
}

// The help control, the panel it opens, and Escape closing it.
async function HelpShown(page) {
  await page.waitForFunction(() => {
    const frame = document.querySelector(".feeder-help[open] iframe");
    return frame && frame.contentDocument && frame.contentDocument.title;
  }, { timeout: 5000 }).catch(() => {});
  return page.evaluate(() => {
    const panel = document.querySelector(".feeder-help");
    const box = (e) => { const b = e.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };
    return panel && panel.open ? { panel: box(panel), dialog: box(document.querySelector(".feeder-painted-area")),
                                   beside: panel.classList.contains("feeder-help-beside"),
                                   top: document.elementFromPoint(300, 150) === panel || panel.contains(document.elementFromPoint(300, 150)) }
                               : null;
  });
}

async function HelpControlChecks(page) {
  // On a phone: a control that says what it is and shows F1, tapped, covers the page with the
  // help; its close button takes it away.
  await page.setViewport(phone);
  await Open(page, "frames=2&pause&lang=en");
  const control = await page.evaluate(() => {
    const b = document.getElementById("help-button");
    const box = b.getBoundingClientRect();
    return { text: b.textContent, keys: b.getAttribute("aria-keyshortcuts"), size: [box.width, box.height], top: box.top };
  });
  await page.tap("#help-button");
  const phoneHelp = await HelpShown(page);
  await page.tap(".feeder-help-bar button");
  const closed = await page.evaluate(() => !document.querySelector(".feeder-help").open);
  Check(control.text === "Help F1" && control.keys === "F1" && control.size[0] >= 44 && control.size[1] >= 44 &&
        phoneHelp && !phoneHelp.beside && phoneHelp.top && closed,
        `phone: the help control ${JSON.stringify(control)}, tapped, covers the page with the help, and closes`);

  // At 1400 px the panel stands beside the dialog: both show, and the dialog still takes input.
  await page.setViewport({ width: 1400, height: 900, deviceScaleFactor: 1 });
  await Open(page, "frames=2&pause&lang=ru");
  const label = await page.evaluate(() => document.getElementById("help-label").textContent);
  await page.click("#help-button");
  const wide = await HelpShown(page);
  const before = await Paints(page);
  await page.click(Control(IDC_STEP));
  await Sleep(150);
  const stepped = await Paints(page) === before + 1;
  await page.keyboard.press("F1");  // one panel: the help is already open
  const panels = await page.evaluate(() => document.querySelectorAll(".feeder-help[open]").length);
  Check(label === "Справка" && wide && wide.beside && wide.panel[0] >= wide.dialog[2] && stepped && panels === 1,
        `1400 px: the help beside the dialog (${wide && wide.panel.join()} right of ${wide && wide.dialog.join()}), ` +
        `and the dialog runs on under the user's hand`);
  await Shot(page, "help-beside");
  const axe = await RunAxe(page);
  const others = axe.violations.filter((v) => v.id !== "target-size");
  Check(others.length === 0, `axe-core, the help beside the dialog: no violation but the dialog's target size ${JSON.stringify(others)}`);
}

// The link control on a phone: a target of 44 px or more in the page's language; tapped, it
// says the link is copied, or where the clipboard is refused shows the link to copy by hand.
// Neither sticks out sideways, and axe-core finds no violation with either shown.
async function LinkControlChecks(page) {
  await page.setViewport(phone);
  for (const refuse of [false, true]) {
    await Open(page, "frames=40&pause&speed=1/2&background=000000&lang=ru");
    if (refuse) {
      await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new DOMException("no", "NotAllowedError")); });
    }
    const control = await page.evaluate(() => {
      const box = document.getElementById("link-button").getBoundingClientRect();
      return { text: document.getElementById("link-button").textContent, size: [box.width, box.height] };
    });
    await page.tap("#link-button");
    await page.waitForFunction(() => document.getElementById("link-status").textContent !== "", { timeout: kWaitMs }).catch(() => {});
    const m = await page.evaluate(Measure);
    const shown = await page.evaluate(() => {
      const field = document.getElementById("link-field"), status = document.getElementById("link-status");
      const visible = (e) => e.getBoundingClientRect().width > 0 && e.getBoundingClientRect().height > 0;
      return { said: status.textContent, status: visible(status), field: !field.hidden && visible(field) };
    });
    await Shot(page, refuse ? "link-by-hand" : "link-copied");
    const axe = await RunAxe(page);
    Check(control.text === "Скопировать ссылку на этот рисунок" && control.size[0] >= 44 && control.size[1] >= 44 &&
          shown.status && shown.field === refuse && m.scrollWidth <= m.clientWidth && !m.sticksOut &&
          axe.violations.length === 0,
          `phone: the link control (${control.size.map(Math.round).join(" x ")} px), tapped, ` +
          `${refuse ? "shows the link to copy by hand" : "says the link is copied"} ("${shown.said}"), ` +
          `no sideways scroll ${m.sticksOut}, axe-core ${JSON.stringify(axe.violations)}`);
  }
}

// The line window shown by ?line=1: below the dialog on a narrow page, in its touch layout, where
// nothing scrolls sideways and axe-core finds no violation; beside it on a wide screen, as its
// template lays it out, where only the dialog's own stacked targets are too small; after the
// control closes it, the dialog alone again.
async function LineWindowChecks(page) {
  const Placed = () => {
    const dialog = document.querySelector(".feeder-window").getBoundingClientRect();
    const line = document.querySelector(".feeder-companion:not([hidden])");
    const box = line ? line.getBoundingClientRect() : null;
    return box && { below: box.top >= dialog.bottom, beside: box.left >= dialog.right && box.top === dialog.top,
                    width: box.width, right: box.right, narrow: line.classList.contains("feeder-narrow"),
                    clientWidth: Number(line.style.getPropertyValue("--client-width")) };
  };
  // The line window's picture, its canvas, the text size of its numbers, and its input
  // controls' boxes in tab order.
  const LineLayout = () => {
    const line = document.querySelector(".feeder-companion");
    const canvas = line.querySelector("canvas");
    return {
      picture: line.querySelector(".feeder-painted-area").getBoundingClientRect().width,
      canvas: [canvas.width, canvas.height].join("x"),
      client: [line.style.getPropertyValue("--client-width"), line.style.getPropertyValue("--client-height")].join("x"),
      textSizes: Array.from(new Set(Array.from(line.querySelectorAll(".feeder-text"), (e) => getComputedStyle(e).fontSize))),
      inputs: Array.from(line.querySelectorAll("[data-id]"), (e) => {
        const box = e.getBoundingClientRect();
        return { id: Number(e.dataset.id), left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                 width: box.width, height: box.height };
      }),
    };
  };
  const OpenLine = async (query) => {
    await Open(page, query);
    await page.waitForSelector(".feeder-companion:not([hidden])", { timeout: kWaitMs });
  };
  const speedIds = [1040, 1041, 1042, 1043, 1044];  // IDC_SPEED_1_8 .. IDC_SPEED_2
  for (const [viewport, lang] of [[phone, "ru"], [{ ...phone, width: 360 }, "en"],
                                  [{ width: 320, height: 700, deviceScaleFactor: 2 }, "ru"]]) {
    const width = viewport.width;
    await page.setViewport(viewport);
    await OpenLine(`frames=50&pause&line=1&lang=${lang}`);
    const m = await page.evaluate(Measure);
    const placed = await page.evaluate(Placed);
    const line = await page.evaluate(LineLayout);
    if (width === 390) await Shot(page, `phone-line-${lang}`);
    const axe = await RunAxe(page);
    const small = line.inputs.filter((t) => t.width < 44 || t.height < 44 || t.left < 0 || t.right > width);
    Check(placed && placed.below && placed.narrow && placed.right <= width && m.scrollWidth <= m.clientWidth &&
          !m.sticksOut && axe.violations.length === 0,
          `${width} px, ?line=1&lang=${lang}: the line window below the dialog in its touch layout, ` +
          `${placed && placed.width} px wide, no sideways scroll ${m.sticksOut}, axe-core ${JSON.stringify(axe.violations)}`);
    Check(line.picture === width && line.canvas === line.client && line.textSizes.join() === "16px" &&
          small.length === 0 && line.inputs.map((t) => t.id).join() === speedIds.join(),
          `${width} px: the line picture ${line.picture} px wide (canvas ${line.canvas} as the window's ${line.client}), ` +
          `the numbers at ${line.textSizes.join()}, the five speed boxes targets of 44 x 44 px or more in the viewport ` +
          `${small.map((t) => `${t.id} ${t.width}x${t.height} at ${t.left}`).join(", ")}`);
  }

  // The speed boxes in one row, in the window's tab order; and where they are whatever the
  // numbers above them say: at 360 px, |U| takes one line at frame 100 and two at frame 10.
  const placements = new Set(), rows = new Set();
  for (const frames of [10, 100]) {
    await page.setViewport({ ...phone, width: 360 });
    await OpenLine(`frames=${frames}&pause&line=1&lang=ru&d=0.3`);
    const inputs = (await page.evaluate(LineLayout)).inputs;
    inputs.forEach((t) => rows.add(t.top));
    placements.add(inputs.map((t) => `${t.left},${t.top}`).join(" "));
  }
  const order = await TabOrder(page, Control(speedIds[0]), 5);
  // A tap anywhere on a box's target, its caption included, picks that speed.
  const quarter = await (await page.$(Control(speedIds[1]))).boundingBox();
  await page.touchscreen.tap(quarter.x + quarter.width - 4, quarter.y + 4);
  const ticked = await page.evaluate((ids) => ids.map((id) => document.querySelector(`[data-id="${id}"]`).checked ? 1 : 0).join(""),
                                     speedIds);
  Check(order.join() === speedIds.join() && rows.size === 1 && placements.size === 1 && ticked === "01000",
        `360 px: Tab goes through the speed boxes in order (${order.join()}); they stay in one row, where they are ` +
        `while the numbers change (${placements.size} placement(s)); a tap near a corner of 1/4 ticks it alone (${ticked})`);

  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await OpenLine("frames=50&pause&line=1&lang=en");
  const wide = await page.evaluate(Placed);
  await Shot(page, "wide-line");
  const wideAxe = await RunAxe(page);
  const others = wideAxe.violations.filter((v) => v.id !== "target-size");
  const small = (wideAxe.violations.find((v) => v.id === "target-size") || { targets: [] }).targets;
  const inLine = await page.evaluate((targets) => targets.filter((t) => document.querySelector(t)?.closest(".feeder-companion")),
                                     small.map(String));
  Check(wide && wide.beside && !wide.narrow && wide.width === wide.clientWidth && others.length === 0 && inLine.length === 0,
        `1280 px, ?line=1: the line window beside the dialog as its template lays it out (${wide && wide.width} px); ` +
        `axe-core finds nothing in it, and no violation ` +
        `but the dialog's target size ${JSON.stringify(others)} ${inLine.join()}`);
  await page.click("#line-button");
  const gone = await page.evaluate(Placed);
  Check(gone === null, "the line control closes the line window");
}

async function ZoomChecks(page) {
  // Browser zoom is the device pixel ratio: the drawing grows with each step, sharp at whole
  // ratios and smoothed between them. First a window of the same CSS size, then one of the
  // same device size, whose CSS width shrinks as the zoom grows.
  for (const [what, size] of [["an 800 x 600 CSS px window", (r) => [800, 600]],
                              ["a 1280 x 800 device px window", (r) => [Math.floor(1280 / r), Math.floor(800 / r)]]]) {
    const seen = [];
    for (const ratio of [1, 1.25, 1.5, 2, 3]) {
      const [width, height] = size(ratio);
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      await Open(page, "frames=120&pause");
      const m = await page.evaluate(Measure);
      if (ratio === 1.5) await Shot(page, `zoom-${ratio}-${width}`);
      const whole = Number.isInteger(Math.round(m.devicePixels / 600 * 1e6) / 1e6);
      seen.push({ ratio, pixels: Math.round(m.devicePixels), sharp: m.rendering === "pixelated", whole });
    }
    const grows = seen.every((s, i) => i === 0 || s.pixels > seen[i - 1].pixels);
    const sharpWhenWhole = seen.every((s) => s.sharp === s.whole);
    Check(grows && sharpWhenWhole,
          `zoom in ${what}: the drawing is ${seen.map((s) => `${s.pixels}${s.sharp ? "" : " smoothed"}`).join(", ")} device px ` +
          `at ratios ${seen.map((s) => s.ratio).join(", ")}`);
  }
}

async function ScaleChecks(page) {
  // A projector: ?scale=N, and ?scale=fit, the largest factor, whole or not, at which the dialog
  // fits, centred in the window; sharp where the factor is whole.
  const cases = [
    [1920, 1080, "scale=2", 2], [1280, 720, "scale=fit", 1.294], [1920, 1080, "scale=fit", 1.942],
    [1920, 1200, "scale=fit", 2.158], [3840, 2160, "scale=fit", 3.884], [1252, 1300, "scale=fit", 2],
    [1920, 1080, "scale=3", 3],
  ];
  for (const [width, height, query, scale] of cases) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await Open(page, `frames=120&pause&${query}`);
    const m = await page.evaluate(Measure);
    if (query === "scale=2") await Shot(page, "scale-2");
    const near = (a, b) => Math.abs(a - b) <= 1;  // the margins are whole pixels
    const fit = query === "scale=fit";
    const centred = !fit || (near(m.dialogBox[0], (width - m.dialog[0]) / 2) && near(m.dialogBox[1], (height - m.dialog[1]) / 2) &&
                             m.dialog[0] <= width && m.dialog[1] <= height && m.scrollHeight <= height);
    Check(!m.narrow && near(m.drawing, 600 * scale) && near(m.dialog[0], 626 * scale) && near(m.dialog[1], 556 * scale) &&
          (m.rendering === "pixelated") === Number.isInteger(scale) && centred,
          `?${query} in ${width} x ${height}: the dialog ${m.dialog.join(" x ")} px at (${m.dialogBox.join(", ")}), ` +
          `its drawing ${m.drawing} px wide, ${m.rendering === "pixelated" ? "sharp" : "smoothed"}`);
  }

  // The top of the drawing shows as the page opens, whatever the zoom or scale: the first tab
  // stop has the focus, and nothing was scrolled to bring it into view.
  const opened = [];
  for (const [width, height, ratio, query] of [[800, 600, 1.25, ""], [800, 600, 1.5, ""], [640, 450, 2, ""],
                                                [430, 300, 3, ""], [1280, 900, 1, "&scale=2"]]) {
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await Open(page, `frames=2&pause${query}`);
    opened.push(await page.evaluate(() => ({ y: window.scrollY, top: document.querySelector(".feeder-painted-area").getBoundingClientRect().top,
                                             focus: Number(document.activeElement.dataset.id) })));
  }
  Check(opened.every((o) => o.y === 0 && o.top >= 0 && o.top < 100 && o.focus === IDCANCEL),
        `at ratios 1.25 to 3 and ?scale=2 the page opens at the top, the focus on Exit ${JSON.stringify(opened)}`);
  // On a phone nothing larger fits, and the page keeps its narrow layout.
  await page.setViewport(phone);
  await Open(page, "frames=2&pause&scale=fit");
  const m = await page.evaluate(Measure);
  Check(m.narrow && m.scrollWidth <= m.clientWidth, "?scale=fit on a phone: the narrow layout");
}

async function AxeChecks(page) {
  // Narrow: every rule passes.
  await page.setViewport(phone);
  await Open(page, "frames=2&pause");
  const narrow = await RunAxe(page);
  Check(narrow.violations.length === 0 && narrow.passes >= 15,
        `axe-core, narrow layout: no violation, ${narrow.passes} rules pass ${JSON.stringify(narrow.violations)}`);
  // Ended, with its offer to start again.
  await page.keyboard.press("Escape");
  const ended = await RunAxe(page);
  Check(ended.violations.length === 0 && await page.evaluate(() => !document.getElementById("ended").hidden),
        `axe-core, narrow layout once ended: no violation ${JSON.stringify(ended.violations)}`);

  // The dialog's own size: every rule but the 24 px target size passes. The template stacks the
  // five wave boxes 19 to 23 px apart and the two amplitude fields 21 px apart, so those targets
  // cannot reach 24 px, nor 24 px of spacing, without moving a control; each box's whole caption
  // is its target. Their sizes are printed for the record.
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await Open(page, "frames=2&pause");
  await Shot(page, "dialog");
  const dialog = await RunAxe(page);
  const m = await page.evaluate(Measure);
  const others = dialog.violations.filter((v) => v.id !== "target-size");
  const small = (dialog.violations.find((v) => v.id === "target-size") || { targets: [] }).targets;
  const expected = ['input[data-id="1001"]', 'input[data-id="1002"]', 'input[data-id="1003"]', 'input[data-id="1004"]',
                    'input[data-id="1005"]', 'input[data-control="8"]', 'input[data-control="9"]'];
  const sized = m.targets.filter((t) => [1001, 1002, 1003, 1004, 1005, 1020, 1021].includes(t.id))
    .map((t) => `${t.id} ${t.width}x${t.height} at y ${t.top}`);
  Check(others.length === 0 && small.every((t) => expected.includes(t)) && dialog.passes >= 15,
        `axe-core, dialog layout: only target-size fails, on ${small.length} stacked targets (${sized.join("; ")}) ${JSON.stringify(others)}`);
  const boxes = m.targets.filter((t) => t.kind === "checkbox");
  const captions = await page.evaluate(() => Array.from(document.querySelectorAll(".feeder-checkbox"), (l) => {
    const b = l.getBoundingClientRect();
    return [b.width, b.height].join("x");
  }));
  Check(boxes.map((t) => [t.width, t.height].join("x")).join() === captions.join(),
        `each check box's target is its whole caption (${captions.join(", ")})`);
}

const browser = await LaunchChromium(scratch);
try {
  const page = await browser.newPage();
  await NarrowChecks(page);
  await HelpControlChecks(page);
  await LinkControlChecks(page);
  await LineWindowChecks(page);
  await ZoomChecks(page);
  await ScaleChecks(page);
  await AxeChecks(page);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(Failures() === 0 ? "layout test: all checks passed" : `layout test: ${Failures()} check(s) failed`);
process.exit(Failures() === 0 ? 0 : 1);
