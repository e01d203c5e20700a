#!/usr/bin/env node
// Lays out the page in the build folder beside cocoaloop.js/.wasm/.data: index.html, the
// manifest, the icons (drawn by make-icons.js) and the service worker, whose cache is named
// after a hash of everything it caches. Prints what a visitor downloads, plain and gzipped.
//
//   node make-page.js PAGE_DIR OUT_DIR [GAME_DIR]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {writeIcons} = require('./make-icons.js');

const [pageDir, outDir, gameDir = outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error('usage: make-page.js PAGE_DIR OUT_DIR [GAME_DIR]');
  process.exit(2);
}
const GAME_FILES = ['cocoaloop.js', 'cocoaloop.wasm', 'cocoaloop.data'];
const PAGE_FILES = ['index.html', 'manifest.webmanifest'];

fs.mkdirSync(outDir, {recursive: true});
for (const f of PAGE_FILES) fs.copyFileSync(path.join(pageDir, f), path.join(outDir, f));
if (path.resolve(gameDir) !== path.resolve(outDir))
  for (const f of GAME_FILES) fs.copyFileSync(path.join(gameDir, f), path.join(outDir, f));
const icons = writeIcons(path.join(outDir, 'icons')).map((f) => 'icons/' + f);

const cached = ['./', ...PAGE_FILES, ...GAME_FILES, ...icons];
const hash = crypto.createHash('sha256');
for (const f of cached.slice(1)) hash.update(f).update(fs.readFileSync(path.join(outDir, f)));
const build = hash.digest('hex').slice(0, 16);
const sw = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
  .replace('__BUILD__', build)
  .replace('__FILES__', JSON.stringify(cached));
fs.writeFileSync(path.join(outDir, 'sw.js'), sw);

// What the first visit downloads (the icons only when installed, so they are left out).
const KB = (n) => (n / 1024).toFixed(0).padStart(6) + ' KB';
let plain = 0;
let gzipped = 0;
const rows = [];
for (const f of ['index.html', ...GAME_FILES, 'sw.js']) {
  const data = fs.readFileSync(path.join(outDir, f));
  const gz = zlib.gzipSync(data, {level: 9}).length;
  plain += data.length;
  gzipped += gz;
  rows.push(`  ${f.padEnd(16)}${KB(data.length)}${KB(gz)} gzipped`);
}
console.log(`web page: build ${build}\n${rows.join('\n')}\n  ${'total'.padEnd(16)}${KB(plain)}${KB(gzipped)} gzipped (budget 4096 KB)`);
fs.writeFileSync(path.join(outDir, 'sizes.json'), JSON.stringify({build, plain, gzipped}) + '\n');
