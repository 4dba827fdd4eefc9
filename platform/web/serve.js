#!/usr/bin/env node
// A small static web server for the built site: node serve.js DIR [PORT [HOST]].
//
// It sends what a static host should send for this game (the README lists the same headers):
// - the types browsers insist on (application/wasm for WebAssembly);
// - the precompressed twin of a file (.br, else .gz) when the browser accepts it, with
//   Content-Encoding and Vary: Accept-Encoding;
// - the files under v/ (named by their content's hash) as immutable for a year; everything else
//   (the page, the lists, the service worker) as "no-cache" with an ETag, so that a reload asks
//   and gets a 304 while nothing changed;
// and never leaves DIR. Port 0 picks a free port. The first line printed is
// "Serving DIR at http://HOST:PORT/", so that a script can read the address.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};
const IMMUTABLE = 'public, max-age=31536000, immutable';
const REVALIDATE = 'no-cache';

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const host = process.argv[4] || '127.0.0.1';

function send(res, status, text) {
  res.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store'});
  res.end(text + '\n');
}

// ETags from the content, remembered per file until its size or time changes.
const etags = new Map();
function etagOf(file, stat) {
  const key = file + ' ' + stat.size + ' ' + stat.mtimeMs;
  let tag = etags.get(key);
  if (!tag) {
    tag = '"' + crypto.createHash('sha1').update(fs.readFileSync(file)).digest('base64url') + '"';
    etags.set(key, tag);
  }
  return tag;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch (e) {
    return null;
  }
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed');
  let url, name;
  try {
    url = new URL(req.url, 'http://localhost');
    name = decodeURIComponent(url.pathname);
  } catch (e) {
    return send(res, 400, 'bad request');
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) return send(res, 403, 'forbidden');
  const stat = statFile(file);
  if (!stat) return send(res, 404, 'not found: ' + name);

  const accepted = String(req.headers['accept-encoding'] || '');
  let body = file, size = stat.size, encoding = null;
  for (const [suffix, coding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    const twin = statFile(file + suffix);
    if (twin && new RegExp('\\b' + coding + '\\b').test(accepted)) {
      body = file + suffix;
      size = twin.size;
      encoding = coding;
      break;
    }
  }
  const headers = {
    'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    'Content-Length': size,
    'Cache-Control': name.startsWith('/v/') && name !== '/v/builds.json' ? IMMUTABLE : REVALIDATE,
    'ETag': etagOf(body, fs.statSync(body)),
  };
  if (statFile(file + '.br') || statFile(file + '.gz')) headers['Vary'] = 'Accept-Encoding';
  if (encoding) headers['Content-Encoding'] = encoding;
  if (req.headers['if-none-match'] === headers['ETag']) {
    delete headers['Content-Length'];
    res.writeHead(304, headers);
    return res.end();
  }
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(body).pipe(res);
});

server.on('error', (err) => {
  console.error('serve: ' + err.message);
  process.exit(1);
});
server.listen(port, host, () => {
  const address = server.address();
  const shown = address.family === 'IPv6' ? '[' + address.address + ']' : address.address;
  console.log('Serving ' + root + ' at http://' + shown + ':' + address.port + '/');
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
