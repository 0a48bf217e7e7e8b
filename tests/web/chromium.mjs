// The system's Chromium, headless, as the checks in this folder start it: nothing fetched of its
// own accord, no first-run pages, its profile in the given scratch folder, scroll bars hidden so
// that a page is measured without them. Root cannot use Chromium's sandbox, so as root it runs
// without. CHROMIUM names another binary.
//
// With a language ("en-US", "ru"), the browser's language list (navigator.languages) is that
// one: --lang sets it where Chromium takes its interface language from the flag, --accept-lang
// in headless Chromium on Linux, which ignores --lang. Each language gets a profile of its own.
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export function LaunchChromium(scratch, language) {
  const args = [
    "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--hide-scrollbars",
  ];
  if (language) args.push(`--lang=${language}`, `--accept-lang=${language}`);
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    protocolTimeout: 60000,
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: join(scratch, language ? `profile-${language}` : "profile"),
    args,
  });
}
