// Opens both pages of the built help document in the system's headless Chromium and checks that
// they read at the widths of a phone, a small laptop and a desktop (nothing runs off the page or
// needs scrolling sideways), that axe-core finds nothing against WCAG 2.2 AA or its best
// practices, and that the Russian and the English page have the same sections, pictures and
// numbers.
//
//   node tests/web/help_test.mjs BUILD/share/feeder/help [SCREENSHOT_FOLDER]
//
// With a screenshot folder, it also writes a full-page picture of each page at each width.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { LaunchChromium } from "./chromium.mjs";

const [helpDir, shots] = process.argv.slice(2);
if (!helpDir) {
  console.error("usage: node help_test.mjs HELP_FOLDER [SCREENSHOT_FOLDER]");
  process.exit(2);
}
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const languages = ["ru", "en"];
const widths = [360, 1000, 1400];
const scratch = mkdtempSync(join(tmpdir(), "feeder-help-test-"));
let failures = 0;

function Check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) ++failures;
}

// Elements that are wider than the window or that scroll sideways inside themselves, and
// images that are not shown at all (a broken path).
function Overflow() {
  const width = document.documentElement.clientWidth;
  const found = [];
  const name = (e) => e.tagName.toLowerCase() + (e.id ? `#${e.id}` : "") +
    (e.className ? `.${e.className}` : "") + ` "${(e.textContent || "").trim().slice(0, 40)}"`;
  if (document.documentElement.scrollWidth > width) {
    found.push(`the page is ${document.documentElement.scrollWidth} px wide`);
  }
  // Only the outermost of the elements that run off is named: its content runs off with it.
  const off = new Set();
  for (const e of document.body.querySelectorAll("*")) {
    const box = e.getBoundingClientRect();
    if (box.width > 0 && (box.left < -0.5 || box.right > width + 0.5)) {
      off.add(e);
      if (!off.has(e.parentElement)) found.push(`${name(e)} spans ${Math.round(box.left)} to ${Math.round(box.right)}`);
    } else if (e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== "visible") {
      found.push(`${name(e)} scrolls: ${e.scrollWidth} px in ${e.clientWidth}`);
    }
  }
  for (const image of document.images) {
    if (!image.complete || image.naturalWidth === 0) found.push(`picture ${image.getAttribute("src")} is missing`);
  }
  return found;
}

// What the two languages must share: the section anchors, the pictures, and every number the
// text gives (a decimal comma read as a point), each in the order of the page.
function Content() {
  const text = document.body.innerText;
  return {
    ids: [...document.querySelectorAll("[id]")].map((e) => e.id),
    pictures: [...document.images].map((i) => i.getAttribute("src")),
    numbers: (text.match(/\d+(?:[.,]\d+)?/g) || []).map((n) => n.replace(",", ".")).sort(),
  };
}

const browser = await LaunchChromium(scratch);
try {
  const page = await browser.newPage();
  const content = {};
  for (const language of languages) {
    const url = pathToFileURL(resolve(helpDir, language, "index.html")).href;
    for (const width of widths) {
      await page.setViewport({ width, height: 900, deviceScaleFactor: 1 });
      await page.goto(url, { waitUntil: "load" });
      const found = await page.evaluate(Overflow);
      Check(found.length === 0, `${language} at ${width} px: nothing runs off the page ${found.join("; ")}`);
      if (shots) await page.screenshot({ path: join(shots, `help-${language}-${width}.png`), fullPage: true });

      await page.evaluate(axeSource);
      const result = await page.evaluate(() => axe.run(document, {
        runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] },
          }));
      const violations = result.violations.map((v) => `${v.id} (${v.nodes.length}: ${v.nodes[0].target.join(" ")})`);
      // A run that applies no rule (a page that did not load) must not count as a pass.
      Check(violations.length === 0 && result.passes.length >= 20,
            `${language} at ${width} px: axe-core finds no violation, ${result.passes.length} rules pass ${violations.join(", ")}`);
    }
    content[language] = await page.evaluate(Content);
  }
  for (const part of ["ids", "pictures", "numbers"]) {
    const [ru, en] = languages.map((l) => content[l][part]);
    const onlyRu = ru.filter((x, i) => x !== en[i]).slice(0, 5), onlyEn = en.filter((x, i) => x !== ru[i]).slice(0, 5);
    Check(ru.length === en.length && onlyRu.length === 0,
          `the Russian and the English page have the same ${part} (${ru.length})` +
          (onlyRu.length || ru.length !== en.length ? `: ru ${onlyRu.join(" ")} / en ${onlyEn.join(" ")}` : ""));
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures === 0 ? "help test: all checks passed" : `help test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
