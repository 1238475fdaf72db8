// The web page in a real browser: the programs typed into the page end where they end on the
// headless PC, picture for picture and file for file; the user's own art; the end of a run.

import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

import {
  closeBrowser, compareFrame, copyDemo, kEventDeadlineMs, launchBrowser, newPage, openPage,
  pageDir, pageState, programFile, runHeadless, scratchDir, sourceDir, typeKeyScript,
  waitForDownload, waitForState, withoutSuspending,
} from "./page.mjs";

const qorgen = process.env.QOR_QORGEN;
const qorview = process.env.QOR_QORVIEW;
const qorart = process.env.QOR_QORART;

function script(name) {
  return fs.readFileSync(path.join(sourceDir, "tests/web/scripts", name), "latin1");
}

// Waits until the page's frame canvas is the picture in `png`, pixel for pixel. The screen
// blinks on its own time (the cursor, blinking cells), so the picture is compared as it
// changes until it matches or the deadline passes.
async function expectFrameEquals(page, png) {
  const deadline = Date.now() + 20_000;
  let last;
  for (;;) {
    last = await compareFrame(page, png);
    if (last.differing === 0) return;
    if (Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 25));  // the next look at the canvas
  }
  assert.fail("the page's picture is not " + png + ": " + JSON.stringify(last));
}

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { if (browser) await closeBrowser(browser); });

describe("the page and the headless PC end alike", () => {
  test("qorgen: a whole application, the picture at the end and the file written", async () => {
    const keys = script("qorgen-application.keys");
    const work = scratchDir("qorgen");
    const headless = runHeadless(qorgen, keys, work);
    assert.equal(headless.exitCode, 0, headless.err);
    const written = fs.readdirSync(work);
    assert.deepEqual(written, ["ZB-qora.nsi"]);

    const downloads = scratchDir("downloads");
    const page = await openPage(browser, "qorgen", downloads);
    const state = await typeKeyScript(page, keys);
    assert.equal(state.ended, true);
    assert.equal(state.exitCode, 0);
    await expectFrameEquals(page, path.join(headless.capture, "final.png"));

    // The application file is offered under its name and downloads byte for byte.
    const links = await page.$$eval("#downloads a", (as) => as.map((a) => a.download));
    assert.deepEqual(links, ["ZB-qora.nsi"]);
    await page.click("#downloads a");
    const bytes = await waitForDownload(downloads, "ZB-qora.nsi");
    assert.deepEqual(bytes, fs.readFileSync(path.join(work, "ZB-qora.nsi")));
    // The end shows what the program left on its text screen.
    const handBack = await page.$eval("#hand-back", (e) => e.textContent);
    assert.match(handBack, /QOR Application Generator, coded by Nightjar of QOR/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  for (const rows of [25, 50]) {
    test(`qorview over the demo pack, a picture in ${rows} rows`, async () => {
      const keys = script(`qorview-${rows}-rows.keys`);
      const work = scratchDir("qorview");
      copyDemo(work);
      const headless = runHeadless(qorview, keys, work);
      // The script ends at the picture's prompt: the headless run stops there for want of keys.
      assert.equal(headless.exitCode, 254, headless.err);
      const page = await openPage(browser);
      const state = await typeKeyScript(page, keys);
      assert.equal(state.running, true);
      const size = await page.$eval("#frame", (c) => [c.width, c.height]);
      assert.deepEqual(size, [720, 400]);
      await expectFrameEquals(page, path.join(headless.capture, "final.png"));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

// A folder of the user's: a catalogue of its own, two pictures, and a folder inside whose files
// are not the viewer's.
function userArt(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const entry = (name, about) => name.padEnd(18) + about.padEnd(41) + "tester\r\n";
  fs.writeFileSync(path.join(dir, "CONFIG.DAT"),
                   entry("FIRST.ANS", "A first picture") + entry("SECOND.ANS", "The second") +
                   "\r\n");
  fs.writeFileSync(path.join(dir, "FIRST.ANS"), "\x1b[2J\x1b[1;33mfirst\r\n");
  fs.writeFileSync(path.join(dir, "SECOND.ANS"),
                   "\x1b[2J\x1b[44;37m second picture \x1b[0m\r\n\x1b[5;31mblinks\x1b[0m");
  fs.mkdirSync(path.join(dir, "inner"));
  fs.writeFileSync(path.join(dir, "inner", "CONFIG.DAT"), entry("NOPE.ANS", "not this one"));
  return dir;
}

describe("the user's own art", () => {
  // Each way in gives the viewer the same directory: the picture chosen from the folder's own
  // catalogue is the one the headless PC shows in that folder.
  const ways = [
    ["a folder", async (page, dir) => {
      const input = await page.$("#open-folder");
      await input.uploadFile(dir);
    }],
    ["files", async (page, dir) => {
      const input = await page.$("#open-files");
      const names = fs.readdirSync(dir).filter((n) => fs.statSync(path.join(dir, n)).isFile());
      await input.uploadFile(...names.map((n) => path.join(dir, n)));
    }],
    ["files dropped on the screen", async (page, dir) => {
      const names = fs.readdirSync(dir).filter((n) => fs.statSync(path.join(dir, n)).isFile());
      const files = names.map((n) => [n, fs.readFileSync(path.join(dir, n)).toString("base64")]);
      await page.evaluate((list) => {
        const data = new DataTransfer();
        for (const [name, base64] of list) {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          data.items.add(new File([bytes], name));
        }
        document.getElementById("view").dispatchEvent(
            new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
      }, files);
    }],
  ];
  for (const [way, open] of ways) {
    test(`${way}: the viewer runs over them`, async () => {
      const dir = userArt(scratchDir("art"));
      const keys = "{Down}{Enter}";
      const headless = runHeadless(qorview, keys, dir);
      assert.equal(headless.exitCode, 254, headless.err);
      const page = await openPage(browser, "none");
      await open(page, dir);
      const state = await typeKeyScript(page, keys);
      assert.equal(state.program, "qorview");
      assert.equal(state.running, true);
      await expectFrameEquals(page, path.join(headless.capture, "final.png"));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe("looking back through the text history", () => {
  test("Shift+PgUp shows the rows that scrolled off, Shift+End the live screen", async () => {
    const dir = scratchDir("tall");
    let art = "";
    for (let n = 1; n <= 60; ++n) art += "row " + n + "\r\n";
    fs.writeFileSync(path.join(dir, "TALL.ANS"), art);
    fs.writeFileSync(path.join(dir, "CONFIG.DAT"),
                     "TALL.ANS".padEnd(18) + "Sixty rows".padEnd(41) + "x\r\n\r\n");
    const headless = runHeadless(qorview, "{Enter}", dir);
    assert.equal(headless.exitCode, 254, headless.err);
    const live = path.join(headless.capture, "final.png");

    const page = await openPage(browser, "none");
    await (await page.$("#open-folder")).uploadFile(dir);
    await typeKeyScript(page, "{Enter}");
    await expectFrameEquals(page, live);
    const status = () => page.$eval("#status", (e) => e.textContent);
    // The status says at once that rows lie above the screen, and how to see them.
    const above = /^\d+ rows above; Shift\+PgUp, the wheel or a swipe looks back$/;
    await page.waitForFunction(
        (source) => new RegExp(source).test(document.getElementById("status").textContent),
        {}, above.source);
    await page.keyboard.down("Shift");
    await page.keyboard.press("PageUp");
    await page.waitForFunction(
        () => /^looking back, rows \d+-\d+ of \d+/.test(document.getElementById("status").textContent));
    assert.notEqual((await compareFrame(page, live)).differing, 0);
    await page.keyboard.press("End");
    await page.keyboard.up("Shift");
    await page.waitForFunction(
        (source) => new RegExp(source).test(document.getElementById("status").textContent),
        {}, above.source);
    await expectFrameEquals(page, live);
    assert.match(await status(), above);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("a folder without a catalogue", () => {
  test("gets the one qorart catalogue makes, and the viewer lists it", async () => {
    const dir = userArt(scratchDir("art"));
    fs.rmSync(path.join(dir, "CONFIG.DAT"));
    fs.writeFileSync(path.join(dir, "LONGNAME1.ANS"), "\x1b[2Jnot an 8.3 name");
    // The reference: the companion writes the catalogue into a copy of the folder.
    const reference = scratchDir("catalogued");
    fs.cpSync(dir, reference, { recursive: true });
    const made = spawnSync(qorart, ["catalogue", reference], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    const keys = "{Down}{Enter}";
    const headless = runHeadless(qorview, keys, reference);
    assert.equal(headless.exitCode, 254, headless.err);

    const page = await openPage(browser, "none");
    await (await page.$("#open-folder")).uploadFile(dir);
    const state = await typeKeyScript(page, keys);
    assert.equal(state.running, true);
    await expectFrameEquals(page, path.join(headless.capture, "final.png"));
    // The long-named file was the one shown; the page says what DOS calls it.
    assert.match(await page.$eval("#status", (e) => e.textContent),
                 /LONGNAME1\.ANS: listed as LONGNA~1\.ANS/);
    // ... and keeps saying it while the viewer runs.
    assert.match(await page.$eval("#files-report-text", (e) => e.textContent),
                 /LONGNAME1\.ANS: listed as LONGNA~1\.ANS/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("a pack", () => {
  // Drops `name` (its bytes `bytes`) on the screen, as a file manager's drag does.
  const dropFile = (page, name, bytes) => page.evaluate((file, base64) => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], file));
    document.getElementById("view").dispatchEvent(
        new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, name, bytes.toString("base64"));

  test("dropped on the screen is the viewer's directory, as qorview PACK.zip makes it", async () => {
    const dir = scratchDir("pack");
    const source = path.join(dir, "source");
    fs.mkdirSync(path.join(source, "inner"), { recursive: true });
    fs.writeFileSync(path.join(source, "FILE_ID.DIZ"), "\x1b[1;35mA pack of the tests\r\n");
    fs.writeFileSync(path.join(source, "a long named piece.ans"),
                     "\x1b[2J\x1b[44;33m from the pack \x1b[0m\r\n\x1b[5Clong name\r\n");
    fs.writeFileSync(path.join(source, "inner", "DEEP.ANS"), "\x1b[32mdeep\r\n");
    const zipped = spawnSync("zip", ["-q", "-r", "../pack.zip", "."], { cwd: source });
    assert.equal(zipped.status, 0, String(zipped.stderr));
    // The second entry: the long-named file, under its alias.
    const keys = "{Down}{Enter}";
    const headless = runHeadless(qorview, keys, dir, ["pack.zip"]);
    assert.equal(headless.exitCode, 254, headless.err);

    const page = await openPage(browser, "none");
    const isReaderLoaded = () => page.evaluate(() => document.querySelector('script[src="fflate.js"]') !== null);
    assert.equal(await isReaderLoaded(), false);
    await dropFile(page, "pack.zip", fs.readFileSync(path.join(dir, "pack.zip")));
    const state = await typeKeyScript(page, keys);
    assert.equal(state.running, true);
    await expectFrameEquals(page, path.join(headless.capture, "final.png"));
    assert.equal(await isReaderLoaded(), true);
    assert.match(await page.$eval("#status", (e) => e.textContent),
                 /a long named piece\.ans: listed as ALONGN~1\.ANS/);
    assert.deepEqual(page.errors, []);

    // A pack the page cannot read says so, and the viewer goes on.
    await dropFile(page, "saved.zip", Buffer.from("<html>a page saved under a zip name</html>"));
    await page.waitForFunction(
        () => /saved\.zip: not a zip the page can read/.test(document.getElementById("status").textContent));
    await dropFile(page, "other.7z", Buffer.from("7z"));
    await page.waitForFunction(
        () => /other\.7z: the page opens zip packs only/.test(document.getElementById("status").textContent));
    assert.equal((await pageState(page)).running, true);
    await page.close();
  });
});

describe("what a folder may bring into the page", () => {
  test("more files than the usual heap holds: the viewer gets the heap its catalogue needs", async () => {
    const dir = scratchDir("many");
    for (let n = 0; n < 1700; ++n) fs.writeFileSync(path.join(dir, n + ".ANS"), "art " + n + "\r\n");
    const page = await openPage(browser, "none");
    await (await page.$("#open-folder")).uploadFile(dir);
    const state = await waitForState(page, (s) => s.ended || (s.running && s.keyDemands > 0),
                                     "the menu or the end");
    assert.equal(state.ended, false, "the viewer ended with " + state.exitCode);
    const report = await page.$eval("#files-report-text", (e) => e.textContent);
    assert.doesNotMatch(report, /QOR_HEAP|run-time error 203/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a file of a gigabyte is left out unread, and the stop button still ends the run", async () => {
    const dir = scratchDir("big");
    fs.writeFileSync(path.join(dir, "SMALL.ANS"), "small\r\n");
    // Holes that cost no disk, of any name: the page looks at their size alone.
    for (const name of ["holiday_video.mp4", "HUGE.ANS"]) {
      const fd = fs.openSync(path.join(dir, name), "w");
      fs.ftruncateSync(fd, 1024 * 1024 * 1024);
      fs.closeSync(fd);
    }
    const page = await openPage(browser, "none");
    await (await page.$("#open-folder")).uploadFile(dir);
    let state = await waitForState(page, (s) => s.ended || (s.running && s.keyDemands > 0),
                                   "the menu or the end");
    assert.equal(state.ended, false, "the viewer ended with " + state.exitCode);
    const report = await page.$eval("#files-report-text", (e) => e.textContent);
    for (const name of ["holiday_video.mp4", "HUGE.ANS"]) {
      assert.match(report, new RegExp(name.replace(".", "\\.") + ": left out unread, 1073741824 bytes"));
    }
    await page.click("#stop");
    state = await waitForState(page, (s) => s.ended, "the end after stop");
    assert.equal(state.exitCode, 255);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("two dropped folders with a file of one name: the first is kept, the other named", async () => {
    const page = await openPage(browser, "none");
    await page.evaluate(() => {
      // Folders as the browser hands a drop of them over: entries read through readers.
      const fileEntry = (folder, name, text) => ({
        isFile: true, isDirectory: false, name, fullPath: "/" + folder + "/" + name,
        file: (done) => done(new File([text], name)),
      });
      const folderEntry = (name, children) => ({
        isFile: false, isDirectory: true, name, fullPath: "/" + name,
        createReader: () => {
          let given = false;
          return { readEntries: (done) => { done(given ? [] : children); given = true; } };
        },
      });
      const folders = [
        folderEntry("one", [fileEntry("one", "SAME.ANS", "\x1b[1;31mfrom one\r\n")]),
        folderEntry("two", [fileEntry("two", "same.ans", "\x1b[1;32mfrom two\r\n"),
                            fileEntry("two", "OTHER.ANS", "other\r\n")]),
      ];
      const drop = new DragEvent("drop", { bubbles: true, cancelable: true });
      Object.defineProperty(drop, "dataTransfer", {
        value: { items: folders.map((f) => ({ webkitGetAsEntry: () => f })), files: [] },
      });
      document.getElementById("view").dispatchEvent(drop);
    });
    const state = await waitForState(page, (s) => s.ended || (s.running && s.keyDemands > 0),
                                     "the menu or the end");
    assert.equal(state.ended, false);
    const report = await page.$eval("#files-report-text", (e) => e.textContent);
    assert.match(report, /two\/same\.ans: left out, one\/SAME\.ANS has the name same\.ans/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("the page's own keys", () => {
  // At the viewer's menu, a key read: Ctrl-Break there ends the program with "^C" and 255. (A
  // key script has no equal: the headless host hands its first key to DOS's look at the
  // keyboard while the menu is still being written, where Ctrl-Break ends the program sooner.)
  const breaks = [
    ["Ctrl+C", async (page) => {
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyC");
      await page.keyboard.up("Control");
    }],
    ["Ctrl+Pause", async (page) => {
      await page.keyboard.down("Control");
      await page.keyboard.press("Pause");
      await page.keyboard.up("Control");
    }],
  ];
  for (const [keys, press] of breaks) {
    test(`${keys} is Ctrl-Break`, async () => {
      const page = await openPage(browser);
      await waitForState(page, (s) => s.running && s.keyDemands > 0, "the viewer's menu");
      await press(page);
      const state = await waitForState(page, (s) => s.ended, "the end of the run");
      assert.equal(state.exitCode, 255);
      const handBack = await page.$eval("#hand-back", (e) => e.textContent);
      // The "^C" line alone: the menu the program was showing is not handed back.
      assert.equal(handBack.trim(), "^C");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  // DOS's look at the keyboard during output, every 64 bytes: Ctrl-S holds the output there
  // until the next key, which DOS takes; Ctrl-Break ends the program at a look. The delay on, so
  // the display lasts long enough to be caught under way.
  test("Ctrl+S holds a display until the next key, Ctrl+C then ends it", async () => {
    const page = await openPage(browser);
    const menu = await waitForState(page, (s) => s.running && s.keyDemands > 0, "the menu");
    await page.keyboard.press("KeyD");
    const delayOn = await waitForState(
        page, (s) => s.keysTaken > menu.keysTaken && s.keyDemands > s.demandsAtTake, "the delay on");
    const waits = () => page.evaluate(
        () => window.qorPageEvents().filter(([, event]) => event === "wait 1").length);
    await page.keyboard.press("Enter");
    await page.waitForFunction(
        () => window.qorPageEvents().filter(([, event]) => event === "wait 1").length >= 100);
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyS");
    await page.keyboard.up("Control");
    // The display reads no keys: a read now is DOS's, in the pause.
    const paused = await waitForState(page, (s) => s.keyDemands > delayOn.keyDemands, "the pause");
    assert.equal(paused.running, true);
    const waitsInPause = await waits();
    await page.keyboard.press("Space");
    await page.waitForFunction(
        (before) => window.qorPageEvents().filter(([, event]) => event === "wait 1").length > before,
        {}, waitsInPause);
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    const state = await waitForState(page, (s) => s.ended, "the end of the run");
    assert.equal(state.exitCode, 255);
    const handBack = (await page.$eval("#hand-back", (e) => e.textContent)).trim().split("\n");
    assert.equal(handBack[handBack.length - 1], "^C");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("F12 saves the screen as a PNG download", async () => {
    const work = scratchDir("qorview");
    copyDemo(work);
    const menu = runHeadless(qorview, "", work);
    assert.equal(menu.exitCode, 254, menu.err);
    const downloads = scratchDir("downloads");
    const page = await openPage(browser, "", downloads);
    const state = await waitForState(page, (s) => s.running && s.keyDemands > 0, "the menu");
    await page.keyboard.press("F12");
    const deadline = Date.now() + kEventDeadlineMs;
    let saved = [];
    while ((saved = fs.readdirSync(downloads).filter((n) => /^qor-\d{8}-\d{6}\.png$/.test(n)))
               .length === 0) {
      assert.ok(Date.now() < deadline, "no screenshot among " + fs.readdirSync(downloads));
      await new Promise((resolve) => setTimeout(resolve, 50));  // the next look at the folder
    }
    const shot = path.join(downloads, saved[0]);
    await waitForDownload(downloads, saved[0]);
    // The screenshot is the screen the headless PC shows at the menu, and the program went on.
    await expectFrameEquals(page, path.join(menu.capture, "final.png"));
    const frame = await openPage(browser, "none");
    await frame.evaluate(() => {
      const c = document.getElementById("frame");
      c.width = 720;
      c.height = 400;
    });
    await frame.evaluate(async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      document.getElementById("frame").getContext("2d").drawImage(image, 0, 0);
    }, "data:image/png;base64," + fs.readFileSync(shot).toString("base64"));
    await expectFrameEquals(frame, path.join(menu.capture, "final.png"));
    assert.equal((await pageState(page)).keyDemands, state.keyDemands);
    assert.deepEqual(page.errors, []);
    await frame.close();
    await page.close();
  });
});

// What a server sends for `url` to a browser that takes brotli and gzip, as it travels.
function fetchRaw(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { "Accept-Encoding": "br, gzip" } }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

describe("the page from a web server", () => {
  test("the kit's server serves it compressed, the viewer's code as a file of its own, in the " +
       "form this browser can run, and the viewer starts over the demo pack", async () => {
    const work = scratchDir("qorview");
    copyDemo(work);
    const menu = runHeadless(qorview, "", work);  // the menu, where an empty script stops
    assert.equal(menu.exitCode, 254, menu.err);

    const server = spawn(process.execPath, [path.join(sourceDir, "web/serve.mjs"), pageDir, "0"],
                         { stdio: ["ignore", "pipe", "inherit"] });
    try {
      const url = await new Promise((resolve, reject) => {
        let said = "";
        server.stdout.on("data", (chunk) => {
          said += chunk;
          const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
          if (found) resolve(found[0]);
        });
        server.on("exit", (code) => reject(new Error("the server ended: " + code)));
      });
      const page = await newPage(browser);
      page.setDefaultTimeout(kEventDeadlineMs);
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.goto(url);
      const state =
          await waitForState(page, (s) => s.running && s.keyDemands > 0, "the viewer's menu");
      await expectFrameEquals(page, path.join(menu.capture, "final.png"));
      assert.deepEqual(errors, []);
      // This Chromium suspends code on a promise, unless the test hid it.
      assert.equal(state.suspends, !withoutSuspending);
      // The code came as it is, not as the script a page from the disk needs, and only the
      // form that runs.
      const loaded = await page.evaluate(
          () => performance.getEntriesByType("resource").map((e) => e.name.split("/").pop()));
      const other = withoutSuspending ? "qorview-jspi" : "qorview";
      assert.ok(loaded.includes(programFile("qorview") + ".wasm"), JSON.stringify(loaded));
      for (const unwanted of [programFile("qorview") + ".wasm.js", other + ".js", other + ".wasm"]) {
        assert.ok(!loaded.includes(unwanted), unwanted + " in " + JSON.stringify(loaded));
      }
      await page.close();

      for (const name of ["index.html", ...["qorview", "qorview-jspi"].flatMap(
               (program) => [program + ".js", program + ".wasm"])]) {
        const { headers, body } = await fetchRaw(url + name);
        assert.equal(headers["content-encoding"], "br", name);
        const file = fs.readFileSync(path.join(pageDir, name));
        assert.ok(body.length < file.length, name);
        assert.deepEqual(zlib.brotliDecompressSync(body), file, name);
      }
      assert.equal((await fetchRaw(url + "qorview.wasm")).headers["content-type"],
                   "application/wasm");
    } finally {
      server.kill();
    }
  });
});

describe("the end of a run", () => {
  test("run again starts the program anew over the same files", async () => {
    const dir = userArt(scratchDir("art"));
    const menu = runHeadless(qorview, "", dir);  // the menu, where an empty script stops
    assert.equal(menu.exitCode, 254, menu.err);
    const farewell = runHeadless(qorview, "{Esc}", dir);
    assert.equal(farewell.exitCode, 0, farewell.err);

    const page = await openPage(browser, "none");
    await (await page.$("#open-folder")).uploadFile(dir);
    let state = await typeKeyScript(page, "{Esc}");
    assert.equal(state.exitCode, 0);
    await expectFrameEquals(page, path.join(farewell.capture, "final.png"));
    assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
    assert.match(await page.$eval("#ended-title", (e) => e.textContent), /exit code 0/);

    const runs = state.runs;
    await page.click("#run-again");
    state = await waitForState(page, (s) => s.runs === runs + 1 && s.running && s.keyDemands > 0,
                               "the second run at its menu");
    assert.equal(await page.$eval("#ended", (e) => e.hidden), true);
    await expectFrameEquals(page, path.join(menu.capture, "final.png"));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a run stopped while it loads ends as a stop, and the next one starts", async () => {
    const page = await openPage(browser, "none");
    // Both clicks before the program's code has arrived: its PC powers on with the stop wanted.
    await page.evaluate(() => {
      document.getElementById("run-qorview").click();
      document.getElementById("stop").click();
    });
    let state = await waitForState(page, (s) => s.ended, "the end of the stopped run");
    assert.equal(state.exitCode, 255);
    assert.equal((await page.$eval("#hand-back", (e) => e.textContent)).trim(), "^C");
    // Another program chosen while the first loads: the first stops, then the other runs.
    const runs = state.runs;
    await page.evaluate(() => {
      document.getElementById("run-qorview").click();
      document.getElementById("run-qorgen").click();
    });
    state = await waitForState(
        page, (s) => s.runs === runs + 2 && s.program === "qorgen" && s.running && s.keyDemands > 0,
        "qorgen asking for its first key");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a browser without WebAssembly's vectors is told so, and no program starts", async () => {
    const page = await browser.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(String(e)));
    await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
    await page.goto(pathToFileURL(path.join(pageDir, "index.html")).href);
    const state = await waitForState(page, (s) => s.ended, "the run's end");
    assert.equal(state.frames, 0);
    assert.equal(await page.$eval("#failure", (e) => e.hidden), false);
    assert.match(await page.$eval("#failure-text", (e) => e.textContent),
                 /WebAssembly's 16-byte vectors \(SIMD\).*Safari from 16\.4/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a run-time error shows its report and what failed", async () => {
    const dir = scratchDir("broken");
    fs.writeFileSync(path.join(dir, "CONFIG.DAT"),
                     "MISSING.ANS".padEnd(18) + "Not in the folder".padEnd(41) + "x\r\n\r\n");
    const headless = runHeadless(qorview, "{Enter}", dir);
    assert.equal(headless.exitCode, 2, headless.err);
    const report = headless.out.trim();
    assert.match(report, /^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$/);

    const page = await openPage(browser, "none");
    await (await page.$("#open-files")).uploadFile(path.join(dir, "CONFIG.DAT"));
    const state = await typeKeyScript(page, "{Enter}");
    assert.equal(state.exitCode, 2);
    await expectFrameEquals(page, path.join(headless.capture, "final.png"));
    const shown = await page.$eval("#hand-back", (e) => e.textContent);
    assert.ok(shown.split("\n").includes(report), shown);
    assert.equal(await page.$eval("#failure", (e) => e.hidden), false);
    const failure = await page.$eval("#failure-text", (e) => e.textContent);
    assert.match(failure, /cannot open 'MISSING\.ANS' in \/art: No such file or directory/);
    assert.match(await page.$eval("#ended-title", (e) => e.textContent), /exit code 2\b/);
    await page.close();
  });
});

// The keys of a key script as a touch user gives them: named keys by the on-screen buttons,
// characters typed into the text field (the phone's own keyboard), each once the program asks,
// as typeKeyScript hands them out.
const kTouchLabels = { Enter: "Enter", Esc: "Esc", Up: "↑", Down: "↓", Backspace: "⌫" };
async function touchKeyScript(page, keys) {
  let state = await waitForState(page, (s) => s.running && s.keyDemands > 0, "the first key read");
  const chars = [];
  for (let i = 0; i < keys.length; ++i) {
    if (keys[i] === "\n" || keys[i] === "\r") continue;
    if (keys[i] === "{") {
      const end = keys.indexOf("}", i);
      chars.push({ name: keys.slice(i + 1, end) });
      i = end;
    } else {
      chars.push(keys[i]);
    }
  }
  for (const key of chars) {
    const taken = state.keysTaken;
    if (typeof key === "string") {
      await page.focus("#type-field");
      await page.keyboard.type(key);
    } else {
      const label = kTouchLabels[key.name] ?? key.name;
      const buttons = await page.$$("#touch-keys button");
      let tapped = false;
      for (const b of buttons) {
        if (await b.evaluate((e, l) => e.textContent === l, label)) {
          await b.tap().catch((e) => { throw new Error("tapping " + label + ": " + e.message); });
          tapped = true;
          break;
        }
      }
      assert.ok(tapped, "no touch key " + label);
    }
    state = await waitForState(
        page, (s) => s.ended || (s.keysTaken > taken && s.keyDemands > s.demandsAtTake),
        "the program to take " + JSON.stringify(key) + " and ask again");
    if (state.ended) break;
  }
  return state;
}

async function openPhonePage(start, downloads = null) {
  const page = await openPage(browser, start, downloads);
  const { KnownDevices } = await import("puppeteer-core");
  await page.emulate(KnownDevices["iPhone 13"]);
  await page.reload();
  return page;
}

describe("on a phone", () => {
  test("a whole qorgen application through the touch keys and the text field", async () => {
    const keys = script("qorgen-application.keys");
    const work = scratchDir("qorgen-touch");
    const headless = runHeadless(qorgen, keys, work);
    assert.equal(headless.exitCode, 0, headless.err);
    const downloads = scratchDir("downloads-touch");
    const page = await openPhonePage("qorgen", downloads);
    // The program's own keys are shown, and the field that types into it.
    assert.equal(await page.$eval("#type-text", (e) => getComputedStyle(e).display), "block");
    const state = await touchKeyScript(page, keys);
    assert.equal(state.exitCode, 0);
    await expectFrameEquals(page, path.join(headless.capture, "final.png"));
    await page.waitForSelector("#downloads a", { visible: true });
    await page.$eval("#downloads a", (a) => a.click());
    const bytes = await waitForDownload(downloads, "ZB-qora.nsi");
    assert.deepEqual(bytes, fs.readFileSync(path.join(work, "ZB-qora.nsi")));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("the demo pack browsed, a tall piece looked back through by a swipe, 50 rows", async () => {
    const work = scratchDir("qorview-touch");
    copyDemo(work);
    const tall = runHeadless(qorview, "{Down}{Down}{Enter}", work);
    const fifty = runHeadless(qorview, "{Down}{Down}{Enter} M{Enter}", work);
    for (const run of [tall, fifty]) assert.equal(run.exitCode, 254, run.err);
    const page = await openPhonePage("");
    // The viewer's keys, not qorgen's text field.
    assert.equal(await page.$eval("#type-text", (e) => e.hidden), true);
    await touchKeyScript(page, "{Down}{Down}{Enter}");
    await expectFrameEquals(page, path.join(tall.capture, "final.png"));
    await page.waitForFunction(() => /rows above/.test(document.getElementById("status").textContent));
    // A swipe down the screen goes back through the rows that scrolled off.
    const box = await (await page.$("#view")).boundingBox();
    const x = box.x + box.width / 2;
    await page.touchscreen.touchStart(x, box.y + 10);
    await page.touchscreen.touchMove(x, box.y + box.height - 10);
    await page.touchscreen.touchEnd();
    await page.waitForFunction(
        () => /^looking back, rows /.test(document.getElementById("status").textContent));
    // Any key, M and Enter: the same piece in 50 rows.
    await touchKeyScript(page, "{any key}{M 25/50}{Enter}");
    await expectFrameEquals(page, path.join(fifty.capture, "final.png"));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("by keyboard alone", () => {
  test("F10 leaves the screen, Tab reaches every control with a visible focus, and files open",
       async () => {
    const page = await openPage(browser);
    await waitForState(page, (s) => s.running && s.keyDemands > 0, "the viewer's menu");
    const taken = (await pageState(page)).keysTaken;
    await page.keyboard.press("F10");
    // The seven controls, then the screen again (where Tab would be the PC's).
    const reached = [];
    for (let i = 0; i < 8; ++i) {
      if (i > 0) await page.keyboard.press("Tab");
      const focus = await page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e);
        return { id: e.id || e.textContent.trim().split("\n")[0],
                 shown: style.outlineStyle !== "none" || style.boxShadow !== "none" };
      });
      reached.push(focus.id);
      assert.ok(focus.shown, focus.id + " shows no focus");
    }
    assert.equal(reached[7], "view");
    for (const control of ["run-qorview", "pick-folder", "pick-files", "run-qorgen",
                           "screenshot", "fullscreen", "stop"]) {
      assert.ok(reached.includes(control), control + " not reached: " + reached.join(", "));
    }
    // None of those keys reached the viewer.
    assert.equal((await pageState(page)).keysTaken, taken);

    // Files opened from the keyboard: the viewer starts over them.
    const dir = userArt(scratchDir("keyboard-art"));
    await page.focus("#pick-files");
    // Enter and Space on the focused button open the picker (the hidden input is clicked); the
    // browser's own chooser, which a driven browser does not open reliably, is then given the
    // files as the other tests give them.
    await page.evaluate(() => {
      window.pickerOpenings = 0;
      document.getElementById("open-files").addEventListener("click", (e) => {
        ++window.pickerOpenings;
        e.preventDefault();
      });
    });
    await page.keyboard.press("Enter");
    await page.keyboard.press("Space");
    await page.waitForFunction(() => window.pickerOpenings === 2);
    await (await page.$("#open-files"))
        .uploadFile(...["CONFIG.DAT", "FIRST.ANS", "SECOND.ANS"].map((n) => path.join(dir, n)));
    await page.waitForFunction(
        () => /over your files/.test(document.getElementById("status").textContent));
    const state = await typeKeyScript(page, "{Enter}");
    assert.equal(state.running, true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// The SAUCE record at the end of `bytes` as the page's panel shows it, or null when there is none.
function sauceOf(bytes) {
  const record = bytes.subarray(bytes.length - 128);
  if (bytes.length < 128 || record.toString("latin1", 0, 7) !== "SAUCE00") return null;
  const field = (from, to) => record.toString("latin1", from, to).replace(/[ \0]+$/, "");
  const date = field(82, 90);
  return { title: field(7, 42), artist: field(42, 62), group: field(62, 82),
           date: /^\d{8}$/.test(date) ? `${date.slice(0, 4)}-${date.slice(4, 6)}-${date.slice(6)}`
                                      : date };
}

// A SAUCE record of character text with `title`, `author` and `group`, dated 1994-05-09.
function sauceRecord(title, author, group) {
  const record = Buffer.alloc(128, 0x20);
  record.write("SAUCE00", 0, "latin1");
  record.write(title, 7, "latin1");
  record.write(author, 42, "latin1");
  record.write(group, 62, "latin1");
  record.write("19940509", 82, "latin1");
  record.fill(0, 90, 128);
  record[94] = 1;  // character text
  record[95] = 1;  // ANSi
  return record;
}

describe("the panel with the SAUCE record of the piece shown", () => {
  // Each piece opened from the menu: the panel shows what its record says, or that it has none.
  const cases = [
    ["a demo piece", "", () => path.join(sourceDir, "demo"), "{Down}{Enter}", "SKYLINE.ANS", true],
    ["a piece of the user's without a record", "none", () => userArt(scratchDir("no-sauce")),
     "{Enter}", "FIRST.ANS", false],
    ["a record whose title looks like markup", "none", () => {
      const dir = userArt(scratchDir("markup-sauce"));
      fs.appendFileSync(path.join(dir, "SECOND.ANS"),
                        Buffer.concat([Buffer.from([0x1a]),
                                       sauceRecord("<b>bold</b> & <i>co</i>", "<img src=x>",
                                                   "Q&A")]));
      return dir;
    }, "{Down}{Enter}", "SECOND.ANS", true],
  ];
  for (const [what, start, makeDir, keys, name, hasRecord] of cases) {
    test(`${what}: ${name}`, async () => {
      const dir = makeDir();
      const expected = sauceOf(fs.readFileSync(path.join(dir, name)));
      assert.equal(expected !== null, hasRecord, name + ": the record the case is about");
      const page = await openPage(browser, start);
      if (start === "none") {
        await (await page.$("#open-folder")).uploadFile(dir);
        await page.waitForFunction(
            () => /over your files/.test(document.getElementById("status").textContent));
      }
      // At the menu the viewer has opened its catalogue only: no piece, no panel.
      await waitForState(page, (s) => s.running && s.keyDemands > 0, "the menu");
      assert.equal(await page.$eval("#art-record", (e) => e.hidden), true);
      const state = await typeKeyScript(page, keys);
      assert.equal(state.running, true);
      await page.waitForFunction(() => !document.getElementById("art-record").hidden);
      const panel = await page.evaluate(() => {
        const text = (id) => document.getElementById(id).textContent;
        const shown = (id) => !document.getElementById(id).hidden &&
                              getComputedStyle(document.getElementById(id)).display !== "none";
        return { name: text("art-name"), none: shown("art-none"), fields: shown("art-fields"),
                 title: text("art-title"), artist: text("art-artist"), group: text("art-group"),
                 date: text("art-date"),
                 elements: document.querySelectorAll("#art-record b, #art-record i, " +
                                                     "#art-record img").length };
      });
      assert.equal(panel.name, name);
      assert.equal(panel.elements, 0, "the record's text became markup");
      if (expected) {
        assert.deepEqual(
            { none: panel.none, fields: panel.fields, title: panel.title, artist: panel.artist,
              group: panel.group, date: panel.date },
            { none: false, fields: true, ...expected });
      } else {
        assert.deepEqual({ none: panel.none, fields: panel.fields }, { none: true, fields: false });
        assert.equal(await page.$eval("#art-none", (e) => e.textContent), "no SAUCE record");
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});
