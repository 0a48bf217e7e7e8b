// Opens feeder.html in the system's headless Chromium and checks that the page shows, pixel for
// pixel, the pictures feeder-export writes for the same parameters and frame counts.
//
//   node tests/web/page_test.mjs PATH/feeder.html PATH/feeder-export
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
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

const args = [
  "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic", "--hide-scrollbars",
];
if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: join(scratch, "profile"),
  args,
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });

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
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures === 0 ? "page test: all checks passed" : `page test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
