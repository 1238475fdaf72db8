// Measures the page in headless Chromium (a benchmark, not a test): page load to the first
// frame beside a blank canvas page's, from the disk and from the kit's server; the viewer's
// display of a 5 MB piece beside the native viewer's on the headless PC; the pacing of a 63-step
// fade on the real clock; the processor time of the page's process while the viewer waits at its
// menu; and the size of what the page loads, as stored and as the server sends it. Screenshots of
// the page with each program go to the folder given.
//   QOR_PAGE_DIR=... [QOR_QORVIEW=native qorview] node tests/web/measure.mjs [SCREENSHOT_DIR]

import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import zlib from "node:zlib";

import { closeBrowser, launchBrowser, openPage, pageState, scratchDir, waitForState } from "./page.mjs";

const sourceDir = process.env.QOR_SOURCE_DIR || fileURLToPath(new URL("../..", import.meta.url));
const pageDir = process.env.QOR_PAGE_DIR;
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const loadAverage = () => "load average " + os.loadavg().map((l) => l.toFixed(2)).join(" ");
// The loads' rounds: a page's load is a few tens of milliseconds, and one of them moves by as much
// as the browser's next frame is near or far; the first round, in a fresh browser, is slower
// still.
const kLoadRounds = 15;
// The display's rounds: a fresh page each, its first display and a second.
const kDisplayRounds = 9;
// The native display of 5 MB is a few tens of milliseconds, as long as a process's start: it is
// taken as the difference of two runs, many times over, a few of them after each of the page's
// rounds, so that a change in the machine's load moves both alike.
const kNativeRoundsEach = 3;

// The kit's own server over the page's folder on a free port; resolves to its address.
function startServer() {
  const server = spawn(process.execPath, [path.join(sourceDir, "web", "serve.mjs"), pageDir, "0"]);
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      const found = String(chunk).match(/http:\/\/[0-9.:]+\//);
      if (found) resolve({ server, url: found[0] });
    });
    server.on("exit", () => reject(new Error("the kit's server ended")));
  });
}

// The bytes the server sends for `url` to a browser that takes compressed answers, as they
// travel (not decompressed), and how they are encoded.
function sentBytes(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { "Accept-Encoding": "gzip, deflate, br" } }, (response) => {
      let sent = 0;
      response.on("data", (chunk) => { sent += chunk.length; });
      response.on("end", () => resolve({ sent, encoding: response.headers["content-encoding"] || "none" }));
    }).on("error", reject);
  });
}

// A page of nothing but a canvas it draws once: what loading the page is held against.
function blankPage() {
  const dir = scratchDir("blank");
  fs.writeFileSync(path.join(dir, "index.html"),
                   "<!DOCTYPE html><html><body><canvas id=c width=720 height=400></canvas><script>" +
                   "const c = document.getElementById('c').getContext('2d'); c.fillRect(0, 0, 720, 400);" +
                   "requestAnimationFrame(() => { window.firstPaintMs = performance.now(); });" +
                   "</script></body></html>");
  return pathToFileURL(path.join(dir, "index.html")).href;
}

// Both pages are timed to the same moment: the browser's first frame after the canvas was drawn.
async function firstPaintMs(browser, url, isBlank) {
  const page = await browser.newPage();
  await page.goto(url);
  let ms;
  if (isBlank) {
    await page.waitForFunction(() => window.firstPaintMs !== undefined);
    ms = await page.evaluate(() => window.firstPaintMs);
  } else {
    ms = (await waitForState(page, (s) => s.firstPaintMs !== null, "the first frame")).firstPaintMs;
  }
  await page.close();
  return ms;
}

// The demo pack's pieces as the viewer sends them (up to the Ctrl-Z), one after another, to 5 MB.
function bigPiece() {
  const pieces = fs.readdirSync(path.join(sourceDir, "demo")).filter((n) => n.endsWith(".ANS")).sort()
      .map((n) => {
        const bytes = fs.readFileSync(path.join(sourceDir, "demo", n));
        const end = bytes.indexOf(0x1a);
        return end < 0 ? bytes : bytes.subarray(0, end);
      });
  const parts = [];
  for (let size = 0; size < 5_000_000;) {
    for (const p of pieces) { parts.push(p); size += p.length; }
  }
  return Buffer.concat(parts).subarray(0, 5_000_000);
}

function artFolder(piece) {
  const dir = scratchDir("art");
  fs.writeFileSync(path.join(dir, "BIG.ANS"), piece);
  fs.writeFileSync(path.join(dir, "CONFIG.DAT"),
                   "BIG.ANS".padEnd(18) + "A piece of 5 MB".padEnd(41) + "measure\r\n\r\n");
  return dir;
}

// The native viewer's display on the headless PC: a run over the piece less a run over a piece of
// one byte, the same walk otherwise; `rounds` of them.
function nativeDisplayMs(bigDir, smallDir, rounds) {
  const keys = path.join(scratchDir("keys"), "keys.txt");
  fs.writeFileSync(keys, "{Enter} {Esc}");
  const runMs = (dir) => {
    const start = process.hrtime.bigint();
    const result = spawnSync(process.env.QOR_QORVIEW, [], {
      cwd: dir, env: { ...process.env, QOR_HOST: "headless", QOR_KEYS: keys }, stdio: "ignore" });
    if (result.status !== 0) throw new Error("the native viewer ended with " + result.status);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const times = [];
  for (let i = 0; i < rounds; ++i) times.push(runMs(bigDir) - runMs(smallDir));
  return times;
}

const shots = process.argv[2] || null;
// The screenshots' folder is made if it is not there, as a user naming a new one expects.
if (shots) fs.mkdirSync(shots, { recursive: true });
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
const { server, url: served } = await startServer();
// The server ends with this script, also when it ends early (its output closed by a reader that
// has what it wanted, as `| head` does).
process.on("exit", () => server.kill());
try {
  // Load to the first frame on the screen, from the disk and from the server, beside a blank
  // canvas page.
  const blank = [], fromDisk = [], fromServer = [];
  const diskUrl = pathToFileURL(path.join(pageDir, "index.html")).href;
  for (let i = 0; i < kLoadRounds; ++i) {
    blank.push(await firstPaintMs(browser, blankPage(), true));
    fromDisk.push(await firstPaintMs(browser, diskUrl, false));
    fromServer.push(await firstPaintMs(browser, served, false));
  }
  console.log(`load to the first frame (median of ${kLoadRounds}): from the disk ` +
              `${median(fromDisk).toFixed(0)} ms, from the kit's server ${median(fromServer).toFixed(0)} ms, ` +
              `a blank canvas page ${median(blank).toFixed(0)} ms: ` +
              `${(median(fromServer) / median(blank)).toFixed(2)}x (goal <= 2x; ${loadAverage()})`);

  // The viewer's display of a 5 MB piece, from the Enter that opens it to its prompt: the first
  // in a freshly loaded page (much of its code not yet optimised by the browser), and a second
  // one in the same page.
  const piece = bigPiece();
  const bigDir = artFolder(piece);
  const pageMs = [], againMs = [], nativeMs = [];
  const smallDir = artFolder(Buffer.from("x"));
  const display = async (art, after) => {
    await art.keyboard.press("Enter");
    const prompt = await waitForState(
        art, (s) => s.keysTaken > after.keysTaken && s.keyDemands > s.demandsAtTake, "the prompt");
    return { prompt, ms: prompt.keyWantedMs - prompt.keyTakenMs };
  };
  for (let i = 0; i < kDisplayRounds; ++i) {
    const art = await openPage(browser, "none");
    await (await art.$("#open-files")).uploadFile(path.join(bigDir, "BIG.ANS"),
                                                  path.join(bigDir, "CONFIG.DAT"));
    const menu = await waitForState(art, (s) => s.running && s.keyDemands > 0, "the menu");
    const first = await display(art, menu);
    pageMs.push(first.ms);
    await art.keyboard.press("Space");  // back to the menu
    const back = await waitForState(
        art, (s) => s.keysTaken > first.prompt.keysTaken && s.keyDemands > s.demandsAtTake,
        "the menu again");
    againMs.push((await display(art, back)).ms);
    await art.close();
    if (process.env.QOR_QORVIEW) nativeMs.push(...nativeDisplayMs(bigDir, smallDir, kNativeRoundsEach));
  }
  const pageRate = piece.length / 1e6 / (median(pageMs) / 1000);
  const againRate = piece.length / 1e6 / (median(againMs) / 1000);
  let line = `the page's display of a 5 MB piece, delay off (median of ${kDisplayRounds}): ` +
             `${median(pageMs).toFixed(0)} ms, ` +
             `${pageRate.toFixed(1)} MB/s (a second one in the same page: ` +
             `${median(againMs).toFixed(0)} ms, ${againRate.toFixed(1)} MB/s)`;
  if (process.env.QOR_QORVIEW) {
    const nativeRate = piece.length / 1e6 / (median(nativeMs) / 1000);
    line += `; the native viewer headless ${nativeRate.toFixed(1)} MB/s: ` +
            `${(pageRate / nativeRate).toFixed(3)}x (goal >= 0.25x), the second ` +
            `${(againRate / nativeRate).toFixed(3)}x`;
  }
  console.log(`${line}; ${loadAverage()}`);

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

  // What the page loads: the page and the viewer at start, the generator when it is started;
  // and what the kit's server sends of each.
  for (const name of fs.readdirSync(pageDir).sort()) {
    const bytes = fs.readFileSync(path.join(pageDir, name));
    const { sent, encoding } = await sentBytes(served + name);
    console.log(`${name}: ${bytes.length} bytes (${zlib.gzipSync(bytes, { level: 9 }).length} ` +
                `gzipped); the server sends ${sent} bytes, content-encoding ${encoding}`);
  }
} finally {
  server.kill();
  await closeBrowser(browser);
}
