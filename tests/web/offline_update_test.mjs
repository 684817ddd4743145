// SPDX-License-Identifier: MIT
// The page's offline copy in a real browser (Debian's Chromium, headless, puppeteer-core):
// an update reaches every file, and two copies of the page on one origin keep their own.
//
// A second build is made from the built site: every file changed, its service worker written
// by make_sw.cmake under a newer version. Both are served as a plain static host serves them:
// Last-Modified from the file's time, 304 to a matching If-Modified-Since, no Cache-Control,
// the second build's files with the first's times (only sw.js is new), so that the browser's
// HTTP cache takes them for fresh.
//
//   node offline_update_test.mjs SITE_DIR
//
// CMAKE names cmake (default: cmake). Exit 0 when every check passes, 1 on the first failure.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { contentType, siteFile } from './static_host.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node offline_update_test.mjs SITE_DIR');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '..', '..', 'app', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const timeoutMs = Number(process.env.WEB_TEST_TIMEOUT_MS || 15000);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'gomoku20-offline-'));

let failed = false;
const pass = (what) => console.log(`ok: ${what}`);
class Failure extends Error {}
const fail = (what) => {
  throw new Failure(what);
};
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// ---- The two builds -------------------------------------------------------------------------
// The site's files, by name relative to the site, but the service worker and the gzipped
// copies a host sends in their files' place.
function siteFiles(dir) {
  return fs.readdirSync(dir, { recursive: true })
    .filter((f) => f !== 'sw.js' && !f.endsWith('.gz') && fs.statSync(path.join(dir, f)).isFile())
    .sort();
}

// Each file's SHA-256, by the path under which the page asks for it ('' for its folder).
function digests(dir) {
  const out = new Map();
  for (const f of siteFiles(dir)) out.set(f, sha256(fs.readFileSync(path.join(dir, f))));
  out.set('', out.get('index.html'));
  return out;
}

// The same bytes with something of their own added, each as its kind allows: text and script
// gain a line, JSON a space, the WebAssembly module a custom section, a PNG bytes after its end.
function changed(name, bytes) {
  const mark = Buffer.from(' build 2 ');
  if (name.endsWith('.html')) return Buffer.concat([bytes, Buffer.from('<!-- build 2 -->\n')]);
  if (name.endsWith('.js')) return Buffer.concat([bytes, Buffer.from('// build 2\n')]);
  if (name.endsWith('.json')) return Buffer.concat([bytes, Buffer.from(' \n')]);
  if (name.endsWith('.wasm')) {
    const section = Buffer.concat([Buffer.from([mark.length]), mark]);
    return Buffer.concat([bytes, Buffer.from([0, section.length]), section]);
  }
  return Buffer.concat([bytes, mark]);
}

// An old time for every file of the first build; the second's files get the same.
const OLD = new Date('2020-01-01T00:00:00Z');
function makeBuilds() {
  const first = path.join(work, 'first');
  const second = path.join(work, 'second');
  fs.cpSync(siteDir, first, { recursive: true });
  fs.cpSync(siteDir, second, { recursive: true });
  for (const f of siteFiles(first)) {
    fs.writeFileSync(path.join(second, f), changed(f, fs.readFileSync(path.join(first, f))));
    fs.utimesSync(path.join(first, f), OLD, OLD);
    fs.utimesSync(path.join(second, f), OLD, OLD);
  }
  fs.utimesSync(path.join(first, 'sw.js'), OLD, OLD);
  const version = /const VERSION = '([^']*)'/.exec(fs.readFileSync(path.join(first, 'sw.js'), 'utf8'))[1];
  const newer = `${version}.1`;
  fs.rmSync(path.join(second, 'sw.js'));
  execFileSync(process.env.CMAKE || 'cmake', [`-DSITE=${second}`, `-DTEMPLATE=${path.join(web, 'sw.js.in')}`,
                                              `-DVERSION=${newer}`, '-P', path.join(web, 'make_sw.cmake')]);
  for (const f of siteFiles(first)) {
    if (sha256(fs.readFileSync(path.join(first, f))) === sha256(fs.readFileSync(path.join(second, f)))) {
      fail(`the second build's ${f} is the first's`);
    }
  }
  return { first: { dir: first, version, files: digests(first) },
           second: { dir: second, version: newer, files: digests(second) } };
}

// ---- The static host ------------------------------------------------------------------------
// Serves folders[prefix] under each URL prefix ('/' or '/a/'); folders may be changed while it
// runs. Every request is logged as "METHOD path status".
function serve(folders) {
  const log = [];
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const prefix = Object.keys(folders).find((p) => url.startsWith(p));
    const dir = prefix && folders[prefix];
    const name = prefix ? url.slice(prefix.length) || 'index.html' : '';
    const file = dir && siteFile(dir, name);
    if (!file) {
      log.push(`${req.method} ${url} 404`);
      res.writeHead(404).end();
      return;
    }
    const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      log.push(`${req.method} ${url} 304`);
      res.writeHead(304, { 'Last-Modified': modified.toUTCString() }).end();
      return;
    }
    log.push(`${req.method} ${url} 200`);
    res.writeHead(200, { 'Content-Type': contentType(file),
                         'Last-Modified': modified.toUTCString() });
    fs.createReadStream(file).pipe(res);
  });
  server.log = log;
  server.folders = folders;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
const stop = (server) => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });

// ---- The page -------------------------------------------------------------------------------
// Opens URL in a new page and waits for the game's first picture. Returns the page and the
// SHA-256 of every file of the page it loaded, by its path under BASE.
async function start(browser, url, base) {
  const page = await browser.newPage();
  const loaded = new Map();
  const bodies = [];
  page.on('response', (response) => {
    const at = new URL(response.url()).pathname;
    if (!at.startsWith(base) || at.endsWith('/sw.js')) return;
    bodies.push(response.buffer().then((b) => loaded.set(at.slice(base.length), sha256(b)), () => {}));
  });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0,
                             { timeout: timeoutMs });
  await Promise.all(bodies);
  return { page, loaded };
}

// Waits until the caches of the page's folder are exactly one, of VERSION, and returns its
// name and the SHA-256 of each file it holds, by its path under the folder.
async function folderCache(page, base, version) {
  await page.waitForFunction(async (scope, v) => {
    const mine = (await caches.keys()).filter((n) => n.startsWith(`gomoku20 ${scope} `));
    return mine.length === 1 && mine[0].startsWith(`gomoku20 ${scope} ${v}-`) &&
      navigator.serviceWorker.controller !== null;
  }, { timeout: timeoutMs, polling: 100 }, new URL(base, page.url()).href, version);
  return page.evaluate(async (scope) => {
    const name = (await caches.keys()).find((n) => n.startsWith(`gomoku20 ${scope} `));
    const cache = await caches.open(name);
    const held = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = await crypto.subtle.digest('SHA-256', bytes);
      held[request.url.slice(scope.length)] =
        Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return { name, held };
  }, new URL(base, page.url()).href);
}

// Every file that BUILD has and no other: the cache's, or the files a page loaded.
function expectBuild(what, got, build) {
  const wrong = [];
  for (const [name, digest] of build.files) {
    if (got.get(name) === undefined) wrong.push(`${name || './'} missing`);
    else if (got.get(name) !== digest) wrong.push(`${name || './'} not of ${build.version}`);
  }
  for (const name of got.keys()) if (!build.files.has(name)) wrong.push(`${name} is no file of the build`);
  if (wrong.length > 0) fail(`${what}: ${wrong.join(', ')}`);
}

// Loaded files: only those that the page asks for have to be there, each of the build.
function expectLoaded(what, loaded, build) {
  const wrong = [];
  for (const [name, digest] of loaded) {
    if (build.files.get(name) !== digest) wrong.push(`${name || './'} not of ${build.version}`);
  }
  // The game's build the page picked is the one the browser suspends, which Chromium can run,
  // and the page carries it: the page itself is loaded, no file of the other build.
  if (!loaded.has('')) wrong.push('./ not loaded');
  for (const name of ['gomoku20.js', 'gomoku20.wasm']) {
    if (loaded.has(name)) wrong.push(`${name} loaded`);
  }
  if (wrong.length > 0) fail(`${what}: ${wrong.join(', ')}`);
  pass(`${what}: ${[...loaded.keys()].map((n) => n || './').sort().join(' ')}, each of ${build.version}`);
}

// A visit at the first build, the second on the host, a reload: the second's files are cached,
// none kept from the browser's HTTP cache; the next visit and one without the network run it.
async function update(browser, builds) {
  const host = await serve({ '/': builds.first.dir });
  const origin = `http://127.0.0.1:${host.address().port}`;
  const first = await start(browser, `${origin}/`, '/');
  const before = await folderCache(first.page, '/', builds.first.version);
  expectBuild(`the first visit's cache ${before.name}`, new Map(Object.entries(before.held)), builds.first);
  pass(`the first visit keeps every file of ${builds.first.version} in ${before.name}`);

  host.folders['/'] = builds.second.dir;
  host.log.length = 0;
  await first.page.reload();
  await first.page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0,
                                   { timeout: timeoutMs });
  const after = await folderCache(first.page, '/', builds.second.version);
  expectBuild(`after the second build was put on the host and the page reloaded, the cache ${after.name}`,
              new Map(Object.entries(after.held)), builds.second);
  const asked = host.log.filter((l) => !l.includes('/sw.js')).length;
  pass(`a reload online: the cache ${after.name} holds every file of ${builds.second.version}, ` +
       `compared by digest (the host was asked for ${asked} files besides sw.js)`);
  await first.page.close();

  const next = await start(browser, `${origin}/?mute`, '/');
  expectLoaded('the next visit online', next.loaded, builds.second);
  await next.page.close();

  await stop(host);
  const off = await start(browser, `${origin}/`, '/');
  expectLoaded(`without the network ${builds.second.version} starts`, off.loaded, builds.second);
  await off.page.close();
}

// Two builds in two folders of one origin: each keeps its own copy, and both start without
// the network.
async function twoFolders(browser, builds) {
  const host = await serve({ '/a/': builds.first.dir, '/b/': builds.second.dir });
  const origin = `http://127.0.0.1:${host.address().port}`;
  const caches = [];
  for (const [base, build] of [['/a/', builds.first], ['/b/', builds.second]]) {
    const visit = await start(browser, `${origin}${base}`, base);
    const cache = await folderCache(visit.page, base, build.version);
    expectBuild(`${base}: its cache ${cache.name}`, new Map(Object.entries(cache.held)), build);
    caches.push(cache.name);
    await visit.page.close();
  }
  const check = await browser.newPage();
  await check.goto(`${origin}/a/manifest.json`);
  const all = await check.evaluate(async () => (await caches.keys()).sort());
  await check.close();
  if (all.join('\n') !== [...caches].sort().join('\n')) fail(`after /a/ and /b/ the origin's caches are ${all.join(', ')}`);
  pass(`/a/ and /b/ each keep a cache of their own: ${all.join(', ')}`);

  await stop(host);
  for (const [base, build] of [['/a/', builds.first], ['/b/', builds.second]]) {
    const off = await start(browser, `${origin}${base}`, base);
    expectLoaded(`without the network ${base} starts ${build.version}`, off.loaded, build);
    await off.page.close();
  }
}

let browser;
try {
  const builds = makeBuilds();
  pass(`the second build ${builds.second.version} differs from ${builds.first.version} in every file`);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--mute-audio'],
  });
  await update(browser, builds);
  await twoFolders(browser, builds);
  console.log('PASS');
} catch (e) {
  failed = true;
  console.log(`FAIL: ${e instanceof Failure ? e.message : e.stack}`);
} finally {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
