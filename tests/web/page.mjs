// The kit's web page in the system's Chromium, driven as a user would drive it, beside the same
// program on the headless PC for the reference: what both end with must be equal.
//
// Settings (the build passes them): QOR_PAGE_DIR the built page, QOR_QORGEN and QOR_QORVIEW the
// native programs, QOR_SOURCE_DIR the kit's sources; QOR_CHROMIUM the browser when it is not on
// PATH as chromium.

import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

export const sourceDir = process.env.QOR_SOURCE_DIR;
export const pageDir = process.env.QOR_PAGE_DIR;

// Deadlines for events on a loaded machine: generous, and only ever waited on, never slept.
export const kEventDeadlineMs = 120_000;

export function findChromium() {
  if (process.env.QOR_CHROMIUM) return process.env.QOR_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    for (const dir of (process.env.PATH || "").split(":")) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no Chromium: install the chromium package or set QOR_CHROMIUM");
}

export function scratchDir(what) {
  return fs.mkdtempSync(path.join(os.tmpdir(), "qor-web-" + what + "-"));
}

export async function launchBrowser() {
  const profile = scratchDir("profile");
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--user-data-dir=" + profile, "--allow-file-access-from-files",
    "--force-color-profile=srgb", "--window-size=1200,1000",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: false,  // the flag is among `args`, as the kit's brief for the browser has it
    args,
    timeout: kEventDeadlineMs,
    protocolTimeout: kEventDeadlineMs * 2,
  });
  browser.profileDir = profile;
  return browser;
}

export async function closeBrowser(browser) {
  await browser.close();
  fs.rmSync(browser.profileDir, { recursive: true, force: true });
}

// QOR_PAGE_WITHOUT_SUSPENDING=1: every page as a browser without the promise integration sees
// it, so that the programs run in their form that unwinds at a wait (the tests run over both).
export const withoutSuspending = process.env.QOR_PAGE_WITHOUT_SUSPENDING === "1";
// The file names of a program's form the page takes in this browser.
export const programFile = (name) => name + (withoutSuspending ? "" : "-jspi");

// A new tab, as the browser the tests stand for has it.
export async function newPage(browser) {
  const page = await browser.newPage();
  if (withoutSuspending) {
    await page.evaluateOnNewDocument(() => {
      delete WebAssembly.Suspending;
      delete WebAssembly.promising;
    });
  }
  return page;
}

// Opens the page from the build folder (file://) with `start` after the # (qorgen, none, or
// nothing for the viewer over the demo pack); downloads go to `downloads` when given.
export async function openPage(browser, start = "", downloads = null) {
  const page = await newPage(browser);
  page.setDefaultTimeout(kEventDeadlineMs);
  await page.setViewport({ width: 1280, height: 860 });
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  if (downloads) {
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  }
  const url = pathToFileURL(path.join(pageDir, "index.html")).href + (start ? "#" + start : "");
  await page.goto(url);
  return page;
}

export function pageState(page) {
  return page.evaluate(() => window.qorPageState());
}

// A key script as the headless host reads it, one entry a key: a printable character, or the
// name inside braces. Line ends are ignored; {{ is a brace.
export function parseKeyScript(text) {
  const keys = [];
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === "\n" || c === "\r") continue;
    if (c === "{" && text[i + 1] === "{") {
      keys.push("{");
      ++i;
    } else if (c === "{") {
      const end = text.indexOf("}", i);
      if (end < 0) throw new Error("unclosed brace in key script");
      keys.push({ name: text.slice(i + 1, end) });
      i = end;
    } else {
      keys.push(c);
    }
  }
  return keys;
}

// The page's keyboard names of the script's named keys.
const kNamedKeys = {
  Enter: "Enter", Esc: "Escape", Backspace: "Backspace", Tab: "Tab", Up: "ArrowUp",
  Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight", Home: "Home", End: "End",
  PgUp: "PageUp", PgDn: "PageDown", Ins: "Insert", Del: "Delete",
};
for (let n = 1; n <= 12; ++n) kNamedKeys["F" + n] = "F" + n;

async function pressScriptKey(page, key) {
  if (typeof key === "string") {
    await page.keyboard.press(key);
  } else if (key.name === "CtrlBreak") {
    await page.keyboard.down("Control");
    await page.keyboard.press("Pause");
    await page.keyboard.up("Control");
  } else if (kNamedKeys[key.name]) {
    await page.keyboard.press(kNamedKeys[key.name]);
  } else {
    throw new Error("key script names an unknown key: " + key.name);
  }
}

// Waits for `predicate(state)` to hold.
export async function waitForState(page, predicate, what) {
  const deadline = Date.now() + kEventDeadlineMs;
  for (;;) {
    const state = await pageState(page);
    if (predicate(state)) return state;
    if (Date.now() > deadline) {
      throw new Error("waited in vain for " + what + ": " + JSON.stringify(state));
    }
    await new Promise((resolve) => setTimeout(resolve, 20));  // the next look at the page
  }
}

// Types the script's keys into the page as the program asks for them: each key once the
// program has read or tested for a key with nothing left to take, as the headless host hands
// out its script. After a key the next waits until the host has taken it from the page and the
// program has asked again since (or ended).
export async function typeKeyScript(page, script) {
  let state = await waitForState(page, (s) => s.running && s.keyDemands > 0, "the first key read");
  for (const key of parseKeyScript(script)) {
    const taken = state.keysTaken;
    await pressScriptKey(page, key);
    state = await waitForState(
        page, (s) => s.ended || (s.keysTaken > taken && s.keyDemands > s.demandsAtTake),
        "the program to take " + JSON.stringify(key) + " and ask again");
    if (state.ended) break;
  }
  return state;
}

// The program on the headless PC with the same key script, in `workDir`, given `args`.
export function runHeadless(program, script, workDir, args = []) {
  const capture = scratchDir("capture");
  const keys = path.join(capture, "keys.txt");
  fs.writeFileSync(keys, script);
  const result = spawnSync(program, args, {
    cwd: workDir,
    env: { ...process.env, QOR_HOST: "headless", QOR_KEYS: keys, QOR_CAPTURE: capture },
    encoding: "latin1",
    timeout: kEventDeadlineMs,
  });
  return { exitCode: result.status, out: result.stdout, err: result.stderr, capture };
}

// How the page's frame canvas differs from a PNG file: the number of differing pixels and the
// first of them, or the sizes when they differ.
export async function compareFrame(page, pngPath) {
  const png = "data:image/png;base64," + fs.readFileSync(pngPath).toString("base64");
  return page.evaluate(async (url) => {
    const frame = document.getElementById("frame");
    const image = new Image();
    image.src = url;
    await image.decode();
    if (image.width !== frame.width || image.height !== frame.height) {
      return { sizes: [frame.width, frame.height, image.width, image.height] };
    }
    const expected = document.createElement("canvas");
    expected.width = image.width;
    expected.height = image.height;
    const ctx = expected.getContext("2d");
    ctx.drawImage(image, 0, 0);
    const want = ctx.getImageData(0, 0, image.width, image.height).data;
    const got = frame.getContext("2d").getImageData(0, 0, frame.width, frame.height).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (first === null) {
          const p = i / 4;
          first = { x: p % frame.width, y: Math.floor(p / frame.width),
                    want: [want[i], want[i + 1], want[i + 2]], got: [got[i], got[i + 1], got[i + 2]] };
        }
        ++differing;
      }
    }
    return { differing, first, width: frame.width, height: frame.height };
  }, png);
}

// Waits for a download named `name` to be complete in `dir` and returns its bytes.
export async function waitForDownload(dir, name) {
  const deadline = Date.now() + kEventDeadlineMs;
  const file = path.join(dir, name);
  for (;;) {
    const partial = fs.readdirSync(dir).some((n) => n.endsWith(".crdownload"));
    if (fs.existsSync(file) && !partial) return fs.readFileSync(file);
    if (Date.now() > deadline) throw new Error("no download " + name + " in " + dir);
    await new Promise((resolve) => setTimeout(resolve, 50));  // the next look at the folder
  }
}

export function copyDemo(to) {
  fs.cpSync(path.join(sourceDir, "demo"), to, { recursive: true });
}

export { execFileSync };
