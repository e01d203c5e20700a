#!/usr/bin/env node
// Draws the game's app icons (a cocoa pod inside a golden loop on chocolate) as PNG files:
// 192 and 512 pixels, plus a 512 "maskable" one whose picture keeps to the safe circle that
// launchers crop to. Pure node: shapes are sampled 4x4 per pixel for smooth edges.
//
//   node make-icons.js OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

/// RGBA pixels (width*height*4 bytes) to a PNG file's bytes.
function encodePng(width, height, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 6;  // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;  // no filter
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const DARK = [42, 24, 14];
const CHOCOLATE = [92, 54, 32];
const GOLD = [242, 180, 74];
const POD = [196, 106, 43];
const POD_LIGHT = [232, 150, 70];
const POD_DARK = [140, 70, 28];

/// The colour (RGBA 0..255) at point (x, y) in the unit square, y down. `inset` < 1 shrinks the
/// picture towards the centre (the maskable icon's safe zone); `rounded` cuts the corners.
function shade(x, y, inset, rounded) {
  // Rounded square: transparent outside.
  if (rounded) {
    const r = 0.2;
    const qx = Math.max(Math.abs(x - 0.5) - (0.5 - r), 0);
    const qy = Math.max(Math.abs(y - 0.5) - (0.5 - r), 0);
    if (qx * qx + qy * qy > r * r) return null;
  }
  let c = mix(CHOCOLATE, DARK, Math.min(1, Math.hypot(x - 0.45, y - 0.4) * 1.6));
  // Picture coordinates centred on 0, radius 1 at the full icon.
  const px = (x - 0.5) * 2 / inset;
  const py = (y - 0.5) * 2 / inset;
  const d = Math.hypot(px, py);
  // The loop: a golden ring open at the top right, with an arrow head closing it.
  const angle = Math.atan2(py, px);  // -pi..pi, 0 pointing right, positive down
  const inRing = d > 0.66 && d < 0.8 && !(angle > -1.25 && angle < -0.55);
  const ax = Math.cos(-0.55) * 0.73;
  const ay = Math.sin(-0.55) * 0.73;
  // Arrow head: a triangle at the ring's open end, pointing along the ring (clockwise).
  const tx = px - ax;
  const ty = py - ay;
  const along = tx * -Math.sin(-0.55) + ty * Math.cos(-0.55);  // tangent direction
  const across = tx * Math.cos(-0.55) + ty * Math.sin(-0.55);
  const inArrow = along < 0.05 && along > -0.22 && Math.abs(across) < (along + 0.22) * 0.75;
  if (inRing || inArrow) c = mix(GOLD, [255, 220, 140], Math.max(0, -py) * 0.4);
  // The pod: an ellipse tilted 35 degrees, with ridges along its length and a lit side.
  const tilt = -0.6;
  const ux = px * Math.cos(tilt) - py * Math.sin(tilt);
  const uy = px * Math.sin(tilt) + py * Math.cos(tilt);
  const e = (ux / 0.5) ** 2 + (uy / 0.3) ** 2;
  if (e < 1) {
    const ridge = 0.5 + 0.5 * Math.cos((uy / 0.3) * Math.PI * 2.5);
    c = mix(POD, POD_LIGHT, Math.max(0, -uy / 0.3) * 0.6);
    c = mix(c, POD_DARK, ridge * 0.35 * (1 - e));
    if (e > 0.8) c = mix(c, POD_DARK, (e - 0.8) * 3);
  }
  // The stem at the pod's end.
  const sx = ux - 0.52;
  if (sx > -0.04 && sx < 0.12 && Math.abs(uy) < 0.05) c = [96, 120, 48];
  return [...c, 255];
}

function drawIcon(size, inset, rounded) {
  const S = 4;  // samples per pixel and axis
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < S; sy++) {
        for (let sx = 0; sx < S; sx++) {
          const c = shade((x + (sx + 0.5) / S) / size, (y + (sy + 0.5) / S) / size, inset, rounded);
          if (!c) continue;
          // Premultiplied while summing so edges blend with transparency correctly.
          for (let i = 0; i < 3; i++) sum[i] += c[i] * c[3] / 255;
          sum[3] += c[3];
        }
      }
      const o = (y * size + x) * 4;
      const a = sum[3] / (S * S);
      for (let i = 0; i < 3; i++) rgba[o + i] = a > 0 ? Math.round((sum[i] / (S * S)) * 255 / a) : 0;
      rgba[o + 3] = Math.round(a);
    }
  }
  return encodePng(size, size, rgba);
}

/// Writes the icons into `dir`; returns their file names.
function writeIcons(dir) {
  fs.mkdirSync(dir, {recursive: true});
  const icons = [
    ['icon-192.png', 192, 0.92, true],
    ['icon-512.png', 512, 0.92, true],
    // Launchers crop maskable icons to a circle of 80% of the side: full bleed, smaller picture.
    ['icon-maskable-512.png', 512, 0.72, false],
  ];
  for (const [name, size, inset, rounded] of icons) fs.writeFileSync(path.join(dir, name), drawIcon(size, inset, rounded));
  return icons.map((i) => i[0]);
}

module.exports = {writeIcons, encodePng};

if (require.main === module) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: make-icons.js OUT_DIR');
    process.exit(2);
  }
  console.log(writeIcons(dir).join('\n'));
}
