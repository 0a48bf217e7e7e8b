// The system's Chromium, headless, as the checks in this folder start it: nothing fetched of its
// own accord, no first-run pages, its profile in the given scratch folder, scroll bars hidden so
// that a page is measured without them. Root cannot use Chromium's sandbox, so as root it runs
// without. CHROMIUM names another binary.
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export function LaunchChromium(scratch) {
  const args = [
    "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--hide-scrollbars",
  ];
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    protocolTimeout: 60000,
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: join(scratch, "profile"),
    args,
  });
}
