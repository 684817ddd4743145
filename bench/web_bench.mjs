// SPDX-License-Identifier: MIT
// Figures of the web page in headless Chromium: the time from navigation to
// the first picture on the canvas, the CPU the tab's renderer uses while the
// game waits (at the name prompt, then at the board), and the size of what is
// downloaded.
//
//   node bench/web_bench.mjs [SITE_DIR] [--rounds N] [--seconds S]
//
// puppeteer-core comes from tests/web (run `npm ci` there, or the browser
// test once). Nothing is asserted: the figures are printed.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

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
const rounds = option('--rounds', 6);
const seconds = option('--seconds', 10);
const siteDir = args[0] || path.join(here, '..', 'build', 'web', 'site');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// ---- Sizes -------------------------------------------------------------------------------
let total = 0;
let totalGz = 0;
for (const name of ['gomoku20.wasm', 'gomoku20.js', 'index.html']) {
  const data = fs.readFileSync(path.join(siteDir, name));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  if (name !== 'index.html') {
    total += data.length;
    totalGz += gz;
  }
  console.log(`size ${name}: ${data.length} bytes, ${gz} gzipped`);
}
console.log(`size gomoku20.wasm + gomoku20.js: ${total} bytes (${(total / 1024).toFixed(1)} KiB), ` +
            `${totalGz} gzipped (${(totalGz / 1024).toFixed(1)} KiB)`);

// ---- The page on loopback ------------------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.png': 'image/png', '.json': 'application/manifest+json' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(siteDir, name === '/' ? 'index.html' : name);
  if (!fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/?mute`;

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

async function open(context, watch = false) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  if (watch) await page.evaluateOnNewDocument(watchPrompt);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0);
  return page;
}

// ---- Load to first frame (a fresh context each time: nothing cached) -------------------------
const loads = [];
const prompts = [];
for (let i = 0; i < rounds; ++i) {
  const context = await browser.createBrowserContext();
  const page = await open(context, true);
  await page.waitForFunction(() => window.promptMs !== undefined);
  loads.push(await page.evaluate(() => Module.gomoku.firstFrameMs));
  prompts.push(await page.evaluate(() => window.promptMs));
  await context.close();
}
const spread = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, ` +
                       `max ${Math.max(...xs).toFixed(1)} (${rounds} loads, nothing cached)`;
console.log(`navigation to the first frame on the canvas: ${spread(loads)}`);
console.log(`navigation to the first frame with the name prompt: ${spread(prompts)}`);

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
const figures = { 'at the name prompt': [], 'at the board': [], 'of a page with a 10 Hz timer': [] };
for (let i = 0; i < idleRounds; ++i) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  await sleep(2000);
  figures['at the name prompt'].push(await sample());
  await page.keyboard.press('Enter');
  await sleep(2000);
  figures['at the board'].push(await sample());
  await context.close();

  const floorContext = await browser.createBrowserContext();
  const floor = await floorContext.newPage();
  await floor.setContent('<canvas width=640 height=480></canvas>' +
                         '<script>const f = () => setTimeout(f, 100); f();</script>');
  await sleep(2000);
  figures['of a page with a 10 Hz timer'].push(await sample());
  await floorContext.close();
}
for (const [what, xs] of Object.entries(figures)) {
  console.log(`idle CPU of the renderer ${what}: median ${median(xs).toFixed(2)} % of a core ` +
              `(${xs.map((x) => x.toFixed(2)).join(', ')}; ${seconds} s each)`);
}
await browser.close();
server.close();
