// SPDX-License-Identifier: MIT
// The web page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core. Every picture is read back from the page's canvas and
// compared, pixel for pixel, with the headless backend's picture after the
// same input; the computer's answers are checked against gomoku20-probe.
//
//   node web_test.mjs SITE_DIR GAME PROBE [SCREENSHOT.png]
//
// GAME is the native gomoku20 (for --headless), PROBE gomoku20-probe. Exit 0
// when every check passes, 1 on the first failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import puppeteer, { Page } from 'puppeteer-core';

import { canvasPixels, decodePng, readPng } from './pictures.mjs';
import { serve } from './static_host.mjs';

const [siteDir, game, probe, screenshotPath] = process.argv.slice(2);
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
if (!siteDir || !game || !probe) {
  console.error('usage: node web_test.mjs SITE_DIR GAME PROBE [SCREENSHOT.png]');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const timeoutMs = Number(process.env.WEB_TEST_TIMEOUT_MS || 15000);
// Where screenshots of the page at each size go (docs/ holds them), when set.
const shotsDir = process.env.WEB_TEST_SHOTS;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'gomoku20-web-'));

const W = 640;
const H = 480;
let failed = false;
const pass = (what) => console.log(`ok: ${what}`);
class Failure extends Error {}
const fail = (what) => {
  throw new Failure(what);
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page has two builds of the game, and picks the one the browser suspends
// (gomoku20-jspi) where it can; WEB_PAGE_BUILD=asyncify runs every check on the other, as
// every page is asked for with ?asyncify.
const asyncify = process.env.WEB_PAGE_BUILD === 'asyncify';
const expectedBuild = asyncify ? 'gomoku20' : 'gomoku20-jspi';
if (asyncify) {
  const goto = Page.prototype.goto;
  Page.prototype.goto = function (url, options) {
    const withSwitch = new URL(url);
    withSwitch.searchParams.set('asyncify', '');
    return goto.call(this, withSwitch.href.replace(/asyncify=(&|$)/, 'asyncify$1'), options);
  };
}

// ---- Pictures ------------------------------------------------------------------------------
// The headless writer's PNGs and the browser's screenshots are read by pictures.mjs.

// The headless twin: the same input as a script, its last `shot` as pixels.
let twinCount = 0;
// With `pointer` false the picture is the screen alone (after a touch the page draws no
// pointer).
function twin(lines, args = [], pointer = true) {
  const shot = path.join(work, `twin${++twinCount}.png`);
  const script = path.join(work, `twin${twinCount}.script`);
  fs.writeFileSync(script, [...lines, `${pointer ? 'shot' : 'screen'} ${shot}`].join('\n') + '\n');
  try {
    execFileSync(game, ['--headless', ...args, '--script', script],
                 { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    fail(`headless twin failed: ${e.stderr}`);
  }
  return readPng(shot);
}


const hex = (p) => p.toString(16).padStart(6, '0').toUpperCase();

function difference(a, b) {
  let count = 0;
  let first = -1;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  return { count, first };
}

// Waits until the whole canvas equals the reference.
async function expectScreen(page, what, reference) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const now = await canvasPixels(page);
    const d = difference(now, reference);
    if (d.count === 0) return pass(what);
    if (Date.now() > deadline) {
      const x = d.first % W;
      const y = Math.floor(d.first / W);
      fail(`${what}: ${d.count} pixels differ, the first at ${x},${y} ` +
           `(${hex(now[d.first])}, expected ${hex(reference[d.first])})`);
    }
    await sleep(50);
  }
}

// Waits until every [x, y, 0xRRGGBB] holds on the canvas.
async function expectPixels(page, what, points) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const now = await canvasPixels(page);
    const wrong = points.filter(([x, y, c]) => now[y * W + x] !== c);
    if (wrong.length === 0) return pass(what);
    if (Date.now() > deadline) {
      fail(`${what}: ${wrong.map(([x, y, c]) => `${x},${y} is ${hex(now[y * W + x])} not ${hex(c)}`)
        .join('; ')}`);
    }
    await sleep(50);
  }
}

// ---- The board --------------------------------------------------------------------------------
const cellX = (c) => 190 + 20 * (c - 1);
const cellY = (r) => 55 + 20 * (r - 1);
const GREEN = 0x55ff55;
const CYAN = 0x55ffff;
const BLACK = 0x000000;
const xPixels = (c, r) => [[cellX(c), cellY(r), GREEN], [cellX(c) - 4, cellY(r) - 4, GREEN],
                           [cellX(c) + 4, cellY(r) - 4, GREEN], [cellX(c) + 4, cellY(r), BLACK]];
const oPixels = (c, r) => [[cellX(c) + 8, cellY(r), CYAN], [cellX(c) - 7, cellY(r), CYAN],
                           [cellX(c), cellY(r) + 8, CYAN], [cellX(c), cellY(r), BLACK]];

class Board {
  constructor() {
    this.marks = new Map();
    this.moves = [];  // [column, row] of each mark in the order played, X first
  }

  // The computer's latest O.
  get last() { return this.moves.at(-1); }

  // Places the player's X and returns the computer's answer from gomoku20-probe.
  play(c, r) {
    if (this.marks.has(`${c},${r}`)) fail(`test bug: cell ${c},${r} is taken`);
    this.marks.set(`${c},${r}`, 'X');
    let text = '';
    for (let row = 1; row <= 20; ++row) {
      for (let col = 1; col <= 20; ++col) text += this.marks.get(`${col},${row}`) || '.';
      text += '\n';
    }
    const out = execFileSync(probe, [], { input: `${text}last ${c} ${r}\n` }).toString();
    const [tc, tr] = JSON.parse(out).target;
    this.marks.set(`${tc},${tr}`, 'O');
    this.moves.push([c, r], [tc, tr]);
    return [tc, tr];
  }
}

// ---- The page ------------------------------------------------------------------------------------
const OFF_BOARD = [630, 470];  // where the pointer rests between moves

// Collects the console's errors and the failed requests of a page.
function watch(page, problems) {
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
}

async function openPage(browser, url, problems) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true });
  watch(page, problems);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                             { timeout: timeoutMs });
  const build = await page.evaluate(() => window.gomokuBuild);
  if (build !== expectedBuild) fail(`${url} runs ${build}, not ${expectedBuild}`);
  return page;
}

// Page coordinates of screen pixel (x, y): the middle of its pixel on the canvas.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  return [r[0] + (x + 0.5) * r[2] / W, r[1] + (y + 0.5) * r[3] / H];
}

async function pointAt(page, x, y) {
  const [px, py] = await toPage(page, x, y);
  await page.mouse.move(px, py);
}

async function click(page, x, y) {
  await pointAt(page, x, y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
}

// A press and its release queued in one task: the game sees them only afterwards.
async function quickClick(page, x, y) {
  const [px, py] = await toPage(page, x, y);
  await page.evaluate((px, py) => {
    const canvas = document.getElementById('screen');
    const init = { clientX: px, clientY: py, button: 0, pointerId: 1, pointerType: 'mouse',
                   bubbles: true };
    canvas.dispatchEvent(new PointerEvent('pointermove', init));
    canvas.dispatchEvent(new PointerEvent('pointerdown', { ...init, buttons: 1 }));
    canvas.dispatchEvent(new PointerEvent('pointerup', { ...init, buttons: 0 }));
  }, px, py);
}

async function tap(page, x, y) {
  const [px, py] = await toPage(page, x, y);
  await page.touchscreen.tap(px, py);
}

async function canvasCssSize(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const a = document.getElementById('game');
    return { w: Math.round(c.width), h: Math.round(c.height), areaW: a.clientWidth,
             areaH: a.clientHeight };
  });
}

// The share of the area's limiting side that the picture fills (1: all of it).
async function filled(page) {
  const s = await page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const a = document.getElementById('game');
    return [c.width, c.height, a.clientWidth, a.clientHeight];
  });
  return Math.max(s[0] / s[2], s[1] / s[3]);
}

async function expectFilled(page, what, atLeast = 0.9) {
  const deadline = Date.now() + timeoutMs;
  let share = await filled(page);
  while (share < atLeast && Date.now() < deadline) {
    await sleep(50);
    share = await filled(page);
  }
  if (share < atLeast) fail(`${what}: the picture fills ${(100 * share).toFixed(1)} % of the limiting side`);
  pass(`${what}: the picture fills ${(100 * share).toFixed(1)} % of the limiting side`);
}

// Two colours the same but for the rounding of a filter (2 of 255 in each channel).
const near = (a, b) => [16, 8, 0].every((s) => Math.abs(((a >> s) & 255) - ((b >> s) & 255)) <= 2);

// Every screen pixel is a uniform block on the page, sharp within one device pixel: each
// device pixel of a screenshot that lies wholly inside the block of a screen pixel has that
// pixel's colour. The picture must stand still meanwhile.
async function expectSharpBlocks(page, what) {
  for (let attempt = 0; ; ++attempt) {
    const shot = decodePng(await page.screenshot({ type: 'png' }), 'screenshot');
    const source = await canvasPixels(page);
    const [left, top, width, height, ratio, whole] = await page.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      const c = document.getElementById('screen');
      return [b.left, b.top, c.width, c.height, window.devicePixelRatio, Module.gomoku.mode === 0];
    });
    // The canvas sits at whole device pixels; between whole factors its pixels are the
    // device's, at a whole factor the browser enlarges it to its size on the page.
    const x0 = Math.round(left * ratio);
    const y0 = Math.round(top * ratio);
    const k = whole ? Math.round(ratio * (await canvasCssSize(page)).w / W) : 1;
    const w = width * k;
    const h = height * k;
    let wrong = 0;
    let first = '';
    let checked = 0;
    for (let sy = 0; sy < H; ++sy) {
      const j0 = Math.ceil(y0 + sy * h / H);
      const j1 = Math.floor(y0 + (sy + 1) * h / H);
      for (let sx = 0; sx < W; ++sx) {
        const i0 = Math.ceil(x0 + sx * w / W);
        const i1 = Math.floor(x0 + (sx + 1) * w / W);
        const want = source[sy * W + sx];
        for (let j = j0; j < j1; ++j) {
          for (let i = i0; i < i1; ++i) {
            const got = shot[j * shot.width + i];
            ++checked;
            if (!near(got, want)) {
              if (wrong++ === 0) first = `${i},${j} in screen pixel ${sx},${sy} is ${hex(got)}, not ${hex(want)}`;
            }
          }
        }
      }
    }
    if (wrong === 0 && checked > 0) {
      return pass(`${what}: every screen pixel a uniform block (${w.toFixed(0)} x ${h.toFixed(0)} device pixels)`);
    }
    if (attempt === 2) fail(`${what}: ${wrong} of ${checked} device pixels break the blocks; the first at ${first}`);
    await sleep(200);
  }
}

// The game's arrow pointer is drawn with its hot spot on (x, y): white there, black on
// either side.
async function expectPointerAt(page, x, y, what) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const p = await page.evaluate((x, y) => Array.from(
      Module.gomoku.sourceCtx.getImageData(x - 1, y, 3, 1).data), x, y);
    const white = p[4] === 255 && p[5] === 255 && p[6] === 255;
    const blackBeside = p[0] + p[1] + p[2] + p[8] + p[9] + p[10] === 0;
    if (white && blackBeside) return;
    if (Date.now() > deadline) fail(`${what}: the pointer is not drawn at ${x},${y}`);
    await sleep(20);
  }
}

async function expectEnded(page, what) {
  await page.waitForSelector('#ended:not([hidden])', { timeout: timeoutMs }).catch(() => null);
  const shown = await page.$eval('#ended', (e) => !e.hidden);
  if (!shown) fail(`${what}: the ended page did not appear`);
  pass(what);
}

// ---- The runs ------------------------------------------------------------------------------------
async function mouseGame(browser, origin) {
  const problems = [];
  const page = await openPage(browser, `${origin}/`, problems);
  const title = await page.title();
  if (title !== 'gomoku20') fail(`title is "${title}"`);
  const icon = await page.$eval('link[rel=icon]', (l) => l.href);
  if (!icon.endsWith('.png')) fail(`favicon is ${icon}`);

  await expectScreen(page, 'first picture: the board with the name prompt, as the headless twin',
                     twin([]));

  const board = new Board();
  // A click on cell 20,20 while the name prompt waits for text is no move, after the prompt
  // either (the whole screen is compared with the twin's below).
  await click(page, cellX(20), cellY(20));
  const script = [`click ${cellX(20)} ${cellY(20)}`, 'type Jano', 'key Enter'];
  await page.keyboard.type('Jano');
  await page.keyboard.press('Enter');
  for (const [c, r] of [[10, 10], [8, 8], [11, 11]]) {
    const [tc, tr] = board.play(c, r);
    await click(page, cellX(c), cellY(r));
    await expectPixels(page, `click on ${c},${r} seen`, xPixels(c, r).slice(1, 2));
    await pointAt(page, ...OFF_BOARD);
    await expectPixels(page, `X on ${c},${r}, the computer's O on ${tc},${tr} as the probe says`,
                       [...xPixels(c, r), ...oPixels(tc, tr)]);
    script.push(`click ${cellX(c)} ${cellY(r)}`, `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  }
  await expectScreen(page, 'name, three moves: the whole screen equals the headless twin',
                     twin(script));

  {
    const [c, r] = [12, 6];
    const [tc, tr] = board.play(c, r);
    await quickClick(page, cellX(c), cellY(r));
    await expectPixels(page, `press and release in one task place the X on ${c},${r}`,
                       xPixels(c, r).slice(1, 2));
    await pointAt(page, ...OFF_BOARD);
    await expectPixels(page, `and the O answers on ${tc},${tr}`, oPixels(tc, tr));
    script.push(`click ${cellX(c)} ${cellY(r)}`, `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  }
  {
    const [c, r] = [7, 11];
    const [tc, tr] = board.play(c, r);
    await tap(page, cellX(c), cellY(r));
    await expectPixels(page, `a touch tap places the X on ${c},${r}`, xPixels(c, r).slice(1, 2));
    await pointAt(page, ...OFF_BOARD);
    await expectPixels(page, `and the O answers on ${tc},${tr}`, oPixels(tc, tr));
    script.push(`click ${cellX(c)} ${cellY(r)}`, `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  }

  // The right button reaches the game, which ignores it; the page shows no context menu.
  await pointAt(page, cellX(3), cellY(3));
  await page.mouse.down({ button: 'right' });
  await page.mouse.up({ button: 'right' });
  await pointAt(page, ...OFF_BOARD);
  script.push(`mouse ${cellX(3)} ${cellY(3)}`, 'rdown', 'rup', `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  await expectScreen(page, 'a right click places nothing, as in the headless twin', twin(script));
  const menu = await page.evaluate(() => document.getElementById('screen').dispatchEvent(
    new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 })));
  if (menu) fail('the canvas lets the context menu open');
  pass('no context menu over the canvas');
  {
    // A left click while the right button is held: the browser sends the chorded press and
    // release as pointer moves.
    const [c, r] = [5, 14];
    const [tc, tr] = board.play(c, r);
    await pointAt(page, cellX(c), cellY(r));
    await page.mouse.down({ button: 'right' });
    await click(page, cellX(c), cellY(r));
    await page.mouse.up({ button: 'right' });
    await pointAt(page, ...OFF_BOARD);
    script.push(`mouse ${cellX(c)} ${cellY(r)}`, 'rdown', `click ${cellX(c)} ${cellY(r)}`, 'rup',
                `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
    await expectScreen(page, `a left click with the right button held places the X on ${c},${r}, ` +
                       `the O on ${tc},${tr}, as in the headless twin`, twin(script));
  }

  // A bigger viewport: the canvas at twice the size, clicks still on their cells (the controls
  // and the moves under it, a finger's size each); a small one: a fraction of it, 4:3 kept,
  // filling the area.
  await page.setViewport({ width: 1400, height: 1160, deviceScaleFactor: 1, hasTouch: true });
  await page.waitForFunction(() => document.getElementById('screen').style.width === '1280px',
                             { timeout: timeoutMs }).catch(() => null);
  const big = await canvasCssSize(page);
  if (big.w !== 1280 || big.h !== 960) fail(`at 1400 x 1160 the canvas is ${big.w} x ${big.h}`);
  pass('a bigger page: the picture at twice its size');
  {
    const [c, r] = [6, 12];
    const [tc, tr] = board.play(c, r);
    await click(page, cellX(c), cellY(r));
    await pointAt(page, ...OFF_BOARD);
    await expectPixels(page, `at twice the size a click places the X on ${c},${r}, the O on ${tc},${tr}`,
                       [...xPixels(c, r), ...oPixels(tc, tr)]);
    script.push(`click ${cellX(c)} ${cellY(r)}`, `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  }
  await page.setViewport({ width: 500, height: 420, deviceScaleFactor: 1, hasTouch: true });
  await sleep(300);
  const small = await canvasCssSize(page);
  if (Math.abs(small.w * 3 - small.h * 4) > 4 || small.w > small.areaW || small.h > small.areaH ||
      (small.w < small.areaW - 1 && small.h < small.areaH - 1)) {
    fail(`a ${small.areaW} x ${small.areaH} area holds a ${small.w} x ${small.h} canvas`);
  }
  pass(`a small page: the picture shrunk to ${small.w} x ${small.h}, 4:3, filling its area`);
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true });
  await expectFilled(page, 'back at 800 x 600');

  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: timeoutMs })
    .catch(() => null);
  const full = await page.evaluate(() => document.fullscreenElement === document.documentElement);
  if (!full) fail('F11 did not make the whole page fullscreen');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: timeoutMs });
  pass('F11 toggles fullscreen of the whole page');
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: timeoutMs });
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: timeoutMs });
  pass('the Fullscreen button enters fullscreen, Alt+Enter leaves it');

  if (screenshotPath) {
    await page.screenshot({ path: screenshotPath });
    pass(`screenshot written to ${screenshotPath}`);
  }

  const before = await canvasPixels(page);
  await click(page, 75, 116);  // OPTIONS
  await pointAt(page, ...OFF_BOARD);
  script.push('click 75 116', `mouse ${OFF_BOARD[0]} ${OFF_BOARD[1]}`);
  await expectScreen(page, 'the options panel opens, as in the headless twin', twin(script));
  const sound = await page.evaluate(() => !!Module.gomoku.audio && Module.gomoku.toneEnd > 0);
  if (!sound) fail('the click of the OPTIONS button was not played through Web Audio');
  pass('the button\'s click sounds through Web Audio');
  await page.keyboard.press('Enter');
  await expectScreen(page, 'the options panel closed with Enter: the screen is restored', before);

  await page.keyboard.press('Escape');
  await expectPixels(page, 'Esc asks KONIEC', [[275, 210, 0xaaaaaa], [355, 255, 0xaaaaaa]]);
  await click(page, 290, 240);  // ANO
  await expectEnded(page, 'KONIEC answered ANO: the ended page');
  const again = await page.$eval('#again', (b) => b.textContent);
  if (!/again/i.test(again)) fail(`the restart button says "${again}"`);
  await page.close();
  return problems;
}

async function keyboardGame(browser, origin) {
  const problems = [];
  const page = await openPage(browser, `${origin}/?nomouse&mute`, problems);
  const sound = await page.$eval('#sound', (s) => s.checked);
  if (sound) fail('?mute leaves the sound switch on');
  await page.keyboard.press('Enter');
  if (await page.evaluate(() => Module.gomoku.audio !== null)) fail('?mute made an audio context');
  const board = new Board();
  const script = ['key Enter'];
  for (const [c, r] of [[10, 10], [11, 12]]) {
    const [tc, tr] = board.play(c, r);
    await page.keyboard.type(String(c));
    await page.keyboard.press('Enter');
    await page.keyboard.type(String(r));
    await page.keyboard.press('Enter');
    await expectPixels(page, `?nomouse: typed ${c} and ${r} place the X, the O on ${tc},${tr}`,
                       [...xPixels(c, r), ...oPixels(tc, tr)]);
    script.push(`type ${c}`, 'key Enter', `type ${r}`, 'key Enter');
  }
  // The column prompt blinks its cursor: the twin's picture is met within a blink.
  await expectScreen(page, '?nomouse: the whole screen equals the headless twin',
                     twin(script, ['--no-mouse']));
  await page.keyboard.press('Escape');
  await page.keyboard.press('a');
  await expectEnded(page, '?nomouse: Esc, a ends the game');
  await page.close();
  return problems;
}

// ---- Help, announcements, keyboard and screen reader ----------------------------------------
async function axeClean(page, what) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ path: axePath });
  }
  const violations = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
  if (violations.length > 0) fail(`axe-core, ${what}: ${violations.join('; ')}`);
  pass(`axe-core: no violation ${what}`);
}

async function expectNews(page, what, expected) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const news = await page.$eval('#news', (n) => n.textContent);
    const live = await page.$eval('#news', (n) => n.getAttribute('aria-live'));
    if (live !== 'polite') fail('the announcement line is not an aria-live region');
    if (expected instanceof RegExp ? expected.test(news) : news === expected) {
      return pass(`${what}: "${news}"`);
    }
    if (Date.now() > deadline) fail(`${what}: the announcement line reads "${news}"`);
    await sleep(50);
  }
}

const helpShown = (page) => page.$eval('#helpPanel', (p) => !p.hidden);
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// The help in the page's language, with the glossary from glossary.js: every text of the game
// with its meaning, every control.
async function expectGlossary(page, lang) {
  const check = await page.evaluate((lang) => {
    const g = window.gomoku20Glossary[lang];
    const help = document.getElementById('helpBody').textContent;
    const missing = [...g.texts, ...g.controls].flat().filter((t) => !help.includes(t));
    return { lang: document.documentElement.lang, missing, texts: g.texts.length };
  }, lang);
  if (check.lang !== lang) fail(`the page's language is ${check.lang}, not ${lang}`);
  if (check.texts < 20 || check.missing.length > 0) {
    fail(`the ${lang} help lacks ${check.missing.join(' | ')}`);
  }
  pass(`the help shows the glossary in ${lang} (${check.texts} texts of the game)`);
}

async function accessGame(browser, origin) {
  const problems = [];
  const page = await openPage(browser, `${origin}/?mute`, problems);
  await expectNews(page, 'the announcement line names the name prompt', /^Type the text “Tvoje Meno”: type your name and press Enter\./);
  await axeClean(page, 'at the start');

  // Tab reaches every control in order, each with a visible focus ring; the picture is one of
  // them and Tab leaves it.
  const label = await page.$eval('#screen', (c) => [c.getAttribute('role'), c.getAttribute('aria-label')]);
  if (label[0] !== 'application' || !/help/.test(label[1])) fail(`the canvas is ${label}`);
  if ((await focusedId(page)) !== 'screen') fail('the picture does not have the keyboard at the start');
  // The Keyboard button is there on a touch screen only.
  const expected = ['helpButton', 'sound', 'whole', 'nomouse', 'keyboard', 'fullscreen', 'language',
                    'moveList', 'copyRecord', 'downloadRecord', 'cellAsk'];
  if (await page.$eval('#keyboard', (b) => b.hidden)) expected.splice(3, 1);
  const order = [];
  for (let i = 0; i <= expected.length; ++i) {
    await page.keyboard.press('Tab');
    const [id, ring] = await page.evaluate(() => {
      const e = document.activeElement;
      const s = getComputedStyle(e);
      return [e.id, s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2];
    });
    if (!ring && i < expected.length) fail(`${id} has no visible focus ring`);
    order.push(id);
  }
  if (order.slice(0, expected.length).join() !== expected.join() || order.at(-1) === 'cellAsk') {
    fail(`Tab goes ${order.join(', ')}`);
  }
  await page.focus('#screen');
  pass(`Tab reaches ${expected.join(', ')} with a focus ring, and leaves the picture`);

  // F1 opens the help over the name prompt (there ? is typed into the name); while it is
  // open no key reaches the game.
  await page.keyboard.press('F1');
  if (!(await helpShown(page))) fail('F1 does not open the help over the name prompt');
  await expectGlossary(page, 'en');
  await axeClean(page, 'with the help open');
  await page.keyboard.type('zq');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Escape');
  if (await helpShown(page)) fail('Esc does not close the help');
  if ((await focusedId(page)) !== 'screen') fail('closing the help does not give the picture the keyboard');
  await expectScreen(page, 'the keys typed in the help (and its Esc) never reached the game', twin([]));
  pass('F1 opens the help, Esc closes it');

  // The Help button opens it, the language switch shows it in Slovak, the button closes it.
  await page.click('#helpButton');
  if (!(await helpShown(page))) fail('the Help button does not open the help');
  if (screenshotPath) await page.screenshot({ path: screenshotPath.replace(/\.png$/, '-help-en.png') });
  await page.click('#language');
  await expectGlossary(page, 'sk');
  const helpButton = await page.$eval('#helpButton', (b) => [b.textContent, b.title]);
  if (helpButton.join(' / ') !== 'Pomoc / ? alebo F1') fail(`the Help button reads ${helpButton.join(' / ')}`);
  if (screenshotPath) await page.screenshot({ path: screenshotPath.replace(/\.png$/, '-help-sk.png') });
  await page.click('#language');
  await expectGlossary(page, 'cs');
  if ((await page.$eval('#helpButton', (b) => b.textContent)) !== 'Nápověda') fail('the buttons stay Slovak');
  if (screenshotPath) await page.screenshot({ path: screenshotPath.replace(/\.png$/, '-help-cs.png') });
  await page.click('#language');
  await expectGlossary(page, 'en');
  await page.click('#helpButton');
  if (await helpShown(page)) fail('the Help button does not close the help');
  pass('the Help button opens and closes the help; the language switch turns it Slovak, Czech and back');
  await page.focus('#screen');

  // A Slovak name keeps its letters: those 437 lacks lose their accent, as in the headless twin;
  // a ? in the name is a character of it, not the help's key.
  await page.evaluate(() => {
    for (const key of '?Ľuboš') window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  });
  if (await helpShown(page)) fail('? in the name prompt opens the help');
  await page.keyboard.press('Enter');
  await expectScreen(page, 'the name ?Ľuboš is typed as ?Lubos', twin(['type ?Lubos', 'key Enter']));
  // At the board ? opens the help.
  await page.keyboard.press('?');
  if (!(await helpShown(page))) fail('? does not open the help at the board');
  await page.keyboard.press('Escape');
  if (await helpShown(page)) fail('Esc does not close the help at the board');

  // Moves, the computer's win with the score, its message, and the quit question, in words.
  const board = new Board();
  for (const row of [1, 3, 5, 7, 9]) {
    const [tc, tr] = board.play(1, row);
    await click(page, cellX(1), cellY(row));
    await pointAt(page, ...OFF_BOARD);
    if (row === 9) break;  // the computer's fifth O wins
    await expectPixels(page, `X on 1,${row}, the O on ${tc},${tr}`, oPixels(tc, tr));
    await expectNews(page, `after the move on 1,${row}`, `You 1,${row} · Computer ${tc},${tr}`);
  }
  const won = `The computer won at ${board.last.join(',')}, score 0:1`;
  await expectNews(page, 'the computer\'s win with its cell, the score and its message',
                   new RegExp(`^${won} · Message “Nic moc kamo, prehral si\\.” — "Not great, mate, you lost\\.".* Enter: OK\\.$`));
  await movesAndRecord(page, board);
  await page.evaluate(() => {
    window.freshBoard = new Promise((resolve) => document.addEventListener('gomoku20-event', (e) => {
      if (e.detail.kind === 'board') resolve();
    }));
  });
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.freshBoard);
  await expectNews(page, 'the message confirmed, the fresh board', won);
  // A digit at the board of a game with the mouse says where the keyboard's game is.
  await page.keyboard.press('5');
  await expectNews(page, 'a digit at the board with the mouse', `${won} · No mouse? Tab to “Play with the keyboard”.`);
  await page.keyboard.press('Escape');
  await expectNews(page, 'the quit question', new RegExp(`^${won} · Question “KONIEC” — "The end".* a or Enter: ANO \\(yes\\), n or Esc: NIE \\(no\\)\\.$`));
  await axeClean(page, 'with the quit question on the screen');
  await page.keyboard.press('n');
  await expectNews(page, 'the question answered', won);
  // The options panel says its keys, and each colour stepped in it.
  await click(page, 75, 116);  // OPTIONS
  await pointAt(page, ...OFF_BOARD);
  await expectNews(page, 'the options panel', `${won} · Options: h your name, c the computer's name, ` +
                   'o colour of O, x colour of X, Enter OK.');
  await page.keyboard.press('o');
  await expectNews(page, 'a colour stepped', /Colour of O: light red\.$/);
  await page.keyboard.press('Enter');
  await expectNews(page, 'the panel closed', won);

  // The switch "Play with the keyboard" starts a game without the mouse, as ?nomouse does.
  await page.focus('#nomouse');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Space')]);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                             { timeout: timeoutMs });
  if (!new URL(page.url()).searchParams.has('nomouse')) fail(`the switch loads ${page.url()}`);
  if (!(await page.$eval('#nomouse', (c) => c.checked))) fail('the switch is off in the game without a mouse');
  await page.keyboard.press('Enter');
  const keyboardBoard = new Board();
  const [tc, tr] = keyboardBoard.play(10, 10);
  // The long prompt first, what is typed echoed, then the short question.
  await expectNews(page, 'the column prompt, the long way', /^Type the text “X”: Without a mouse: type the column/);
  for (const key of ['1', '0']) await page.keyboard.press(key);
  await expectNews(page, 'the typed column echoed', /Typed: 10$/);
  for (const key of ['Enter', '1', '0', 'Enter']) await page.keyboard.press(key);
  await expectPixels(page, `the keyboard switch: a typed move on 10,10, the O on ${tc},${tr}`,
                     [...xPixels(10, 10), ...oPixels(tc, tr)]);
  await expectNews(page, 'and the line follows, asking the short way now', `You 10,10 · Computer ${tc},${tr} · Column?`);
  // F2 reads the board around the last move, in the keyboard's game too.
  await page.keyboard.press('F2');
  await expectNews(page, 'F2 in the column prompt', new RegExp(`· Around O ${tc},${tr}\\. Row ${Math.max(1, tr - 2)}, `));
  await page.close();
  return problems;
}

// The move list after the game the board played (the computer's win), in the page and in the
// accessibility tree; F2 and F3 read the board and a cell; the record copied and downloaded is
// the game's: the engine, given it through BOARD without the computer's last O, plays that O.
async function movesAndRecord(page, board) {
  const rows = [];
  for (let i = 0; i < board.moves.length; i += 2) {
    const [x, o] = [board.moves[i], board.moves[i + 1]];
    rows.push(`${i / 2 + 1}. X ${x.join(',')}` + (o ? ` · O ${o.join(',')}` : ''));
  }
  const shown = await page.$$eval('#moveList li', (items) => items.map((li) => {
    const copy = li.cloneNode(true);
    for (const unseen of copy.querySelectorAll('.unseen')) unseen.remove();
    return copy.textContent;
  }));
  if (shown.join('\n') !== rows.join('\n')) fail(`the move list reads ${JSON.stringify(shown)}, not ${JSON.stringify(rows)}`);
  const marked = await page.$eval('#moveList li:last-child .last', (m) => m.textContent);
  if (marked !== `O ${board.last.join(',')} (the computer's last move)`) fail(`the last move is marked "${marked}"`);
  const tree = await page.accessibility.snapshot({ root: await page.$('#moveList'), interestingOnly: false });
  const items = (tree && tree.children || []).filter((n) => n.role === 'listitem');
  if (!tree || tree.role !== 'list' || items.length !== rows.length) {
    fail(`the accessibility tree has no list of ${rows.length} moves: ${JSON.stringify(tree).slice(0, 300)}`);
  }
  const note = await page.$eval('#movesNote', (n) => n.textContent);
  if (!/column, row/.test(note)) fail(`the move list does not say that moves are column, row: "${note}"`);
  pass(`the move list: ${rows.length} numbered moves, the last O marked, a list in the accessibility tree`);

  await page.keyboard.press('F2');
  const [lc, lr] = board.last;
  await expectNews(page, 'F2 reads the board around the last move',
                   new RegExp(`· Around O ${lc},${lr}\\. Row ${Math.max(1, lr - 2)}, columns ` +
                              `${Math.max(1, lc - 2)}–${Math.min(20, lc + 2)}: .*Row ${lr}, [^.]*\\bO\\b`));
  await page.keyboard.press('F3');
  if ((await focusedId(page)) !== 'cellAsk') fail('F3 does not ask for a cell');
  await page.keyboard.type('1,1');
  await page.keyboard.press('Enter');
  await expectNews(page, 'F3 asks what stands on 1,1', /· 1,1: X$/);
  await page.keyboard.press('Escape');
  if ((await focusedId(page)) !== 'screen') fail('Esc in the cell field does not give the picture the keyboard');

  // Copied and downloaded, the same text.
  const context = page.browserContext();
  await context.overridePermissions(new URL(page.url()).origin, ['clipboard-read', 'clipboard-write',
                                                                 'clipboard-sanitized-write']);
  await page.click('#copyRecord');
  await expectNews(page, 'the record copied', /The record is copied\.$/);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#downloadRecord');
  const file = path.join(downloads, 'gomoku20.psq');
  // The browser may make the file before it has written all of it: it is read until it holds
  // the copied text or the time is up.
  const deadline = Date.now() + timeoutMs;
  const read = () => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null);
  while (read() !== copied && Date.now() < deadline) await sleep(50);
  const downloaded = read();
  if (downloaded === null) fail('the record was not downloaded');
  if (downloaded !== copied) fail(`the download differs from the copy:\n${downloaded}\n${copied}`);
  await page.focus('#screen');
  const lines = downloaded.split('\r\n');
  if (lines[0] !== 'Piskvorky 20x20, 11:11, 0' || lines.at(-4) !== 'player' || lines.at(-2) !== '-1') {
    fail(`the record is not a position file: ${JSON.stringify(downloaded)}`);
  }
  const moves = lines.slice(1, 1 + board.moves.length).map((l) => l.split(',').map(Number));
  if (moves.map((m) => m.slice(0, 2).join(',')).join(' ') !== board.moves.map((m) => m.join(',')).join(' ')) {
    fail(`the record's moves are ${JSON.stringify(moves)}`);
  }
  const block = moves.slice(0, -1).map(([x, y], i) => `${x - 1},${y - 1},${i % 2 === 0 ? 2 : 1}`);
  const engine = path.join(path.dirname(probe), 'pbrain-gomoku20');
  const answer = execFileSync(engine, [], { input: `START 20\nBOARD\n${block.join('\n')}\nDONE\nEND\n` }).toString();
  const want = `OK\n${lc - 1},${lr - 1}\n`;
  if (answer !== want) fail(`the engine, given the record through BOARD, answers ${JSON.stringify(answer)}, not ${JSON.stringify(want)}`);
  pass(`the record, copied and downloaded alike, is the game's: the engine on its board plays the computer's last O, ${lc},${lr}`);
}

// The page follows the browser's language: Slovak for sk, Czech for cs.
async function browserLanguages(browser, origin) {
  const problems = [];
  const cases = [
    { lang: 'sk', line: /^Zadaj text „Tvoje Meno“: napíš svoje meno a stlač Enter\./ },
    { lang: 'cs', line: /^Zadej text „Tvoje Meno“: napiš své jméno a stiskni Enter\./ },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((lang) => {
      Object.defineProperty(navigator, 'languages', { get: () => [lang + '-' + lang.toUpperCase(), lang] });
      Object.defineProperty(navigator, 'language', { get: () => lang + '-' + lang.toUpperCase() });
    }, c.lang);
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await page.goto(`${origin}/?mute`);
    await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                               { timeout: timeoutMs });
    await expectNews(page, `a ${c.lang} browser: the line in its language`, c.line);
    await page.keyboard.press('F1');
    if (!(await helpShown(page))) fail('F1 does not open the help');
    await expectGlossary(page, c.lang);
    await page.keyboard.press('F1');
    if (await helpShown(page)) fail('F1 does not close the help');
    pass(`a ${c.lang} browser gets the page in its language; F1 opens and closes the help`);
    await context.close();
  }
  return problems;
}

// A phone: the picture shrunk to the page's width, moves by taps, the name typed on the
// virtual keyboard, which types into the page's typing field (text arrives as input
// events, without key presses).
async function touchGame(browser, origin) {
  const problems = [];
  const page = await browser.newPage();
  await page.setViewport({ width: 480, height: 720, deviceScaleFactor: 1, hasTouch: true,
                           isMobile: true });
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await page.goto(`${origin}/?mute`);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                             { timeout: timeoutMs });
  const shown = await page.$eval('#keyboard', (b) => !b.hidden);
  if (!shown) fail('a touch screen gets no Keyboard button');
  await page.tap('#keyboard');
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'typing') fail(`the Keyboard button focuses ${focused}, not the typing field`);
  for (const c of 'Janx') await page.keyboard.sendCharacter(c);
  await page.$eval('#typing', (t) => {
    t.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward', bubbles: true }));
  });
  await page.keyboard.sendCharacter('o');
  await page.keyboard.press('Enter');
  const script = ['type Janx', 'key Backspace', 'type o', 'key Enter'];

  // A tap at a whole page pixel; the screen pixel under it is where the twin clicks.
  const [c, r] = [10, 10];
  const [tc, tr] = new Board().play(c, r);
  const rect = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  const px = Math.round(rect[0] + (cellX(c) + 0.5) * rect[2] / W);
  const py = Math.round(rect[1] + (cellY(r) + 0.5) * rect[3] / H);
  const sx = Math.floor((px - rect[0]) * W / rect[2]);
  const sy = Math.floor((py - rect[1]) * H / rect[3]);
  await page.touchscreen.tap(px, py);
  await expectPixels(page, `a phone: the name typed, a tap places the X on ${c},${r}, the O on ${tc},${tr}`,
                     [...xPixels(c, r).slice(1, 2), ...oPixels(tc, tr)]);
  script.push(`click ${sx} ${sy}`);
  await expectScreen(page, 'a phone: the whole screen equals the headless twin (no pointer after a touch)',
                     twin(script, [], false));
  await page.close();
  return problems;
}

// No trap: after any control is used with the mouse, the keys go back to the game; closing the
// help gives them to the picture. On a phone a tap while the game waits for text brings up the
// keyboard and is no move, and a touch the browser cancels is nothing.
async function noTrap(browser, origin) {
  const problems = [];
  const page = await openPage(browser, `${origin}/?mute&lang=en`, problems);
  const fresh = async () => {
    await page.goto(`${origin}/?mute&lang=en`);
    await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                               { timeout: timeoutMs });
  };
  const named = twin(['type Ab', 'key Enter']);
  const ways = [
    ['opening the help and closing it by its Close button', async () => {
      await page.click('#helpButton');
      await page.click('#helpClose');
    }],
    ['opening the help by its button and closing it by Esc', async () => {
      await page.click('#helpButton');
      await page.keyboard.press('Escape');
    }],
    ['opening and closing the help by its button', async () => {
      await page.click('#helpButton');
      await page.click('#helpButton');
    }],
    ['switching the language', async () => page.click('#language')],
    ['switching the language twice', async () => {
      await page.click('#language');
      await page.click('#language');
    }],
    ['a click on the Sound switch', async () => page.click('#sound')],
    ['a click on the Whole pixels label', async () => page.click('#wholeText')],
  ];
  for (const [way, use] of ways) {
    await fresh();
    await use();
    if (await helpShown(page)) fail(`after ${way} the help is open`);
    await page.keyboard.type('Ab');
    await page.keyboard.press('Enter');
    await expectScreen(page, `a name typed after ${way} reaches the game`, named);
  }

  // The help follows a switch of the language made while it was closed.
  await fresh();
  await page.waitForFunction(() => !!window.gomoku20Glossary, { timeout: timeoutMs });
  await page.keyboard.press('F1');
  await page.keyboard.press('Escape');
  await page.click('#language');
  await page.keyboard.press('F1');
  const helpWords = await page.evaluate(() => [document.getElementById('helpTitle').textContent,
                                              document.querySelector('#helpBody h3').textContent]);
  if (helpWords.join() !== 'Pomoc,O hre') fail(`the help after a switch to Slovak reads ${helpWords.join(', ')}`);
  await page.keyboard.press('Escape');
  pass('the help opened after a switch of the language is in the new language (its title and first heading)');

  // The win message's Enter after a click on a control.
  await fresh();
  await page.keyboard.press('Enter');
  const board = new Board();
  for (const row of [1, 3, 5, 7, 9]) {
    board.play(1, row);
    await click(page, cellX(1), cellY(row));
    await pointAt(page, ...OFF_BOARD);
    if (row < 9) await expectNews(page, `the move on 1,${row}`, new RegExp(`^You 1,${row} · Computer `));
  }
  await expectNews(page, 'the computer\'s win and its message', /^The computer won at \d+,\d+, score 0:1 · Message /);
  await page.click('#sound');
  await page.click('#language');
  await page.keyboard.press('Enter');
  // The line is Slovak now.
  await expectNews(page, 'after clicks on Sound and the language switch, Enter answers the win message',
                   /^Vyhral počítač na \d+,\d+, skóre 0:1$/);
  // The switches clicked above are kept in the browser: the pages after this one start afresh.
  await page.evaluate(() => localStorage.clear());
  await page.close();

  // A phone: a tap on the name box brings up the keyboard and is no move; a cancelled touch
  // places nothing.
  const phone = await browser.newPage();
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  watch(phone, problems);
  await phone.goto(`${origin}/?mute&lang=en`);
  await phone.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                              { timeout: timeoutMs });
  await tap(phone, 257, 228);  // on the name box, over cell 4,10
  await phone.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing',
                              { timeout: timeoutMs }).catch(() => null);
  if ((await focusedId(phone)) !== 'typing') fail('a tap on the name box does not bring up the keyboard');
  for (const c of 'Ab') await phone.keyboard.sendCharacter(c);
  await phone.keyboard.press('Enter');
  await expectScreen(phone, 'a phone: a tap on the name box brings up the keyboard and plays no move',
                     twin(['type Ab', 'key Enter'], [], false));
  const cdp = await phone.createCDPSession();
  const [px, py] = await toPage(phone, cellX(10), cellY(10));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: px, y: py }] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  await sleep(300);
  await expectScreen(phone, 'a phone: a touch the browser cancels places nothing',
                     twin(['type Ab', 'key Enter'], [], false));
  await phone.close();
  return problems;
}

// The page's keys in a text entry against their headless twin, one row each: the keys as a
// browser sends them, and the same input as the twin's script. The name typed is on the
// score line after Enter.
const TEXT_ENTRY_KEYS = [
  { what: 'ArrowLeft moves back in the text ("Jano", ArrowLeft, "x": "Janxo")',
    keys: [...'Jano', { key: 'ArrowLeft', code: 'ArrowLeft' }, 'x'], script: ['type Jano', 'key Left', 'type x'] },
  { what: 'Home, Delete and End', keys: [...'Jano', { key: 'Home', code: 'Home' }, { key: 'Delete', code: 'Delete' },
                                          'M', { key: 'End', code: 'End' }, 'k'],
    script: ['type Jano', 'key Home', 'key Delete', 'type M', 'key End', 'type k'] },
  { what: 'AltGr as a Windows browser sends it (Ctrl+Alt with the AltGraph state): "a", AltGr+@, "b"',
    keys: ['a', { key: '@', code: 'KeyV', ctrlKey: true, altKey: true, modifierAltGraph: true }, 'b'],
    script: ['type a@b'] },
  { what: 'AltGr as Linux sends it (the AltGraph state alone)',
    keys: ['a', { key: '@', code: 'KeyV', modifierAltGraph: true }, 'b'], script: ['type a@b'] },
  { what: 'Backspace', keys: [...'Jano', { key: 'Backspace', code: 'Backspace' }, 'e'],
    script: ['type Jano', 'key Backspace', 'type e'] },
];

async function textEntryKeys(browser, origin) {
  const problems = [];
  const page = await openPage(browser, `${origin}/?mute`, problems);
  for (const row of TEXT_ENTRY_KEYS) {
    await page.goto(`${origin}/?mute`);
    await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                               { timeout: timeoutMs });
    await page.evaluate((keys) => {
      for (const k of keys) {
        const init = typeof k === 'string' ? { key: k, code: '' } : k;
        window.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
      }
    }, row.keys);
    await page.keyboard.press('Enter');
    await expectScreen(page, `text entry: ${row.what}`, twin([...row.script, 'key Enter']));
  }
  await page.close();
  return problems;
}

// The loupe's outline and the cell a lift plays, on cells off the diagonal and at the borders
// (a phone on its side), and on the grid's outer line, which plays no cell: no outline there,
// and the lift places nothing.
async function loupeTargets(browser, origin) {
  const problems = [];
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  watch(page, problems);
  await page.goto(`${origin}/?mute`);
  await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                             { timeout: timeoutMs });
  await page.keyboard.press('Enter');
  await expectPixels(page, 'loupe targets: the name prompt closed', [[257, 228, BLACK]]);
  const board = new Board();
  // A finger lands on whole CSS pixels: the first one whose screen pixel is at (x, y) or past it,
  // and that screen pixel.
  const rect = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  const fingerAt = (x, y) => {
    const px = Math.ceil(rect[0] + x * rect[2] / W);
    const py = Math.ceil(rect[1] + y * rect[3] / H);
    return [px, py, Math.floor((px - rect[0]) * W / rect[2]), Math.floor((py - rect[1]) * H / rect[3])];
  };
  // The finger at page pixel (px, py): what the loupe shows, read back from its canvas.
  const loupeAt = async (px, py) => {
    const finger = await page.touchscreen.touchStart(px, py);
    await page.waitForFunction(() => !document.getElementById('loupe').hidden, { timeout: timeoutMs });
    const shown = await page.evaluate(() => {
      const l = document.getElementById('loupe');
      const d = l.getContext('2d').getImageData(0, 0, l.width, l.height).data;
      const yellow = [];
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 85) yellow.push((i / 4) % l.width, Math.floor(i / 4 / l.width));
      }
      // The outline's box: the yellow pixels' extent.
      const xs = yellow.filter((_, i) => i % 2 === 0);
      const ys = yellow.filter((_, i) => i % 2 === 1);
      return { cell: l.dataset.cell, size: l.width, box: xs.length ? [Math.min(...xs), Math.min(...ys), Math.max(...xs),
                                                                      Math.max(...ys)] : null };
    });
    await sleep(150);
    await finger.end();
    return shown;
  };
  // Four moves: the computer's fifth O could win the game.
  for (const [c, r] of [[3, 17], [20, 1], [1, 20], [20, 13]]) {
    // The finger near the cell's corner nearest the grid's origin, just inside its lines.
    const [px, py, x, y] = fingerAt(180 + 20 * (c - 1) + 1, 45 + 20 * (r - 1) + 1);
    const shown = await loupeAt(px, py);
    const zoom = shown.size / 50;
    // The outline's square in the loupe: the cell's pixels from its line, 20 wide, around the
    // finger at the loupe's centre.
    const want = [(180 + 20 * (c - 1) - (x - 25)) * zoom, (45 + 20 * (r - 1) - (y - 25)) * zoom];
    const near = (a, b) => Math.abs(a - b) <= 2 * 3;  // within the outline's width
    if (shown.cell !== `${c},${r}` || !shown.box || !near(shown.box[0], want[0]) || !near(shown.box[1], want[1]) ||
        !near(shown.box[2] - shown.box[0], 20 * zoom)) {
      fail(`the loupe on ${c},${r} (pixel ${x},${y}) shows ${JSON.stringify(shown)}, the outline expected at ` +
           `${want.map(Math.round)}`);
    }
    const [tc, tr] = board.play(c, r);
    await expectPixels(page, `the loupe outlines ${c},${r} around the finger, and the lift plays it (the O on ${tc},${tr})`,
                       [...xPixels(c, r), ...oPixels(tc, tr)]);
  }
  const before = await canvasPixels(page);
  for (const [lx, ly] of [[180, cellY(8)], [580, cellY(8)], [cellX(8), 45], [cellX(8), 445]]) {
    const [px, py, x, y] = fingerAt(lx, ly);
    if (x !== lx && y !== ly) fail(`test bug: the finger at ${px},${py} is on ${x},${y}, not on the line`);
    const shown = await loupeAt(px, py);
    // The picture's own yellow (the score) may show in the loupe; an outline would span a cell.
    const outlined = shown.box && shown.box[2] - shown.box[0] >= 20 * shown.size / 50 - 6;
    if (shown.cell !== '' || outlined) fail(`on the grid's line at ${x},${y} the loupe shows ${JSON.stringify(shown)}`);
  }
  await sleep(300);
  const d = difference(await canvasPixels(page), before);
  if (d.count > 0) fail(`a lift on the grid's outer lines changed ${d.count} pixels`);
  pass('on the grid\'s outer lines the loupe outlines no cell, and a lift there plays none');
  await page.close();
  return problems;
}

// Every layout readable on a phone: under a coarse pointer every control is at least 44 x 44
// CSS pixels; the help takes the screen's height on a phone on its side, all of it reachable.
async function expectTouchSizes(page, at) {
  const small = await page.evaluate(() => [...document.querySelectorAll('#bar button, #bar label, #helpPanel button')]
    .filter((e) => e.getClientRects().length > 0)
    .map((e) => [e.id || e.textContent.trim(), e.getBoundingClientRect()])
    .filter(([, b]) => b.width < 44 || b.height < 44)
    .map(([id, b]) => `${id} ${Math.round(b.width)} x ${Math.round(b.height)}`));
  if (small.length > 0) fail(`${at}: controls smaller than 44 x 44: ${small.join(', ')}`);
  pass(`${at}: every control is at least 44 x 44 CSS pixels`);
}

async function expectHelpReadable(page, at) {
  await page.tap('#helpButton');
  const help = await page.evaluate(() => {
    const p = document.getElementById('helpPanel');
    const b = p.getBoundingClientRect();
    p.scrollTop = p.scrollHeight;
    const last = [...p.querySelectorAll('tr')].at(-1).getBoundingClientRect();
    return { top: b.top, height: b.height, width: b.width, screen: [innerWidth, innerHeight],
             lastShown: last.bottom <= b.bottom + 1 && last.top >= b.top, content: p.scrollHeight };
  });
  if (help.top !== 0 || help.height < help.screen[1] - 1 && help.height < help.screen[1] / 2 ||
      help.width < help.screen[0] / 2 || !help.lastShown) {
    fail(`${at}: the help is ${JSON.stringify(help)}`);
  }
  if (shotsDir) {
    const file = path.join(shotsDir, `web-help-${at.match(/\d+x\d+/)[0]}.png`);
    await page.screenshot({ path: file });
    pass(`screenshot written to ${file}`);
  }
  await page.evaluate(() => { document.getElementById('helpPanel').scrollTop = 0; });
  await page.tap('#helpClose');
  pass(`${at}: the help is ${Math.round(help.width)} x ${Math.round(help.height)}, its ${help.content} px ` +
       'of content reachable to the last row');
}

// Installable and playable offline, its settings kept: on an origin of its own (a server of
// its own, cut off for the offline reload), in a profile that is not incognito.
async function offline(browser) {
  const problems = [];
  const own = await serve(siteDir);
  const origin = `http://127.0.0.1:${own.address().port}`;
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  watch(page, problems);
  const started = async () => page.waitForFunction(
    () => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'), { timeout: timeoutMs });
  await page.goto(`${origin}/`);
  await started();
  // Without a touch screen the typing field is not there, nor in the accessibility tree.
  const typing = await page.evaluate(() => !!document.getElementById('typing'));
  const tree = JSON.stringify(await page.accessibility.snapshot());
  if (typing || /"Typing"/.test(tree)) {
    fail(`without touch the typing field is in the page (${typing}), in the tree: ${/"Typing"/.test(tree)}`);
  }
  pass('without a touch screen the typing field is out of the page and of the accessibility tree');

  const manifest = await page.evaluate(async () => (await fetch('manifest.json')).json());
  const sizes = manifest.icons.map((i) => i.sizes);
  if (manifest.name !== 'gomoku20' || !['standalone', 'fullscreen'].includes(manifest.display) ||
      !manifest.theme_color || !sizes.includes('192x192') || !sizes.includes('512x512')) {
    fail(`the manifest lacks a name, a display, a theme colour or its icons: ${JSON.stringify(manifest)}`);
  }
  pass(`the manifest: ${manifest.name}, display ${manifest.display}, icons ${sizes.join(' ')}`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: timeoutMs });
  const cache = await page.evaluate(async () => (await caches.keys()).join(' '));
  const name = new RegExp(`^gomoku20 ${origin.replace(/\./g, '\\.')}/ \\d+\\.\\d+\\.\\d+-[0-9a-f]{12}$`);
  if (!name.test(cache)) fail(`the page's cache is "${cache}"`);
  pass(`a service worker keeps the page's files in the cache ${cache}`);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length > 0) {
    fail(`not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  }
  pass('Chromium finds the page installable');

  // Sound off and whole pixels on survive a reload; the game starts afresh.
  await page.click('#sound');
  await page.click('#whole');
  await page.keyboard.type('Jano');
  await page.keyboard.press('Enter');
  await page.reload();
  await started();
  const kept = await page.evaluate(() => [document.getElementById('sound').checked,
                                          document.getElementById('whole').checked,
                                          Module.gomoku.muted, Module.gomoku.mode]);
  if (kept[0] || !kept[1] || !kept[2] || kept[3] !== 0) {
    fail(`after a reload sound is ${kept[0] ? 'on' : 'off'}, whole pixels ${kept[1] ? 'on' : 'off'}`);
  }
  await expectScreen(page, 'settings kept over a reload: sound off, whole pixels on; the game starts ' +
                     'with the name prompt, as the headless twin', twin([]));
  const stored = await page.evaluate(() => Object.keys(localStorage).sort().join(' '));
  if (stored !== 'gomoku20.sound gomoku20.wholePixels') fail(`the page keeps ${stored}`);
  pass('the page keeps only its two settings');

  // The network cut: the server is gone, the reload comes from the service worker's cache.
  await new Promise((resolve) => { own.close(resolve); own.closeAllConnections(); });
  await page.reload();
  await started();
  await expectScreen(page, 'offline: a reload starts the game, the name prompt as the headless twin',
                     twin([]));
  await page.close();
  return problems;
}

// On a phone: the controls right under the picture when upright (with the line that
// suggests turning it), beside it on its side; a finger put down on one cell and slid to
// another shows the loupe with the cell outlined, and places the X where it lifts; no arrow
// pointer is drawn after the touch until a mouse moves.
async function touchThroughLoupe(page, at, upright) {
  const box = await page.evaluate(() => {
    const rect = (id) => { const b = document.getElementById(id).getBoundingClientRect();
                           return { left: b.left, right: b.right, top: b.top, bottom: b.bottom }; };
    return { screen: rect('screen'), bar: rect('bar'),
             turn: getComputedStyle(document.getElementById('turn')).display !== 'none' };
  });
  if (upright) {
    if (box.bar.top < box.screen.bottom - 1 || box.bar.top > box.screen.bottom + 8 || !box.turn) {
      fail(`${at}: the controls begin ${box.bar.top - box.screen.bottom} px under the picture` +
           `${box.turn ? '' : ', and no line suggests turning the phone'}`);
    }
    pass(`${at}: the controls right under the picture, a line suggests turning the phone`);
  } else {
    if (box.bar.left < box.screen.right || box.turn) fail(`${at}: the controls are not beside the picture`);
    pass(`${at}: the controls beside the picture`);
  }
  const [c, r] = [10, 10];
  const [tc, tr] = new Board().play(c, r);
  const [fx, fy] = await toPage(page, cellX(c - 1), cellY(r));
  const [tx, ty] = await toPage(page, cellX(c), cellY(r));
  const finger = await page.touchscreen.touchStart(fx, fy);
  await finger.move(tx, ty);
  await page.waitForFunction((cell) => document.getElementById('loupe').dataset.cell === cell,
                             { timeout: timeoutMs }, `${c},${r}`).catch(() => null);
  const loupe = await page.evaluate(() => {
    const l = document.getElementById('loupe');
    const b = l.getBoundingClientRect();
    return { hidden: l.hidden, cell: l.dataset.cell, left: b.left, right: b.right, top: b.top,
             bottom: b.bottom };
  });
  // Above the finger where there is room, else beside it: never under it.
  const room = ty - 40 - 150 >= 4;
  const clear = room ? loupe.bottom <= ty : loupe.right <= tx || loupe.left >= tx;
  if (loupe.hidden || loupe.cell !== `${c},${r}` || !clear) {
    fail(`${at}: with the finger on ${c},${r} the loupe is ${JSON.stringify(loupe)}`);
  }
  const early = await canvasPixels(page);
  if (early[cellY(r) * W + cellX(c)] !== BLACK) fail(`${at}: the game saw the finger before it lifted`);
  // The finger rests on the cell before it lifts, as a player's does while reading the loupe: a
  // finger lifted while still moving starts a fling, and the browser then takes the next tap
  // (the Fullscreen button's below) for stopping it, with no click.
  await sleep(150);
  await finger.end();
  await expectPixels(page, `${at}: the finger slid from ${c - 1},${r} to ${c},${r}, the loupe outlining ` +
                     `${c},${r} ${room ? 'above' : 'beside'} it; lifted, the X is there and the O on ${tc},${tr}`,
                     [...xPixels(c, r), ...oPixels(tc, tr)]);
  if (!(await page.$eval('#loupe', (l) => l.hidden))) fail(`${at}: the loupe stays after the finger lifted`);
  const [bx, by] = [cellX(3), cellY(17)];
  // The X's centre is green; the pointer's hot spot, were it drawn there, white.
  const centre = await page.evaluate((x, y) => Array.from(
    Module.gomoku.sourceCtx.getImageData(x, y, 1, 1).data.slice(0, 3)).join(','), cellX(c), cellY(r));
  if (centre !== '85,255,85') fail(`${at}: the pointer is drawn after the touch (${centre})`);
  await pointAt(page, bx, by);
  await expectPointerAt(page, bx, by, `${at}: after a mouse move`);
  pass(`${at}: no pointer after the touch; a mouse move brings it back`);

  await page.tap('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: timeoutMs });
  await expectWholePageFullscreen(page, at);
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: timeoutMs });
}

// Fullscreen is the whole page: the picture fills its area, and the line under it and every
// control stay on the screen.
async function expectWholePageFullscreen(page, at) {
  const full = await page.evaluate(() => {
    const inside = (id) => {
      const b = document.getElementById(id).getBoundingClientRect();
      return b.width > 0 && b.height > 0 && b.left >= 0 && b.top >= 0 && b.right <= innerWidth + 0.5 &&
             b.bottom <= innerHeight + 0.5;
    };
    const shown = ['news', 'helpButton', 'fullscreen', 'language'].filter(inside);
    return { whole: document.fullscreenElement === document.documentElement, shown,
             news: document.getElementById('news').textContent };
  });
  if (!full.whole || full.shown.length !== 4) {
    fail(`${at}: fullscreen is ${JSON.stringify(full)}`);
  }
  await expectFilled(page, `${at}, fullscreen`);
  pass(`${at}: fullscreen takes the whole page: the picture, the line ("${full.news}") and the controls`);
  const size = at.match(/\d+x\d+/)[0];
  if (shotsDir && ['1366x768', '844x390'].includes(size)) {
    const file = path.join(shotsDir, `web-fullscreen-${size}.png`);
    await page.screenshot({ path: file });
    pass(`screenshot written to ${file}`);
  }
}

// The page at the sizes of a laptop, a desktop, a phone held both ways and a 4K screen.
const SIZES = [
  { name: '1280x800', width: 1280, height: 800, deviceScaleFactor: 1 },
  { name: '1366x768', width: 1366, height: 768, deviceScaleFactor: 1, borderCells: true },
  { name: '390x844', width: 390, height: 844, deviceScaleFactor: 3, touch: true },
  { name: '844x390', width: 844, height: 390, deviceScaleFactor: 3, touch: true },
  { name: '3840x2160', width: 3840, height: 2160, deviceScaleFactor: 1 },
];

async function sizes(browser, origin) {
  const problems = [];
  for (const size of SIZES) {
    const page = await browser.newPage();
    await page.setViewport({ width: size.width, height: size.height,
                             deviceScaleFactor: size.deviceScaleFactor, hasTouch: !!size.touch,
                             isMobile: !!size.touch });
    watch(page, problems);
    await page.goto(`${origin}/?mute`);
    await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 && !!document.getElementById('moves'),
                               { timeout: timeoutMs });
    const at = `at ${size.name}${size.touch ? ' (touch)' : ''}`;
    if (size.touch) {
      // The name prompt waits for text: a tap on the picture brings up the keyboard.
      await tap(page, 100, 400);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing',
                                 { timeout: timeoutMs }).catch(() => null);
      const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
      if (focused !== 'typing') fail(`${at}: a tap at the name prompt focuses ${focused}, not the typing field`);
      pass(`${at}: a tap at the name prompt brings up the keyboard (the typing field has the focus)`);
    }
    await page.keyboard.press('Enter');
    await expectPixels(page, `${at}: the name prompt closed`, [[257, 228, BLACK]]);
    await expectFilled(page, at);
    if (!size.touch) await pointAt(page, ...OFF_BOARD);
    await expectSharpBlocks(page, at);
    if (size.borderCells) {
      // Between whole factors every border cell of the grid is hit where it shows.
      let n = 0;
      for (let k = 1; k <= 20; ++k) {
        const cells = k === 1 || k === 20 ? [[k, 1], [k, 20]] : [[k, 1], [k, 20], [1, k], [20, k]];
        for (const [c, r] of cells) {
          await pointAt(page, cellX(c), cellY(r));
          await expectPointerAt(page, cellX(c), cellY(r), `${at}: cell ${c},${r}`);
          ++n;
        }
      }
      pass(`${at}: the pointer over each of the ${n} border cells is on that cell's centre`);
      const [c, r] = [1, 20];
      const [tc, tr] = new Board().play(c, r);
      await click(page, cellX(c), cellY(r));
      await pointAt(page, ...OFF_BOARD);
      await expectPixels(page, `${at}: a click on border cell ${c},${r} places the X, the O on ${tc},${tr}`,
                         [...xPixels(c, r), ...oPixels(tc, tr)]);
    }
    if (size.touch) {
      await expectTouchSizes(page, at);
      await expectHelpReadable(page, at);
      await touchThroughLoupe(page, at, size.width < size.height);
    } else {
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: timeoutMs });
      await expectWholePageFullscreen(page, at);
      await page.keyboard.press('F11');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: timeoutMs });
    }
    if (shotsDir) {
      const file = path.join(shotsDir, `web-${size.name}.png`);
      await page.screenshot({ path: file });
      pass(`screenshot written to ${file}`);
    }
    await page.close();
  }
  return problems;
}

const server = await serve(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--mute-audio'],
});
try {
  for (const run of [mouseGame, keyboardGame, touchGame, accessGame, noTrap, textEntryKeys, loupeTargets,
                     browserLanguages, sizes, offline]) {
    const problems = await run(browser, origin);
    if (problems.length > 0) fail(`${run.name}: ${problems.join('; ')}`);
    pass(`${run.name}: no console error, no failed request`);
  }
  console.log('PASS');
} catch (e) {
  failed = true;
  console.log(`FAIL: ${e instanceof Failure ? e.message : e.stack}`);
  console.log(`pictures kept in ${work}`);
} finally {
  await browser.close();
  server.close();
  if (!failed) fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
