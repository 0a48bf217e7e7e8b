// Opens feeder.html in headless Chromium under several browser languages, and with the address
// naming one (?lang=), and checks what a reader sees: under English (a browser whose first
// language is English, or ?lang=en) no Cyrillic in the title, the captions, the names and
// descriptions for assistive technology, the page's notices or its help panel's button; under
// every other setting the texts the program has always shown, byte for byte. F1 shows the help
// in the same language, the notice about the address is in it too, and no control's text
// overflows its box in the page's font (its scrollWidth and scrollHeight stay within its box).
//
//   node tests/web/language_test.mjs PATH/feeder.html [SCREENSHOT_FOLDER]
//
// With a screenshot folder, it writes a picture of the dialog for each case.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { LaunchChromium } from "./chromium.mjs";
import { kWaitMs } from "./page_support.mjs";

const [pagePath, shots] = process.argv.slice(2);
if (!pagePath) {
  console.error("usage: node language_test.mjs FEEDER_HTML [SCREENSHOT_FOLDER]");
  process.exit(2);
}
const pageUrl = pathToFileURL(resolve(pagePath)).href;
const scratch = mkdtempSync(join(tmpdir(), "feeder-language-test-"));
let failures = 0;

function Check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) ++failures;
}

// The texts the program has always shown: the window caption, the captions in template order
// (the edit fields have none), the fields' names, the drawing's name and description, and the
// notice once the program has ended.
const kPhase = "Фаза стоячей волны, или расстояние от пучности (лямбда)";
const original = {
  title: "Модель процесса в фидере.",
  captions: ["Exit", "Применить", "U", "Ur - отраж.", "Uf - падающ.", "Us - стоячая", "Ub - бегущая",
             "Направл.вращ", "", "", "", "Пауза", kPhase, "Шаг",
             "Анимация процесса в точке фидера, заданной Амплитудами падающей и отраженной волн и " +
             "расстоянием от пучности напряжения в \"лямбдах\""],
  fieldNames: ["Амплитуда Uf - падающ.", "Амплитуда Ur - отраж.", kPhase],
  drawingName: "Векторная диаграмма и развертка во времени",
  drawingDescription:
    "Анимация напряжения в фидере. Слева векторная диаграмма: вращающиеся векторы падающей " +
    "волны Uf и отраженной волны Ur, их сумма U и две составляющие суммы, стоячая Us и бегущая " +
    "Ub; пунктир показывает сложение векторов, точками отмечены пути концов векторов. Пока Uf и " +
    "Ur вращаются в разные стороны, рисунок показывает путь вдоль линии в один момент времени от " +
    "пучности напряжения; после того как флажок направления остановил путь, в одной точке идет " +
    "время. Справа развертка во времени: вертикальные составляющие векторов тех волн, флажки " +
    "которых отмечены.",
  ended: "Программа завершила работу.",
};

// What the page shows and announces, and the controls whose text does not fit.
function Shown() {
  const controls = Array.from(document.querySelectorAll(".feeder-control"));
  const area = document.querySelector(".feeder-painted-area");
  return {
    title: document.title,
    dialogName: document.querySelector("[role=dialog]").getAttribute("aria-label"),
    lang: document.documentElement.lang,
    captions: controls.map((e) => e.tagName === "INPUT" ? "" : e.textContent),
    fieldNames: Array.from(document.querySelectorAll("input[type=text]"), (e) => e.getAttribute("aria-label")),
    drawingName: area.getAttribute("aria-label"),
    drawingDescription: area.getAttribute("aria-description"),
    overflowing: controls.filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight)
      .map((e) => `"${e.textContent}" needs ${e.scrollWidth} x ${e.scrollHeight}, has ${e.clientWidth} x ${e.clientHeight}`),
    liberation: document.fonts.check("11px 'Liberation Sans'"),
    notice: { lang: document.getElementById("notice").lang,
              lines: Array.from(document.querySelectorAll("#notice p, #notice li"), (e) => e.textContent) },
  };
}

const cases = [
  { browser: "en-US", query: "", expected: "en" },
  { browser: "ru", query: "", expected: "ru" },
  { browser: "de", query: "", expected: "ru" },
  { browser: "ru", query: "lang=en", expected: "en" },
  { browser: "en-US", query: "lang=ru", expected: "ru" },
];
try {
  for (const c of cases) {
    const what = `browser ${c.browser}${c.query ? `, ?${c.query}` : ""}`;
    const browser = await LaunchChromium(scratch, c.browser);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 700, height: 620, deviceScaleFactor: 1 });
      // With a value the page cannot use, for its notice.
      await page.goto(`${pageUrl}?frames=200&pause&d=0,25${c.query ? `&${c.query}` : ""}`);
      await page.waitForFunction(() => document.documentElement.dataset.frames !== undefined);
      const languages = await page.evaluate(() => navigator.languages.join(","));
      Check(languages.split(",")[0] === c.browser, `${what}: the browser's languages are ${languages}`);
      const shown = await page.evaluate(Shown);
      if (shots) await page.screenshot({ path: join(shots, `page-${c.browser}${c.query ? `-${c.query}` : ""}.png`),
                                         clip: { x: 0, y: 0, width: 626, height: 556 } });

      // F1 shows the help in the page's language; Escape closes it, and Escape again ends the
      // program and the page says so.
      await page.keyboard.press("F1");
      await page.waitForFunction(() => {
        const frame = document.querySelector(".feeder-help iframe");
        return frame && frame.contentDocument && frame.contentDocument.title;
      }, { timeout: kWaitMs }).catch(() => {});
      const help = await page.evaluate(() => {
        const frame = document.querySelector(".feeder-help iframe");
        return frame ? `${frame.contentDocument.documentElement.lang}, "${document.querySelector(".feeder-help button").textContent}"` : "";
      });
      await page.keyboard.press("Escape");
      await page.keyboard.press("Escape");
      const ended = await page.evaluate(() => {
        const notice = document.getElementById("ended");
        return notice.hidden ? "(hidden)" : document.getElementById("ended-text").textContent;
      });

      Check(shown.lang === c.expected, `${what}: the document's language is ${shown.lang}`);
      const noticeSays = c.expected === "en" ? "d: '0,25' has text after the number"
                                             : "d: в '0,25' после числа стоит лишний текст";
      Check(shown.notice.lang === c.expected && shown.notice.lines.includes(noticeSays),
            `${what}: the notice says ${JSON.stringify(shown.notice)}`);
      Check(help.startsWith(`${c.expected}, `), `${what}: F1 shows the help in ${help}`);
      Check(shown.liberation && shown.overflowing.length === 0,
            `${what}: every text fits its box in 11 px Liberation Sans ${shown.overflowing.join("; ")}`);
      const texts = [shown.title, shown.dialogName, ...shown.captions, ...shown.fieldNames, shown.drawingName,
                     shown.drawingDescription, ended];
      if (c.expected === "en") texts.push(...shown.notice.lines, help);
      if (c.expected === "en") {
        const cyrillic = texts.filter((t) => /[\u0400-\u052F]/.test(t || ""));
        Check(cyrillic.length === 0, `${what}: no Cyrillic in the page's texts ${cyrillic.join(" | ")}`);
        // Only the edit fields have no caption.
        const missing = texts.filter((t) => !t).length;
        Check(shown.captions[0] === "Exit" && missing === 3, `${what}: Exit stays Exit, and no text is missing`);
      } else {
        const expected = [original.title, original.title, ...original.captions, ...original.fieldNames,
                          original.drawingName, original.drawingDescription, original.ended];
        const differing = texts.map((t, i) => t === expected[i] ? "" : `"${t}" for "${expected[i]}"`).filter((d) => d);
        Check(differing.length === 0 && texts.length === expected.length,
              `${what}: the original texts byte for byte ${differing.join("; ")}`);
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures === 0 ? "language test: all checks passed" : `language test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
