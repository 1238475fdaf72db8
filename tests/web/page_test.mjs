// The web page in a real browser: the programs typed into the page end where they end on the
// headless PC, picture for picture and file for file; the user's own art; the end of a run.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  closeBrowser, compareFrame, copyDemo, kEventDeadlineMs, launchBrowser, openPage, pageState,
  runHeadless, scratchDir, sourceDir, typeKeyScript, waitForDownload, waitForState,
} from "./page.mjs";

const qorgen = process.env.QOR_QORGEN;
const qorview = process.env.QOR_QORVIEW;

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
