// Measures the page in headless Chromium (a benchmark, not a test): page load to the first
// frame, the pacing of a 63-step fade on the real clock, the processor time of the page's process
// while the viewer waits at its menu, and the size of what the page loads. Screenshots of the
// page with each program go to the folder given.
//   QOR_PAGE_DIR=... node tests/web/measure.mjs [SCREENSHOT_DIR]

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { closeBrowser, launchBrowser, openPage, pageState, waitForState } from "./page.mjs";

const shots = process.argv[2] || null;
const retraceMs = 1000 / 70.086;

async function processCpuMs(browser, type) {
  const cdp = await browser.target().createCDPSession();
  const info = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  return info.processInfo.filter((p) => p.type === type)
      .reduce((sum, p) => sum + p.cpuTime * 1000, 0);
}

// Runs of at least ten moments one retrace apart (within half a retrace): a fade's DAC writes,
// one a step.
function retraceRuns(times) {
  const runs = [];
  let start = 0;
  for (let i = 1; i <= times.length; ++i) {
    if (i === times.length || times[i] - times[i - 1] > retraceMs * 1.5) {
      if (i - start >= 10) runs.push({ frames: i - start, first: times[start], last: times[i - 1] });
      start = i;
    }
  }
  return runs;
}

const browser = await launchBrowser();
try {
  // The viewer over the demo pack: the first frame, then ten seconds at the menu.
  const page = await openPage(browser);
  const state = await waitForState(page, (s) => s.running && s.keyDemands > 0, "the menu");
  console.log(`page load to the first frame: ${state.firstFrameMs.toFixed(0)} ms`);
  await new Promise((resolve) => setTimeout(resolve, 1000));  // the page settles at the menu
  const framesBefore = (await pageState(page)).frames;
  const cpuBefore = await processCpuMs(browser, "renderer");
  await new Promise((resolve) => setTimeout(resolve, 10_000));  // the interval measured
  const cpuAfter = await processCpuMs(browser, "renderer");
  const framesAfter = (await pageState(page)).frames;
  console.log(`renderer processor time over 10 s at the viewer's menu: ` +
              `${(cpuAfter - cpuBefore).toFixed(1)} ms (${framesAfter - framesBefore} frames drawn)`);
  if (shots) await page.screenshot({ path: path.join(shots, "page-qorview-menu.png") });
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await waitForState(page, (s) => s.keyDemands >= 3, "the picture's prompt");
  if (shots) await page.screenshot({ path: path.join(shots, "page-qorview-skyline.png") });
  await page.close();

  // qorgen: its picture fades in, then the title over it, each in 63 steps.
  const gen = await openPage(browser, "qorgen");
  await waitForState(gen, (s) => s.running && s.keyDemands > 0, "qorgen's menu");
  const events = await gen.evaluate(() => window.qorPageEvents());
  const dacTimes = events.filter(([, e]) => e === "dac").map(([ms]) => ms);
  // The first fade: the text screen fades out in 63 steps before the mode set.
  const modeSet = events.find(([, e]) => e === "mode 13");
  const fadeOut = dacTimes.filter((ms) => modeSet && ms <= modeSet[0]);
  if (fadeOut.length > 0) {
    const span = fadeOut[fadeOut.length - 1] - fadeOut[0] + retraceMs;
    console.log(`the text screen's fade-out: ${fadeOut.length} steps, ${span.toFixed(1)} ms on the ` +
                `page's clock (${(span / retraceMs).toFixed(1)} retraces)`);
  }
  for (const run of retraceRuns(dacTimes)) {
    // The first step waits for a retrace too: the fade lasts from the retrace before it.
    const span = run.last - run.first + retraceMs;
    console.log(`DAC writes one retrace apart: ${run.frames}, ${span.toFixed(1)} ms on the ` +
                `page's clock (${(span / retraceMs).toFixed(1)} retraces)`);
  }
  const frameTimes = await gen.evaluate(() => window.qorPageFrameTimes());
  console.log(`qorgen frames drawn up to its menu: ${frameTimes.length}`);
  if (shots) await gen.screenshot({ path: path.join(shots, "page-qorgen-menu.png") });
  await gen.close();

  // What the page loads: the page and the viewer at start, the generator when it is started.
  const dir = process.env.QOR_PAGE_DIR;
  for (const name of ["index.html", "qorview.js", "qorgen.js"]) {
    const bytes = fs.readFileSync(path.join(dir, name));
    console.log(`${name}: ${bytes.length} bytes (${zlib.gzipSync(bytes, { level: 9 }).length} gzipped)`);
  }
} finally {
  await closeBrowser(browser);
}
