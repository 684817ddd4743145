// SPDX-License-Identifier: MIT
// Figures of the web page in headless Chromium: the time from navigation to
// the first picture on the canvas, and to the end of the first animation frame after it, when
// the browser has laid the page out and painted it (each of the game's two builds, cold and
// warm, on loopback and on a fast 3G profile), the CPU the tab's renderer uses while the
// game waits (at the name prompt, then at the board), and the size of what is
// downloaded. Two floor pages are measured in the same rounds: a bare page
// that puts one 640 x 480 image on a canvas (the floor of a load), and one
// that also blinks an 8 x 16 block twice a second, as the name prompt's
// cursor does (the floor of the prompt's CPU). The files a cold visit asks for before the first
// picture are listed with their sizes as sent and as read. With --before DIR a second
// build of the site is loaded in the same rounds, and measured at its name prompt.
//
//   node bench/web_bench.mjs [SITE_DIR] [--rounds N] [--seconds S] [--before DIR]
//
// puppeteer-core comes from tests/web (run `npm ci` there, or the browser
// test once). Nothing is asserted: the figures are printed.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { sendFile, siteFile } from '../tests/web/static_host.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = Number(args[i + 1]);
  args.splice(i, 2);
  return value;
};
const textOption = (name) => {
  const i = args.indexOf(name);
  if (i < 0) return null;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const beforeDir = textOption('--before');
const rounds = option('--rounds', 6);
const seconds = option('--seconds', 10);
const siteDir = args[0] || path.join(here, '..', 'build', 'web', 'site');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// ---- Sizes -------------------------------------------------------------------------------
// The build with Asyncify is two files of the site; the build the browser suspends is carried
// in index.html (its module in base64, its script as text), made from the files the web build
// leaves beside the site (carried/), whose sizes are given where they are there.
const sizeLine = (file, label = path.basename(file)) => {
  const data = fs.readFileSync(file);
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  console.log(`size ${label}: ${data.length} bytes, ${gz} gzipped`);
  return [data.length, gz];
};
const carriedDir = path.join(siteDir, '..', 'carried');
const builds = [['gomoku20-jspi', carriedDir], ['gomoku20', siteDir]];
for (const [build, dir] of builds) {
  if (!fs.existsSync(path.join(dir, `${build}.wasm`))) continue;
  let total = 0;
  let totalGz = 0;
  for (const name of [`${build}.wasm`, `${build}.js`]) {
    const [raw, gz] = sizeLine(path.join(dir, name));
    total += raw;
    totalGz += gz;
  }
  console.log(`size ${build}.wasm + ${build}.js: ${total} bytes (${(total / 1024).toFixed(1)} KiB), ` +
              `${totalGz} gzipped (${(totalGz / 1024).toFixed(1)} KiB)`);
}
sizeLine(path.join(siteDir, 'index.html'));

// ---- The page on loopback ------------------------------------------------------------------
// The floor pages: the least a page does to show a picture on a canvas, and to blink a cursor.
const floorPage = (blink) => `<!doctype html><html><head><meta charset="utf-8"></head><body>
<canvas id="c" width="640" height="480"></canvas><script>
const c = document.getElementById('c').getContext('2d');
const image = c.createImageData(640, 480);
for (let y = 0; y < 480; ++y) for (let x = 0; x < 640; ++x) {
  const grey = x < 10 || y < 30 || x >= 630 || y >= 466 ||
               (x >= 180 && x <= 580 && y >= 45 && y <= 445 && ((x - 180) % 20 === 0 || (y - 45) % 20 === 0));
  const i = 4 * (640 * y + x);
  image.data[i] = image.data[i + 1] = image.data[i + 2] = grey ? 0xaa : 0; image.data[i + 3] = 255;
}
c.putImageData(image, 0, 0);
window.firstFrameMs = performance.now();
${blink ? `const block = c.createImageData(8, 16);
let on = false;
setInterval(() => {
  on = !on;
  for (let i = 0; i < block.data.length; i += 4) {
    block.data[i] = block.data[i + 1] = block.data[i + 2] = on ? 255 : 0; block.data[i + 3] = 255;
  }
  c.putImageData(block, 300, 300);
}, 500);` : ''}
</script></body></html>`;
const floors = { '/floor.html': floorPage(false), '/floor-blink.html': floorPage(true) };

const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  if (floors[name]) return res.writeHead(200, { 'Content-Type': 'text/html' }).end(floors[name]);
  // /before/... is the earlier build of the site, when one is given.
  const root = name.startsWith('/before/') && beforeDir ? beforeDir : siteDir;
  const rest = name.startsWith('/before/') ? name.slice('/before'.length) : name;
  const file = siteFile(path.resolve(root), rest);
  if (!file) return res.writeHead(404).end();
  sendFile(req, res, file, { gzipCopies: true });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const url = `${origin}/?mute`;

const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                          args: ['--no-sandbox'] });
const cdp = await browser.target().createCDPSession();

// Notes when a picture first shows the name prompt's blue box (the whole
// start-up screen is drawn by then).
function watchPrompt() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (window.promptMs === undefined) {
      const p = this.getImageData(255, 225, 1, 1).data;
      if (p[0] === 0 && p[1] === 0 && p[2] === 0xaa) window.promptMs = performance.now();
    }
  };
}

// Notes, by one rule on every page, when the first picture put on a canvas has been painted:
// a task posted from the first animation frame after the put runs once that frame's style,
// layout and paint are done.
function watchPainted() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let seen = false;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (seen) return;
    seen = true;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        window.paintedMs = performance.now();
      };
      channel.port2.postMessage(0);
    });
  };
}

// A fresh browser context. Closing one while its page's service worker is still being
// registered sometimes leaves the browser refusing the next for a moment: it is asked again.
async function freshContext() {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await browser.createBrowserContext();
    } catch (e) {
      if (attempt === 5) throw e;
      await sleep(500);
    }
  }
}

async function open(context, watch = false, at = url) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  if (watch) await page.evaluateOnNewDocument(watchPrompt);
  await page.goto(at);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0);
  return page;
}

// ---- The bytes before the first picture -------------------------------------------------------
// Each file a cold visit asks for before the game's first picture (the page itself included),
// with its bytes as sent (gzipped where the host has a copy) and as the browser has them.
for (const [build, at] of [['gomoku20-jspi', url], ['gomoku20', `${url}&asyncify`]]) {
  const context = await freshContext();
  const page = await open(context, false, at);
  await sleep(1000);
  const files = await page.evaluate(() => {
    const first = Module.gomoku.firstFrameMs;
    return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .filter((e) => e.startTime < first)
      .map((e) => ({ name: new URL(e.name).pathname.replace(/^\//, '') || 'index.html',
                     sent: e.encodedBodySize, body: e.decodedBodySize }));
  });
  let sent = 0;
  let body = 0;
  for (const f of files) {
    sent += f.sent;
    body += f.body;
    console.log(`before the first picture, ${build}: ${f.name} ${f.sent} bytes sent, ${f.body} bytes`);
  }
  console.log(`before the first picture, ${build}: ${files.length} files, ${sent} bytes sent ` +
              `(${(sent / 1024).toFixed(1)} KiB), ${body} bytes (${(body / 1024).toFixed(1)} KiB)`);
  await context.close();
}

// ---- Load to first frame ------------------------------------------------------------------------
// Each of the game's two builds (the one the browser suspends, the one with Asyncify: ?asyncify),
// the bare canvas page and (with --before) the earlier build, in interleaved rounds, on loopback
// and on a fast 3G profile (CDP's network throttling), each cold (a fresh context: nothing
// cached, no service worker) and warm (the next visit in the same context: the service worker
// and the HTTP cache have the files).
const profiles = {
  loopback: null,
  'fast 3G': { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};
const targets = {
  jspi: `${origin}/?mute`,
  asyncify: `${origin}/?mute&asyncify`,
  ...(beforeDir ? { before: `${origin}/before/?mute` } : {}),
  floor: `${origin}/floor.html`,
};
const loads = {};
const painted = {};
for (const profile of Object.keys(profiles)) {
  for (const target of Object.keys(targets)) {
    for (const state of ['cold', 'warm']) {
      loads[`${target} ${state} ${profile}`] = [];
      painted[`${target} ${state} ${profile}`] = [];
    }
  }
}
const prompts = [];
const firstFrame = (page) => page.evaluate(() => (window.Module && Module.gomoku
  ? Module.gomoku.firstFrameMs : window.firstFrameMs));
async function load(context, at, conditions, watch = false) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(watchPainted);
  if (watch) await page.evaluateOnNewDocument(watchPrompt);
  if (conditions) {
    const session = await page.target().createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', conditions);
  }
  await page.goto(at);
  await page.waitForFunction(() => (window.Module && Module.gomoku
    ? Module.gomoku.firstFrameMs >= 0 : window.firstFrameMs >= 0), { timeout: 60000 });
  await page.waitForFunction(() => window.paintedMs !== undefined, { timeout: 60000 });
  return page;
}
const paintedAt = (page) => page.evaluate(() => window.paintedMs);
// Each load starts on a quiet browser: the context before it closed and settled (a closed
// context's pages and service worker wind down for a while), and the targets take turns at being
// first in a round.
const SETTLE_MS = 500;
const targetList = Object.entries(targets);
for (let i = 0; i < rounds; ++i) {
  for (const [profile, conditions] of Object.entries(profiles)) {
    const order = targetList.slice(i % targetList.length).concat(targetList.slice(0, i % targetList.length));
    for (const [target, at] of order) {
      await sleep(SETTLE_MS);
      const context = await freshContext();
      const page = await load(context, at, conditions);
      loads[`${target} cold ${profile}`].push(await firstFrame(page));
      painted[`${target} cold ${profile}`].push(await paintedAt(page));
      // The service worker has the files once it is active and has taken them in.
      if (target !== 'floor') {
        await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
        await sleep(300);
      }
      await page.close();
      const again = await load(context, at, conditions);
      loads[`${target} warm ${profile}`].push(await firstFrame(again));
      painted[`${target} warm ${profile}`].push(await paintedAt(again));
      await context.close();
    }
  }
  // The name prompt's first frame, in a cold load of its own: looking at the pictures' pixels
  // reads the canvas back at each put, which would hold up the loads timed above.
  const context = await freshContext();
  const page = await load(context, targets.jspi, null, true);
  await page.waitForFunction(() => window.promptMs !== undefined);
  prompts.push(await page.evaluate(() => window.promptMs));
  await context.close();
}
const spread = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, ` +
                       `max ${Math.max(...xs).toFixed(1)} (${xs.length} loads)`;
// The rounds' ratios a / b: their median and spread.
const ratio = (a, b) => {
  const r = a.map((x, i) => x / b[i]);
  return `${median(r).toFixed(2)} (${Math.min(...r).toFixed(2)}-${Math.max(...r).toFixed(2)})`;
};
for (const [what, xs] of Object.entries(loads)) {
  console.log(`navigation to the first frame, ${what}: ${spread(xs)}`);
}
for (const [what, xs] of Object.entries(painted)) {
  console.log(`navigation to the first frame painted, ${what}: ${spread(xs)}`);
}
console.log(`navigation to the first frame with the name prompt, jspi cold loopback: ${spread(prompts)}`);
for (const profile of Object.keys(profiles)) {
  for (const state of ['cold', 'warm']) {
    for (const target of Object.keys(targets).filter((t) => t !== 'floor')) {
      console.log(`first frame, ${target} / bare canvas page, ${state} ${profile}: ` +
                  `${ratio(loads[`${target} ${state} ${profile}`], loads[`floor ${state} ${profile}`])}`);
      console.log(`first frame painted, ${target} / bare canvas page, ${state} ${profile}: ` +
                  `${ratio(painted[`${target} ${state} ${profile}`], painted[`floor ${state} ${profile}`])}`);
    }
  }
}

// ---- Idle CPU of the renderer -------------------------------------------------------------------
// The renderer's CPU time comes in 10 ms steps and a busy machine adds to it:
// each figure is the median of several rounds, and a page that only runs a
// 10 Hz timer (as many wake-ups as the idle game) is measured beside it as the floor.
async function rendererCpu() {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0);
}

async function sample() {
  const before = await rendererCpu();
  const start = performance.now();
  await sleep(seconds * 1000);
  const used = (await rendererCpu()) - before;
  return (100 * used) / ((performance.now() - start) / 1000);
}

const idleRounds = Math.max(1, Math.ceil(rounds / 2));
const figures = { 'at the name prompt': [], 'at the board': [], 'of the bare page blinking at 2 Hz': [],
                  'of the bare page': [] };
if (beforeDir) figures['at the name prompt, the earlier build'] = [];
// Chromium does a piece of work of its own, about a third of a second of CPU, some 30 s after
// a page has loaded, on a bare page as on the game's: each floor is therefore sampled as long
// after its load as the game's figure it stands beside.
async function floorCpu(name, afterLoadMs) {
  const context = await freshContext();
  const page = await context.newPage();
  await page.goto(`${origin}/${name}`);
  await sleep(afterLoadMs);
  const figure = await sample();
  await context.close();
  return figure;
}
for (let i = 0; i < idleRounds; ++i) {
  const context = await freshContext();
  const page = await open(context);
  await sleep(2000);
  figures['at the name prompt'].push(await sample());
  await page.keyboard.press('Enter');
  await sleep(2000);
  figures['at the board'].push(await sample());
  await context.close();
  figures['of the bare page blinking at 2 Hz'].push(await floorCpu('floor-blink.html', 2000));
  figures['of the bare page'].push(await floorCpu('floor.html', 2000 + seconds * 1000 + 2000));
  if (beforeDir) {
    const old = await freshContext();
    await open(old, false, `${origin}/before/?mute`);
    await sleep(2000);
    figures['at the name prompt, the earlier build'].push(await sample());
    await old.close();
  }
}
for (const [what, xs] of Object.entries(figures)) {
  console.log(`idle CPU of the renderer ${what}: median ${median(xs).toFixed(2)} % of a core ` +
              `(${xs.map((x) => x.toFixed(2)).join(', ')}; ${seconds} s each)`);
}
console.log(`renderer CPU, name prompt / bare page blinking at 2 Hz: ` +
            `${ratio(figures['at the name prompt'], figures['of the bare page blinking at 2 Hz'])}`);
if (beforeDir) {
  console.log(`renderer CPU, name prompt of the earlier build / bare page blinking at 2 Hz: ` +
              `${ratio(figures['at the name prompt, the earlier build'],
                       figures['of the bare page blinking at 2 Hz'])}`);
}
await browser.close();
server.close();
