#!/usr/bin/env node
// The seeded save of the whole business at its peak that the browser's frame time is measured
// on, and that scripts/figures plays on the desktop: a save file in the game's own layout.
//
//   node web/test/grown-save.js FILE      writes the save to FILE (a new file)
'use strict';
const child = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

/// Progress of the whole business of world 0 at its peak, as the game's tests seed it: every
/// shelf bought and big, both counters open and staffed by level-3 sellers, six trees with four
/// top-level farmers, the finished factory with every machine staffed to the top and five
/// top-level porters.
function grownBusiness(gold) {
  const v = {COUNTERLV0: 2, Gold0: gold, GARDENLV0: 6, LEVEL: 0, ENDNOW0: 1};
  [2, 1, 1, 1, 1].forEach((shelves, i) => {
    v[`CHOCOLATENUM${i + 1}0`] = shelves;
    v[`CHOCOLATELV${i + 1}0`] = 2;
    v[`CHOCOLATEMONEY${i + 1}0`] = 0;
  });
  Object.assign(v, {LOCKSELLERNUM0: 2, SELLEREMPLOYLV10: 3, SELLEREMPLOYLV20: 3, EMPLOYOBJ0: 4, FACTORYLV0: 5,
    ROASTERMPLOYLV0: 4, DISERMPLOYLV0: 4, LOCKPORTERNUM0: 5});
  for (let line = 1; line <= 5; line++) {
    v[`ISLOCK${line}0`] = 0;
    v[`MOLDERMPLOYLV${line}0`] = 4;
    v[`PROCSEEERMPLOYLV${line}0`] = 4;
    v[`PORTEREMPLOYLV${line}0`] = 5;
  }
  for (let farmer = 1; farmer <= 4; farmer++) v[`FARMEREMPLOYLV${farmer}0`] = 6;
  return v;
}

/// A save file holding `values` (whole numbers) in the game's layout, made with the sqlite3
/// program; its bytes.
function saveFile(values) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cocoaloop-save-'));
  const file = path.join(folder, 'progress.db');
  const rows = Object.entries(values).map(([k, n]) => `('${k}', 1, ${Math.trunc(n)})`);
  const sql = 'CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;\n' +
    `INSERT INTO entries VALUES ${rows.join(', ')};\n`;
  try {
    const made = child.spawnSync('sqlite3', [file], {input: sql, encoding: 'utf8'});
    if (made.error || made.status !== 0)
      throw new Error(`sqlite3 could not write the save: ${made.error ? made.error.message : made.stderr}`);
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

module.exports = {grownBusiness, saveFile};

if (require.main === module) {
  const out = process.argv[2];
  if (!out || fs.existsSync(out)) {
    console.error('usage: node web/test/grown-save.js FILE (a file that does not exist yet)');
    process.exit(2);
  }
  fs.writeFileSync(out, saveFile(grownBusiness(1000000)));
}
