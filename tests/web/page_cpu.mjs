// Measures what an open page costs while it animates: the CPU time of all the browser's
// processes over a span of seconds, as a share of one core, and the frames shown in that span;
// the same for the paused page, for comparison. A measurement for docs/performance-web.md,
// not a test.
//   node tests/web/page_cpu.mjs PATH/feeder.html [SECONDS]
// VIEWPORT=WIDTHxHEIGHTxRATIO sets the window (default 800x600x1; 390x844x3 is a phone's);
// EXTRA is added to the query; SCROLL=SELECTOR scrolls that element into view before measuring.
import { readFileSync, readdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [pagePath, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const ticksPerSecond = 100;  // USER_HZ on Linux

// The pid and every descendant of it.
function Tree(root) {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone */ }
  }
  const all = [root];
  for (let i = 0; i < all.length; ++i) all.push(...(children.get(all[i]) || []));
  return all;
}

// CPU seconds used so far by the processes of the tree (user and system), in all and by
// process type (the browser, its renderer, GPU and utility processes).
function CpuSeconds(root) {
  const byType = {};
  let ticks = 0;
  for (const pid of Tree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const used = Number(fields[11]) + Number(fields[12]);
      const type = (readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/) || [, "browser"])[1];
      byType[type] = (byType[type] || 0) + used / ticksPerSecond;
      ticks += used;
    } catch { /* gone */ }
  }
  return { total: ticks / ticksPerSecond, byType };
}

const scratch = mkdtempSync(join(tmpdir(), "feeder-web-cpu-"));
const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
              "--disable-sync", "--no-first-run", "--disable-quic"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                         headless: true, userDataDir: join(scratch, "profile"), args });
try {
  const page = await browser.newPage();
  const [width, height, ratio] = (process.env.VIEWPORT || "800x600x1").split("x").map(Number);
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  const root = browser.process().pid;
  for (const [what, query] of [["animating", "frames=1"], ["paused", "frames=1&pause"]]) {
    await page.goto(`${pathToFileURL(resolve(pagePath)).href}?${query}${process.env.EXTRA || ""}`);
    await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined);
    if (process.env.SCROLL) {
      await page.waitForSelector(process.env.SCROLL);
      await page.evaluate((selector) => document.querySelector(selector).scrollIntoView(), process.env.SCROLL);
    }
    await new Promise((done) => setTimeout(done, 2000));  // past start-up and compilation
    const paints = async () => Number(await page.evaluate(() => Module.paints));
    const cpu0 = CpuSeconds(root), paints0 = await paints(), t0 = performance.now();
    await new Promise((done) => setTimeout(done, seconds * 1000));
    const cpu1 = CpuSeconds(root), paints1 = await paints(), t1 = performance.now();
    const wall = (t1 - t0) / 1000;
    const share = (a, b) => `${(100 * (b - a) / wall).toFixed(1)} %`;
    const types = Object.keys(cpu1.byType).map((t) => `${t} ${share(cpu0.byType[t] || 0, cpu1.byType[t])}`);
    console.log(`${what}: ${((paints1 - paints0) / wall).toFixed(1)} frames/s, ` +
                `${share(cpu0.total, cpu1.total)} of a core in all (${types.join(", ")})`);
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
