#!/usr/bin/env node
// The browser's frame time in the grown market: the whole business of world 0 at its peak (the
// grown save of grown-save.js), the player walked to the market before the counters and 45 s of
// play (the porters stock the shelves, the first customers shop), then the time between the
// page's animation frames (the game draws one frame in each) and the game's own work in each
// frame over ten seconds, on a phone-shaped page (390x844 points, three pixels a point).
//
//   node web/test/frame-time.js BUILD_DIR [SHOT.png]   prints the figures as one line of JSON (and
//                                                      photographs the page once measured)
'use strict';
const path = require('path');
const {grownBusiness, saveFile} = require('./grown-save.js');

const PHONE = {width: 390, height: 844, pixelsPerPoint: 3};
const SETTLE_MS = 45000;
const MEASURE_MS = 10000;

/// The value at share `q` (0 to 1) of the sorted numbers.
function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.round(q * (sorted.length - 1)))] : 0;
}

/// Plays the grown market in a new phone-shaped page of `browser` from the server at `base`;
/// {medianMs, p95Ms, frames, workMedianMs, workP95Ms, size}: the time between frames (what the
/// player sees, in steps of the display's refresh) and the game's own work in each; `shot` (optional) is a PNG path for the page once measured.
/// Throws when the game fails or logs an error.
async function marketFrameTime(browser, base, shot) {
  const {newPage, play, ended} = require('./web-tests.js');
  const context = await browser.newContext({viewport: {width: PHONE.width, height: PHONE.height},
    deviceScaleFactor: PHONE.pixelsPerPoint, hasTouch: true, isMobile: true});
  try {
    const page = await newPage(context);
    const save = saveFile(grownBusiness(1000000)).toString('base64');
    const script = 'walkto 2 -14\nwalkto 2 -5.5\n';
    await page.addInitScript(([db, text]) => {
      window.cocoaBeforeStart = (FS) => {
        FS.writeFile('/tmp/market.db', Uint8Array.from(atob(db), (c) => c.charCodeAt(0)));
        FS.writeFile('/tmp/market.txt', text);
      };
      // The game's own work in each animation frame (its whole main-loop step: logic, draw lists
      // and handing GL its commands), timed while `cocoaFrameWork` is an array.
      const raf = window.requestAnimationFrame.bind(window);
      window.cocoaRaf = raf;
      window.requestAnimationFrame = (callback) => raf((t) => {
        const began = performance.now();
        callback(t);
        if (window.cocoaFrameWork) window.cocoaFrameWork.push(performance.now() - began);
      });
    }, [save, script]);
    await play(page, base, '--save /tmp/market.db --script /tmp/market.txt --seconds 100000');
    await page.waitForTimeout(SETTLE_MS);
    const {gaps, work} = await page.evaluate((ms) => new Promise((resolve) => {
      const times = [];
      window.cocoaFrameWork = [];
      const step = (t) => {
        times.push(t);
        if (t - times[0] < ms) {
          window.cocoaRaf(step);
          return;
        }
        const work = window.cocoaFrameWork;
        window.cocoaFrameWork = undefined;
        resolve({gaps: times.slice(1).map((x, i) => x - times[i]), work});
      };
      window.cocoaRaf(step);
    }), MEASURE_MS);
    if (shot) await page.screenshot({path: shot});
    if (page.errors.length > 0) throw new Error(page.errors.join(' | '));
    if ((await ended(page, true)) !== 0) throw new Error('the run failed: ' + page.logs.slice(-3).join(' | '));
    const sorted = gaps.slice().sort((a, b) => a - b);
    const busy = work.slice().sort((a, b) => a - b);
    return {medianMs: quantile(sorted, 0.5), p95Ms: quantile(sorted, 0.95), frames: gaps.length,
      workMedianMs: quantile(busy, 0.5), workP95Ms: quantile(busy, 0.95),
      size: `${PHONE.width}x${PHONE.height}@${PHONE.pixelsPerPoint}x`};
  } finally {
    await context.close();
  }
}

module.exports = {marketFrameTime};

if (require.main === module) {
  (async () => {
    const {serve} = require('../tools/serve.js');
    const {launchBrowser} = require('./web-tests.js');
    const build = path.resolve(process.argv[2] || 'build-web');
    const server = await serve(build, '127.0.0.1', 0);
    const browser = await launchBrowser();
    try {
      const base = `http://127.0.0.1:${server.address().port}/`;
      console.log(JSON.stringify(await marketFrameTime(browser, base, process.argv[3])));
    } finally {
      await browser.close();
      server.closeAllConnections();
      server.close();
    }
  })().catch((e) => {
    console.error('frame time: ' + (e && e.message ? e.message : e));
    process.exit(1);
  });
}
