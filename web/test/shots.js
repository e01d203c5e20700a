#!/usr/bin/env node
// Photographs the look-book's browser scenes on a phone-shaped page in the system's headless
// Chromium: each scene's seeded save and script (written by the desktop look-book into
// SHOTS_DIR/web/, listed in its scenes.json) are put into the page's files before the game
// starts, and the page itself is photographed (letterbox and all) once the script has played.
//
//   node web/test/shots.js BUILD_DIR SHOTS_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {serve} = require('../tools/serve.js');
const {launchBrowser, newPage, play, ended} = require('./web-tests.js');

const BUILD = path.resolve(process.argv[2] || 'build-web');
const SHOTS = path.resolve(process.argv[3] || 'build/shots');
// Points to pixels of the phone the shots stand for (a 390x844 phone draws three to a point).
const PIXELS_PER_POINT = 3;

/// Game seconds a script waits in all: the browser plays in real time, so that is how long to
/// let it run before the picture.
function scriptSeconds(text) {
  let seconds = 0;
  for (const line of text.split('\n')) {
    const m = /^\s*wait\s+([\d.]+)/.exec(line);
    if (m) seconds += Number(m[1]);
  }
  return seconds;
}

async function main() {
  const list = path.join(SHOTS, 'web', 'scenes.json');
  if (!fs.existsSync(path.join(BUILD, 'index.html'))) throw new Error(`${BUILD} has no page: run make web`);
  if (!fs.existsSync(list)) throw new Error(`${list} is missing: the desktop look-book writes it`);
  const scenes = JSON.parse(fs.readFileSync(list, 'utf8'));
  const server = await serve(BUILD, '127.0.0.1', 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchBrowser();
  let failed = 0;
  try {
    for (const scene of scenes) {
      const [width, height] = scene.size.split('x').map(Number);
      const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: PIXELS_PER_POINT,
        hasTouch: true, isMobile: true});
      const page = await newPage(context);
      const save = fs.readFileSync(path.join(SHOTS, 'web', scene.name + '.db')).toString('base64');
      const script = fs.readFileSync(path.join(SHOTS, 'web', scene.name + '.txt'), 'utf8');
      await page.addInitScript(([db, text]) => {
        window.cocoaBeforeStart = (FS) => {
          FS.writeFile('/tmp/scene.db', Uint8Array.from(atob(db), (c) => c.charCodeAt(0)));
          FS.writeFile('/tmp/scene.txt', text);
        };
      }, [save, script]);
      const png = path.join(SHOTS, `${scene.name}_browser_${scene.size}.png`);
      try {
        // The run outlasts the script so that the last scripted frame is still on the page.
        await play(page, base, '--save /tmp/scene.db --script /tmp/scene.txt --seconds 600');
        await page.waitForTimeout(scriptSeconds(script) * 1000 + 1500);
        await page.screenshot({path: png});
        if (page.errors.length > 0) throw new Error(page.errors.join(' | '));
        await ended(page, true);
        console.log(`shots: ${png}`);
      } catch (e) {
        failed++;
        console.log(`FAIL - ${scene.name}: ${e && e.message ? e.message : e}`);
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error('browser shots could not be taken: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
