#!/usr/bin/env node
// Plays the web build in the system's headless Chromium (SwiftShader draws its WebGL2), served
// from 127.0.0.1, and checks what a phone player would see: the page starts cleanly and
// shows the game, touches walk the player, a lost drawing context comes back, the canvas follows
// a turn of the screen, a tall phone is filled with no bars, the first tree's pad takes 5 gold
// and the save survives a reload, a second tab waits for the first without touching the save, a
// garbage save is kept aside, a new build replaces the cached one, and the service worker starts
// the game with the server gone. Prints the download, the first frame's time and the frame time
// in the grown market (median and 95th percentile over ten seconds).
//
//   node web/test/web-tests.js BUILD_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../tools/serve.js');
const {decodePng} = require('./png.js');
const {marketFrameTime} = require('./frame-time.js');

const BUILD = path.resolve(process.argv[2] || 'build-web');
const ROOT = path.resolve(__dirname, '../..');
const CHROMIUM = process.env.COCOA_CHROMIUM || '/usr/bin/chromium';
const SAVE_DIR = '/persistent/cocoaloop';
const GOLD = 'UIRoot/normalCanvas/Win_BattleWindow/SourceRoot/gold/num';
const BUDGET_GZIPPED = 4 * 1024 * 1024;
const WAIT = {timeout: 120000, polling: 100};

let passed = 0;
let failed = 0;
const figures = [];

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL - ${name}: ${e && e.message ? e.message : e}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

/// A page that records its console.
async function newPage(context) {
  const page = await context.newPage();
  page.logs = [];
  page.errors = [];
  page.on('console', (m) => {
    page.logs.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  return page;
}

/// Opens the game with extra command-line words; waits for its first frame.
async function play(page, base, args) {
  page.logs.length = 0;
  await page.goto(base + (args ? '?args=' + encodeURIComponent(args) : ''));
  await page.waitForFunction(() => window.cocoaFirstFrameAt !== undefined || window.cocoaExitCode !== undefined, null, WAIT);
}

/// Waits for the run to end by itself (or asks it to, with `stop`); its exit code.
async function ended(page, stop) {
  if (stop) await page.evaluate(() => Module.cocoaStop());
  await page.waitForFunction(() => window.cocoaExitCode !== undefined, null, WAIT);
  await page.waitForFunction(() => Module.cocoaSavesSettled(), null, WAIT);
  return page.evaluate(() => window.cocoaExitCode);
}

async function readJson(page, file) {
  const text = await page.evaluate((f) => new TextDecoder().decode(Module.FS.readFile(f)), file);
  return JSON.parse(text);
}

function textAt(dump, nodePath) {
  const entry = dump.find((e) => e.path === nodePath);
  return entry ? entry.text : undefined;
}

/// How much of a screenshot is game: the share of pixels unlike the page's background, and
/// the number of distinct colours (coarsely counted).
function pictureStats(png) {
  const {width, height, rgba} = decodePng(png);
  let unlike = 0;
  const colours = new Set();
  for (let i = 0; i < width * height * 4; i += 4) {
    const r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    if (Math.abs(r - 0x3b) + Math.abs(g - 0x24) + Math.abs(b - 0x16) > 30) unlike++;
    colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
  }
  return {share: unlike / (width * height), colours: colours.size};
}

async function expectGameOnScreen(page) {
  const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  expect(hidden, 'the loading screen is still up');
  const stats = pictureStats(await page.screenshot());
  expect(stats.share > 0.5 && stats.colours > 40,
    `the picture looks blank (${(stats.share * 100).toFixed(0)}% drawn, ${stats.colours} colours)`);
}

async function touchDrag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  const steps = 10;
  for (let i = 1; i <= steps; i++) {
    const p = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(p)});
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

/// The system's headless Chromium, drawing WebGL2 with SwiftShader.
function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: CHROMIUM, headless: true, args});
}

async function main() {
  expect(fs.existsSync(path.join(BUILD, 'index.html')), `${BUILD} has no page: run make web`);
  let server = await serve(BUILD, '127.0.0.1', 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchBrowser();
  try {
    const sizes = JSON.parse(fs.readFileSync(path.join(BUILD, 'sizes.json'), 'utf8'));
    figures.push(`download: ${(sizes.gzipped / 1024).toFixed(0)} KB gzipped (${(sizes.plain / 1024).toFixed(0)} KB plain)`);
    await check('everything the page loads is at most 4 MB gzipped', async () => {
      expect(sizes.gzipped <= BUDGET_GZIPPED, `${sizes.gzipped} bytes`);
    });

    // A phone: portrait, two pixels per point, touch.
    const phone = await browser.newContext({viewport: {width: 405, height: 720}, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
    const page = await newPage(phone);
    await check('the page loads with no console error', async () => {
      await play(page, base, `--dump-scene /tmp/scene.json`);
      await page.waitForTimeout(500);
      expect(page.errors.length === 0, page.errors.join(' | '));
      const ms = await page.evaluate(() => Math.max(0, window.cocoaFirstFrameAt - window.cocoaLoadAt));
      figures.push(`first frame: ${ms.toFixed(0)} ms after the page's load event`);
    });
    await check('a screenshot of the first frames shows the game', async () => {
      await expectGameOnScreen(page);
    });
    await check('no sound output is opened before the first touch', async () => {
      const state = await page.evaluate(() => window.cocoaAudioState());
      expect(state === 'none', `the audio context is ${state}`);
    });
    let touched = false;
    await check('a touch drag on the lower screen is delivered', async () => {
      await touchDrag(page, [202, 560], [202, 490], 1500);
      touched = true;
    });
    await check('the sound starts with the first touch and the console says nothing about it', async () => {
      const deadline = Date.now() + 5000;
      let state = 'none';
      while (Date.now() < deadline && state !== 'running') {
        await page.waitForTimeout(100);
        state = await page.evaluate(() => window.cocoaAudioState());
      }
      expect(state === 'running', `the audio context is ${state}`);
      const said = page.logs.filter((l) => /audio/i.test(l));
      expect(said.length === 0, said.join(' | '));
      expect(page.errors.length === 0, page.errors.join(' | '));
    });
    await check('a lost WebGL context is restored and the game draws again', async () => {
      await page.evaluate(() => {
        window.cocoaLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.cocoaLoseContext.loseContext();
      });
      await page.waitForTimeout(300);
      await page.evaluate(() => window.cocoaLoseContext.restoreContext());
      await page.waitForFunction(() => true, null, WAIT);
      const deadline = Date.now() + 20000;
      while (!page.logs.some((l) => l.includes('the game draws again')) && Date.now() < deadline) await page.waitForTimeout(100);
      expect(page.logs.some((l) => l.includes('the game draws again')), 'the game never saw the context come back');
      await page.waitForTimeout(500);
      await expectGameOnScreen(page);
      expect(page.errors.length === 0, page.errors.join(' | '));
    });
    await check('a turn to landscape resizes the canvas at the device pixel ratio and the game stays drawn', async () => {
      await page.setViewportSize({width: 720, height: 405});
      await page.waitForFunction(() => document.getElementById('canvas').width === 1440, null, WAIT);
      const height = await page.evaluate(() => document.getElementById('canvas').height);
      expect(height === 810, `the canvas is ${height} pixels high`);
      await page.waitForTimeout(300);
      // Portrait picture in a landscape screen: the middle shows the game, the sides are bars.
      const stats = pictureStats(await page.screenshot({clip: {x: 300, y: 0, width: 120, height: 405}}));
      expect(stats.colours > 20, `the middle of the screen looks blank (${stats.colours} colours)`);
      await page.setViewportSize({width: 405, height: 720});
    });
    await check('the touch drag walked the player up the screen', async () => {
      expect(touched, 'no drag was made');
      expect((await ended(page, true)) === 0, 'the run failed');
      const player = (await readJson(page, '/tmp/scene.json')).find((e) => e.tag === 'Player');
      expect(player, 'no player in the scene');
      // Screen-up is world +z; the player starts at z = -21.
      expect(player.position[2] > -20, `the player stands at ${player.position.map((v) => v.toFixed(2))}`);
    });
    await phone.close();

    await check('a tall phone (390x844) is filled by the game with no letterbox bars', async () => {
      const tall = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
      const p = await newPage(tall);
      await play(p, base, '');
      await p.waitForTimeout(500);
      // A bar is a band of one flat colour (black, or the page's brown) along an edge.
      const barShare = (png) => {
        const {width, height, rgba} = decodePng(png);
        let flat = 0;
        for (let i = 0; i < width * height * 4; i += 4) {
          const r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
          if (r + g + b < 40 || Math.abs(r - 0x3b) + Math.abs(g - 0x24) + Math.abs(b - 0x16) < 20) flat++;
        }
        return flat / (width * height);
      };
      for (const [edge, clip] of [['top', {x: 0, y: 0, width: 390, height: 10}], ['bottom', {x: 0, y: 834, width: 390, height: 10}],
                                  ['left', {x: 0, y: 0, width: 8, height: 844}], ['right', {x: 382, y: 0, width: 8, height: 844}]]) {
        const share = barShare(await p.screenshot({clip}));
        expect(share < 0.2, `the ${edge} edge looks like a bar (${(share * 100).toFixed(0)}% flat)`);
      }
      expect(p.errors.length === 0, p.errors.join(' | '));
      await tall.close();
    });

    await check('the grown market plays in the browser with no console error', async () => {
      const t = await marketFrameTime(browser, base);
      figures.push(`frame time in the grown market (${t.size}): median ${t.medianMs.toFixed(1)} ms, ` +
        `95th percentile ${t.p95Ms.toFixed(1)} ms over 10 s (${t.frames} frames); the game's work in a ` +
        `frame: median ${t.workMedianMs.toFixed(1)} ms, 95th percentile ${t.workP95Ms.toFixed(1)} ms`);
    });

    await check('a hidden tab stops the game\'s clock', async () => {
      const tab = await browser.newContext({viewport: {width: 360, height: 640}});
      const p = await newPage(tab);
      await play(p, base, '');
      // Headless pages are never really hidden: tell the page it is, as a switch of tabs does.
      const setHidden = (hidden) => p.evaluate((h) => {
        Object.defineProperty(document, 'hidden', {value: h, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await p.waitForTimeout(3000);
      await setHidden(false);
      await p.waitForTimeout(500);
      expect((await ended(p, true)) === 0, 'the run failed');
      // The run's summary: "cocoaloop: N frames, G game seconds, W wall seconds".
      const summary = p.logs.map((l) => /cocoaloop: \d+ frames, ([\d.]+) game seconds, ([\d.]+) wall seconds/.exec(l)).find((m) => m);
      expect(summary, 'no summary line');
      const game = Number(summary[1]);
      const wall = Number(summary[2]);
      expect(game < wall - 2.5, `${game} game seconds in ${wall} wall seconds`);
      await tab.close();
    });

    // A new visitor (empty storage) plays the first tree's pad, then comes back.
    const visitor = await browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
    let game = await newPage(visitor);
    const script = fs.readFileSync(path.join(ROOT, 'tests/data/scripts/buy_first_tree.txt'), 'utf8');
    await game.addInitScript((text) => {
      window.cocoaBeforeStart = (FS) => FS.writeFile('/tmp/buy_first_tree.txt', text);
    }, script);
    await check('the tree-pad scenario pays 5 gold', async () => {
      await play(game, base, '--script /tmp/buy_first_tree.txt --dump-ui /tmp/ui.json');
      expect((await ended(game)) === 0, 'the scripted run failed: ' + game.logs.slice(-3).join(' | '));
      const gold = textAt(await readJson(game, '/tmp/ui.json'), GOLD);
      expect(gold === '45', `gold reads ${gold}`);
    });
    await check('a reload keeps the gold', async () => {
      await play(game, base, '--frames 5 --dump-ui /tmp/ui.json');
      expect((await ended(game)) === 0, 'the run failed');
      const gold = textAt(await readJson(game, '/tmp/ui.json'), GOLD);
      expect(gold === '45', `gold reads ${gold} after the reload`);
    });
    await check('a second tab says the game is open in another tab and writes nothing; it plays on the first one\'s save once that closes', async () => {
      await play(game, base, '--seconds 100000');
      const second = await newPage(visitor);
      await second.goto(base + '?args=' + encodeURIComponent('--frames 5 --dump-ui /tmp/ui.json'));
      await second.waitForFunction(() => document.getElementById('status').textContent === 'Cocoa Loop is open in another tab', null, WAIT);
      await second.waitForTimeout(1500);
      expect(await second.evaluate(() => window.cocoaFirstFrameAt === undefined), 'the second tab started the game');
      const notice = await second.evaluate(() => document.getElementById('status').textContent);
      expect(notice === 'Cocoa Loop is open in another tab', `the second tab says "${notice}"`);
      const loading = await second.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
      expect(loading !== 'none', 'the second tab hides its notice');
      expect((await ended(game, true)) === 0, 'the first tab\'s run failed');
      await game.close();
      game = second;
      expect((await ended(game)) === 0, 'the second tab\'s run failed: ' + game.logs.slice(-3).join(' | '));
      const gold = textAt(await readJson(game, '/tmp/ui.json'), GOLD);
      expect(gold === '45', `the second tab shows ${gold} gold`);
    });
    await check('a garbage save in IndexedDB is kept aside and the game starts', async () => {
      await game.evaluate((dir) => {
        const FS = Module.FS;
        FS.writeFile(dir + '/progress.db', 'not a database, just garbage\n'.repeat(200));
        for (const companion of ['-wal', '-shm'])
          if (FS.analyzePath(dir + '/progress.db' + companion).exists) FS.unlink(dir + '/progress.db' + companion);
        Module.cocoaFlushSaves(true);
      }, SAVE_DIR);
      await game.waitForFunction(() => Module.cocoaSavesSettled(), null, WAIT);
      await play(game, base, '--frames 5 --dump-ui /tmp/ui.json');
      expect((await ended(game)) === 0, 'the run failed: ' + game.logs.slice(-3).join(' | '));
      expect(game.logs.some((l) => l.includes('is damaged')), 'nothing said the save was damaged');
      const names = await game.evaluate((dir) => Module.FS.readdir(dir), SAVE_DIR);
      expect(names.some((n) => n.startsWith('progress.db.corrupt-')), `the save folder holds ${names.join(', ')}`);
      const gold = textAt(await readJson(game, '/tmp/ui.json'), GOLD);
      expect(gold === '50', `a fresh game shows ${gold} gold`);
    });
    await check('a new build replaces the service worker\'s cache of the old one', async () => {
      const names = () => game.evaluate(() => caches.keys().then((k) => k.filter((n) => n.startsWith('cocoaloop-'))));
      const before = await names();
      expect(before.length === 1, `caches before: ${before.join(', ')}`);
      // The same game under another build name, at the same address.
      const next = fs.mkdtempSync(path.join(os.tmpdir(), 'cocoaloop-next-'));
      try {
        for (const f of fs.readdirSync(BUILD)) {
          const from = path.join(BUILD, f);
          if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(next, f));
        }
        fs.cpSync(path.join(BUILD, 'icons'), path.join(next, 'icons'), {recursive: true});
        const sw = fs.readFileSync(path.join(next, 'sw.js'), 'utf8');
        fs.writeFileSync(path.join(next, 'sw.js'), sw.replace(/cocoaloop-[0-9a-f]+/, 'cocoaloop-nextbuild'));
        server.setRoot(next);
        await game.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        const deadline = Date.now() + 60000;
        let after = await names();
        while (!(after.length === 1 && after[0] === 'cocoaloop-nextbuild') && Date.now() < deadline) {
          await game.waitForTimeout(200);
          after = await names();
        }
        expect(after.length === 1 && after[0] === 'cocoaloop-nextbuild', `caches after the new build: ${after.join(', ')}`);
      } finally {
        server.setRoot(BUILD);
        fs.rmSync(next, {recursive: true, force: true});
      }
    });
    await check('with the server stopped, a reload still starts the game from the service worker\'s cache', async () => {
      const controlled = await game.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
      expect(controlled, 'no service worker controls the page');
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      server = null;
      await play(game, base, '--frames 5 --dump-ui /tmp/ui.json');
      expect((await ended(game)) === 0, 'the run failed');
      const gold = textAt(await readJson(game, '/tmp/ui.json'), GOLD);
      expect(gold === '50', `gold reads ${gold} offline`);
    });
    await visitor.close();
  } finally {
    await browser.close();
    if (server) {
      server.closeAllConnections();
      server.close();
    }
  }
  for (const f of figures) console.log('figure: ' + f);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

module.exports = {launchBrowser, newPage, play, ended, WAIT};

if (require.main === module) {
  main().catch((e) => {
    console.error('web tests could not run: ' + (e && e.stack ? e.stack : e));
    console.log(`web: ${passed} passed, ${failed + 1} failed`);
    process.exit(1);
  });
}
