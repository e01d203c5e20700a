#!/usr/bin/env node
// A small static server for the web build folder.
//
//   node serve.js DIR              serves on every address of this machine, port 8080 (or the
//                                  next free one), and prints the addresses to open on a phone
//   node serve.js DIR --local N    serves on 127.0.0.1 only, port N (0: any free port)
//
// The module exports `serve(dir, host, port)` for the tests.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

/// Starts serving `dir`; resolves to the listening http.Server, whose `setRoot(dir)` serves
/// another folder from then on (a new build at the same address).
function serve(dir, host, port) {
  let root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Nothing outside the folder, whatever the path says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      // Always revalidate, so a new build (and its service worker) is seen at once.
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  server.setRoot = (next) => {
    root = path.resolve(next);
  };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

async function main() {
  const args = process.argv.slice(2);
  const dir = args[0];
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: serve.js BUILD_DIR [--local PORT]  (build it first: make web)');
    process.exit(2);
  }
  const local = args.indexOf('--local');
  if (local >= 0) {
    const server = await serve(dir, '127.0.0.1', Number(args[local + 1] || 0));
    console.log(`http://127.0.0.1:${server.address().port}/`);
    return;
  }
  let server;
  for (let port = 8080; !server; port++) {
    try {
      server = await serve(dir, '0.0.0.0', port);
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || port > 8100) throw e;
    }
  }
  const port = server.address().port;
  console.log(`Cocoa Loop is served from ${path.resolve(dir)}`);
  console.log(`  on this computer:  http://localhost:${port}/  (installable, plays offline after the first visit)`);
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || [])
      if (a.family === 'IPv4' && !a.internal)
        console.log(`  on a phone on the same network:  http://${a.address}:${port}/`);
  console.log('Press Ctrl+C to stop.');
  // Ctrl+C is how the server is meant to end: a clean exit, so make reports no error.
  process.once('SIGINT', () => {
    console.log('stopped');
    server.close();
    process.exit(0);
  });
}

if (require.main === module) main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
