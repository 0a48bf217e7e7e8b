// Runs bench/web's frame_cost (the WebAssembly build, build/wasm/bench/web/frame_cost.js) in a
// page of the system's headless Chromium and prints its line, to set beside the Node.js and the
// native figures. A measurement for docs/performance-web.md, not a test.
//   node tests/web/frame_cost_page.mjs PATH/frame_cost.js [FRAMES]
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [scriptPath, frames = "20000"] = process.argv.slice(2);
if (!scriptPath) {
  console.error("usage: node frame_cost_page.mjs FRAME_COST_JS [FRAMES]");
  process.exit(2);
}
const scratch = mkdtempSync(join(tmpdir(), "feeder-frame-cost-"));
const page = join(scratch, "frame_cost.html");
// The program's output line becomes the page's title.
writeFileSync(page, `<!doctype html><script>var Module = {arguments: [${JSON.stringify(frames)}],
  print: function(line) { document.title = line; }};</script>
<script src="${pathToFileURL(resolve(scriptPath)).href}"></script>`);
const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
              "--disable-sync", "--no-first-run"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                         headless: true, userDataDir: join(scratch, "profile"), args });
try {
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => document.title.startsWith("frame:"), { timeout: 300000 });
  console.log(await tab.title());
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
