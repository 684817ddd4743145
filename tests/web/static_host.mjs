// SPDX-License-Identifier: MIT
// The site folder on loopback, as a plain static host serves it: each file with its content
// type, anything else (a folder, a missing file, a path out of the folder) 404.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const CONTENT_TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/manifest+json',
};

export function contentType(file) {
  return CONTENT_TYPES[path.extname(file)] || 'application/octet-stream';
}

// The file that the URL path NAME asks for in the folder DIR ('/' is index.html), or null when
// it names nothing there: a missing file, a folder, or a path that leads out of the folder.
export function siteFile(dir, name) {
  const file = path.join(dir, name === '/' ? 'index.html' : name);
  const inside = path.relative(dir, file);
  if (!inside || inside.startsWith('..') || path.isAbsolute(inside)) return null;
  if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) return null;
  return file;
}

// Sends FILE with its content type. With gzipCopies, as a static host that compresses: the
// build's gzipped copy (FILE.gz) in its place, to a browser that accepts gzip.
export function sendFile(req, res, file, { gzipCopies = false, headers = {} } = {}) {
  const type = { 'Content-Type': contentType(file), ...headers };
  if (gzipCopies && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(`${file}.gz`)) {
    res.writeHead(200, { ...type, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
    fs.createReadStream(`${file}.gz`).pipe(res);
    return;
  }
  res.writeHead(200, type);
  fs.createReadStream(file).pipe(res);
}

// Resolves to the listening server (on a port of its own) once it listens.
export function serve(folder) {
  const dir = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const file = siteFile(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!file) {
      res.writeHead(404).end();
      return;
    }
    sendFile(req, res, file);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
