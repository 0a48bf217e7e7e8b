// What the checks of the page share: the page copied alone into an empty folder (as a teacher
// puts it on a course page), opened with a query, its controls by id, and how a check is told.
import { copyFileSync, mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

export const IDOK = 1, IDCANCEL = 2, IDC_APPLY = 1000, IDC_SHOW_U = 1001, IDC_SHOW_UR = 1002,
  IDC_SHOW_UF = 1003, IDC_SHOW_US = 1004, IDC_SHOW_UB = 1005, IDC_DIRECTION = 1019,
  IDC_EDIT_UF = 1020, IDC_EDIT_UR = 1021, IDC_EDIT_PHASE = 1022, IDC_PAUSE = 1023, IDC_STEP = 1024;
export const Control = (id) => `[data-id="${id}"]`;
// Only for checks that nothing happens in a while; what a check expects it waits for.
export const Sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// How long a check waits for what it expects: far longer than a loaded machine takes, so that
// only a fault runs it out.
export const kWaitMs = 10000;

let failures = 0;
export function Check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) ++failures;
}
export const Failures = () => failures;

// The page copied alone into folder/alone, and its address.
export function PageAlone(pagePath, folder) {
  const alone = join(folder, "alone");
  mkdirSync(alone, { recursive: true });
  copyFileSync(resolve(pagePath), join(alone, "feeder.html"));
  return pathToFileURL(join(alone, "feeder.html")).href;
}

// Opens the page with the query and waits until its start-up frames are drawn.
export async function Open(page, url, query, timeout = 30000) {
  await page.goto(`${url}?${query}`);
  await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined, { timeout });
}

export async function Paints(page) {
  return Number(await page.evaluate(() => Module.paints));
}

// Whatever the page says on the console that a program that stopped would say ("Aborted(OOM)"),
// and errors thrown out of its script, from now on.
export function WatchForAborts(page) {
  const seen = [];
  page.on("console", (message) => { if (/abort|exception/i.test(message.text())) seen.push(message.text()); });
  page.on("pageerror", (error) => seen.push(String(error.message || error)));
  return seen;
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
// axe-core's WCAG 2.2 A and AA rules on the page as it stands: the violations, each with its
// nodes' targets, and the number of rules that passed.
export async function RunAxe(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] },
    });
    return {
      passes: result.passes.length,
      violations: result.violations.map((v) => ({ id: v.id, targets: v.nodes.map((n) => n.target.join(" ")) })),
    };
  });
}
