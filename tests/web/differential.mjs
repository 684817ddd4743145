// SPDX-License-Identifier: MIT
// The page against its headless twin in random play. Each seed makes a random valid script
// (clicks on cells, buttons, questions and panels, held and chorded buttons, keys, typed
// text, pointer moves, waits of every length, and `shot` checkpoints); the script is played
// on the headless backend (`gomoku20 --headless --script`) and, command by command, on the
// page in Chromium, and the picture is compared pixel by pixel at every checkpoint.
//
//   node differential.mjs SITE_DIR GAME [--seeds FIRST:COUNT] [--jobs N] [--commands N]
//                         [--max-wait MS] [--keep DIR] [--script FILE] [--print SEED]
//
// --seeds runs seeds FIRST .. FIRST+COUNT-1 (default 1:8), --jobs pages at once (default 4,
// each in a browser of its own), --commands commands per script (default 40), --max-wait the
// longest wait a script holds (default 3000). --script FILE (more than once for more) plays
// that script as well, or instead when no --seeds is given (its `shot` lines are the
// checkpoints, their file names not used). --keep DIR keeps the script and both pictures of
// every seed that differs (default: a temporary folder, named in the report). --print SEED
// prints that seed's script and exits. Exit 0 when every checkpoint of every seed is equal,
// 1 when one differs.
//
// The page is driven as the twin applies a script: each command once the game has reacted to
// the one before (the page's picture has stood still for a while and its events are taken
// in), but for a command after a `# quick` line (a comment to the twin): clicks in quick
// succession, which the page must keep and hand to the game one by one. A `# viewport W H`
// line resizes the page there (the twin has nothing to resize). The text cursor blinks on the wall clock on the page and on the virtual clock in the
// twin, so a checkpoint inside a text entry may differ in the cursor's underline alone; that
// is not counted as a difference.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import puppeteer from 'puppeteer-core';

import { canvasPixels, readPng } from './pictures.mjs';
import { serve } from './static_host.mjs';

const W = 640;
const H = 480;

// ---- Arguments -----------------------------------------------------------------------------
const usage = 'usage: node differential.mjs SITE_DIR GAME [--seeds FIRST:COUNT] [--jobs N] ' +
              '[--commands N] [--max-wait MS] [--keep DIR] [--script FILE] [--print SEED]';
const positional = [];
const options = { first: 1, count: 8, jobs: 4, commands: 40, maxWait: 3000, keep: null,
                  print: null, scripts: [], seedsGiven: false };
{
  const args = process.argv.slice(2);
  const number = (name, value, min) => {
    if (!/^\d+$/.test(value ?? '') || Number(value) < min) {
      console.error(`${name} needs a whole number of at least ${min}\n${usage}`);
      process.exit(2);
    }
    return Number(value);
  };
  for (let i = 0; i < args.length; ++i) {
    const a = args[i];
    if (a === '--seeds') {
      const m = /^(\d+):(\d+)$/.exec(args[++i] ?? '');
      if (!m || Number(m[2]) < 1) {
        console.error(`--seeds needs FIRST:COUNT\n${usage}`);
        process.exit(2);
      }
      options.first = Number(m[1]);
      options.count = Number(m[2]);
      options.seedsGiven = true;
    } else if (a === '--jobs') {
      options.jobs = number(a, args[++i], 1);
    } else if (a === '--commands') {
      options.commands = number(a, args[++i], 1);
    } else if (a === '--max-wait') {
      options.maxWait = number(a, args[++i], 0);
    } else if (a === '--keep') {
      options.keep = args[++i];
      if (!options.keep) {
        console.error(usage);
        process.exit(2);
      }
    } else if (a === '--script') {
      options.scripts.push(args[++i]);
      if (!options.scripts.at(-1)) {
        console.error(usage);
        process.exit(2);
      }
    } else if (a === '--print') {
      options.print = number(a, args[++i], 0);
    } else if (a.startsWith('-')) {
      console.error(`unknown option ${a}\n${usage}`);
      process.exit(2);
    } else {
      positional.push(a);
    }
  }
}

// ---- The scripts ---------------------------------------------------------------------------
// A small, fast generator with a 32-bit state: the same seed always gives the same script.
function random(seed) {
  let a = (seed ^ 0x9e3779b9) >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Where things are on the screen.
const MENU = { restart: [74, 87], options: [74, 116], quit: [74, 151] };
const ANSWERS = { ano: [290, 240], nie: [335, 240], ok: [305, 56] };
const OPTIONS_PANEL = [[244, 88], [244, 117], [356, 88], [356, 117], [382, 153], [382, 184],
                       [302, 247], [200, 70], [415, 260]];
const OPTIONS_AREA = [181, 64, 421, 266];  // a button held there animates on every pass
// Keys the game and the page share. Tab, F1, F3, F11 and ? are the page's own (focus, help,
// the field that asks about a cell, fullscreen), so a script never holds them; F2 reads the
// board out and reaches the game too.
const KEYS = ['Enter', 'Esc', 'a', 'n', 'h', 'c', 'o', 'x', 'Backspace', 'Left', 'Right',
              'Delete', 'Home', 'End', 'Up', 'Down', 'Space', 'PgUp', 'PgDn', 'Insert', 'F2', 'F4',
              'F5', 'F10', 'F12', '1', '7', 'Z', 'q'];
const TEXT = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-';
// Before a command, tells the page's player not to wait for the game's reaction to it.
const QUICK = '# quick';
// The page's viewport becomes W x H here (a comment to the twin): a resize in the middle of a
// script changes nothing the game does.
const VIEWPORT = /^# viewport (\d+) (\d+)$/;

function makeScript(seed, commands, maxWait) {
  const rnd = random(seed);
  const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
  const pick = (list) => list[Math.floor(rnd() * list.length)];
  const lines = [];
  let held = false;
  let sinceShot = 0;
  let nextShot = int(2, 7);
  const inOptionsArea = ([x, y]) => x >= OPTIONS_AREA[0] && x <= OPTIONS_AREA[2] &&
                                    y >= OPTIONS_AREA[1] && y <= OPTIONS_AREA[3];
  const cell = () => {
    const [c, r] = [int(1, 20), int(1, 20)];
    const jitter = rnd() < 0.25 ? 9 : 0;
    return [190 + 20 * (c - 1) + int(-jitter, jitter), 55 + 20 * (r - 1) + int(-jitter, jitter)];
  };
  const anywhere = () => [int(0, W - 1), int(0, H - 1)];
  const place = () => {
    const roll = rnd();
    if (roll < 0.5) return cell();
    if (roll < 0.62) return pick(Object.values(MENU));
    if (roll < 0.74) return pick(Object.values(ANSWERS));
    if (roll < 0.9) return pick(OPTIONS_PANEL);
    return anywhere();
  };
  const wait = () => {
    const roll = rnd();
    const ms = roll < 0.2 ? 0 : roll < 0.45 ? int(1, 30) : roll < 0.7 ? int(30, 300)
             : roll < 0.85 ? int(300, 900) : roll < 0.95 ? int(900, 2500) : int(0, maxWait);
    return `wait ${Math.min(ms, maxWait)}`;
  };
  const text = () => {
    let t = '';
    for (let n = int(0, 13); n > 0; --n) t += pick(TEXT);
    if (rnd() < 0.2) t = ' '.repeat(int(1, 2)) + t.trimStart();
    return `type ${t}`.trimEnd();
  };
  // After a way to the quit question, mostly an answer that plays on.
  const playOn = () => {
    if (rnd() < 0.85) lines.push(pick(['key n', 'key Esc', `click ${ANSWERS.nie.join(' ')}`]));
  };
  while (lines.length < commands) {
    const roll = rnd();
    if (held) {
      // A held button: a move, a key or a wait meanwhile, then the release.
      if (roll < 0.3) lines.push(`mouse ${cell().join(' ')}`);
      else if (roll < 0.45) lines.push(`key ${pick(['b', 'k', '3'])}`);
      else if (roll < 0.55) lines.push(wait());
      else {
        lines.push('up');
        held = false;
      }
      continue;
    }
    if (roll < 0.34) {
      const at = place();
      lines.push(`click ${at.join(' ')}`);
      if (at === MENU.quit) playOn();
    } else if (roll < 0.5) {
      const key = pick(KEYS);
      lines.push(`key ${key}`);
      if (key === 'Esc') playOn();
    } else if (roll < 0.58) {
      lines.push(text());
    } else if (roll < 0.7) {
      lines.push(wait());
    } else if (roll < 0.78) {
      lines.push(`mouse ${(rnd() < 0.5 ? place() : anywhere()).join(' ')}`);
    } else if (roll < 0.84) {
      let at = place();
      while (inOptionsArea(at)) at = cell();
      lines.push(`mouse ${at.join(' ')}`, 'down');
      held = true;
    } else if (roll < 0.87) {
      // A left click while the right button is held.
      let at = place();
      while (at === MENU.quit) at = cell();
      lines.push('rdown', `click ${at.join(' ')}`, 'rup');
    } else if (roll < 0.9) {
      // The left button pressed and released while the right one is held.
      lines.push('rdown', `mouse ${cell().join(' ')}`, 'down', 'up', 'rup');
    } else if (roll < 0.94) {
      lines.push('rdown', 'rup');
    } else {
      // Clicks in quick succession: the page is given each of them but the last without
      // waiting for the game (a comment to the twin, which always waits).
      for (let n = int(2, 4); n > 1; --n) {
        let at = place();
        while (at === MENU.quit) at = cell();
        lines.push(QUICK, `click ${at.join(' ')}`);
      }
      lines.push(`click ${cell().join(' ')}`);
    }
    // No checkpoint while the left button is held: over a button the game animates the press.
    if (++sinceShot >= nextShot && !held) {
      lines.push('shot');
      sinceShot = 0;
      nextShot = int(2, 7);
    }
  }
  if (held) lines.push('up');
  lines.push('shot');
  return lines;
}

if (options.print !== null) {
  console.log(makeScript(options.print, options.commands, options.maxWait).join('\n'));
  process.exit(0);
}

const [siteDir, game] = positional;
if (!siteDir || !game || positional.length > 2) {
  console.error(usage);
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// The page runs the build the browser can suspend where it can; WEB_PAGE_BUILD=asyncify asks
// for the other (?asyncify), as the browser test does.
const asyncify = process.env.WEB_PAGE_BUILD === 'asyncify';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'gomoku20-differential-'));
const keep = options.keep ? path.resolve(options.keep) : work;
fs.mkdirSync(keep, { recursive: true });

// ---- The twin -------------------------------------------------------------------------------
// Plays the script with numbered shots; returns the pictures taken (the game may end first)
// and whether the game ended.
async function playTwin(lines, dir) {
  let n = 0;
  const script = lines.map((l) => (l === 'shot' ? `shot ${path.join(dir, `twin-${++n}.png`)}` : l));
  const file = path.join(dir, 'script');
  fs.writeFileSync(file, `${script.join('\n')}\n`);
  let stderr = '';
  try {
    ({ stderr } = await promisify(execFile)(game, ['--headless', '--script', file]));
  } catch (e) {
    if (!/program ended with/.test(e.stderr)) throw new Error(`the twin failed: ${e.stderr}`);
    stderr = e.stderr;
  }
  const shots = [];
  for (let i = 1; i <= n && fs.existsSync(path.join(dir, `twin-${i}.png`)); ++i) {
    shots.push(readPng(path.join(dir, `twin-${i}.png`)));
  }
  return { shots, ended: /program ended with/.test(stderr) };
}

// ---- The page ------------------------------------------------------------------------------
// Script key names as the page's keyboard sends them.
const PAGE_KEYS = { Esc: 'Escape', Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp',
                    Down: 'ArrowDown', PgUp: 'PageUp', PgDn: 'PageDown' };

// Resolves once the game has reacted: its events taken in, its picture still for quietMs
// (longer than the game's longest pause within a reaction, a button's pressed look) and the
// game waiting for input (the backend's wait, Module.gomoku.wake), or after maxMs (a game
// that keeps drawing).
function settle(page, quietMs = 320, maxMs = 3000) {
  return page.evaluate((quietMs, maxMs) => new Promise((resolve) => {
    const g = Module.gomoku;
    const start = performance.now();
    let last = null;
    let since = start;
    const tick = () => {
      if (g.ended) {
        resolve();
        return;
      }
      const d = g.sourceCtx.getImageData(0, 0, 640, 480).data;
      let h = 0;
      for (let i = 0; i < d.length; i += 4) {
        h = (Math.imul(h, 31) + ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2])) | 0;
      }
      const now = performance.now();
      if (h !== last || g.events.length > 0) {
        last = h;
        since = now;
      }
      // A game that draws the same picture again and again (a run of button presses, each
      // shown only pressed) looks still, so the game must also be waiting for input.
      if ((now - since >= quietMs && g.wake !== null) || now - start >= maxMs) resolve();
      else setTimeout(tick, 20);
    };
    tick();
  }), quietMs, maxMs);
}

// The text entries' fields: the cursor's underline is the bottom row of its character cell.
const CURSOR_ROWS = [{ y: 275, x0: 270, cells: 12 }, { y: 343, x0: 50, cells: 3 }];

// The pixels that differ, and whether they lie in one cursor cell's underline only.
function compare(a, b) {
  const diff = [];
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) diff.push(i);
  if (diff.length === 0) return { count: 0 };
  const xs = diff.map((i) => i % W);
  const ys = diff.map((i) => Math.floor(i / W));
  const box = [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
  const cursorOnly = CURSOR_ROWS.some((f) => box[1] === f.y && box[3] === f.y &&
    box[0] >= f.x0 && box[2] < f.x0 + 8 * f.cells &&
    Math.floor((box[0] - f.x0) / 8) === Math.floor((box[2] - f.x0) / 8));
  return { count: diff.length, box, cursorOnly };
}

function writePpm(file, pixels) {
  const body = Buffer.alloc(W * H * 3);
  for (let i = 0; i < W * H; ++i) {
    body[i * 3] = pixels[i] >> 16;
    body[i * 3 + 1] = (pixels[i] >> 8) & 255;
    body[i * 3 + 2] = pixels[i] & 255;
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${W} ${H}\n255\n`), body]));
}

// Plays the script on a fresh page; returns the first checkpoint that differs (null when none
// does) and how many were equal but for the cursor's blink.
async function playPage(browser, origin, lines, twin, dir) {
  let blinks = 0;
  const result = (found) => ({ found, blinks });
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  try {
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    await page.goto(`${origin}/?mute${asyncify ? '&asyncify' : ''}`);
    // The script starts once the page's parts after the first picture are in (the move list
    // among them), so that the picture has its place for good.
    await page.waitForFunction(() => window.Module && Module.gomoku && Module.gomoku.firstFrameMs >= 0 &&
                               !!document.getElementById('moves'), { timeout: 15000 });
    const build = await page.evaluate(() => window.gomokuBuild);
    const expected = asyncify ? 'gomoku20' : 'gomoku20-jspi';
    if (build !== expected) throw new Error(`the page runs ${build}, not ${expected}`);
    // A point of the picture where the canvas is now: the page may fit it again to another
    // room (a resize, the controls' line), and a player aims at what is shown.
    const at = async (x, y) => {
      const rect = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
      });
      return [rect[0] + (Number(x) + 0.5) * rect[2] / W, rect[1] + (Number(y) + 0.5) * rect[3] / H];
    };
    await settle(page);
    let shot = 0;
    let rightHeld = false;
    let quick = false;
    for (let index = 0; index < lines.length; ++index) {
      const line = lines[index];
      if (line === QUICK) {
        quick = true;
        continue;
      }
      const viewport = VIEWPORT.exec(line);
      if (viewport) {
        await page.setViewport({ width: Number(viewport[1]), height: Number(viewport[2]),
                                 deviceScaleFactor: 1 });
        await settle(page);
        continue;
      }
      const space = line.indexOf(' ');
      const word = space < 0 ? line : line.slice(0, space);
      const rest = space < 0 ? '' : line.slice(space + 1);
      const args = rest.split(' ');
      switch (word) {
        case 'mouse':
          await page.mouse.move(...await at(args[0], args[1]));
          break;
        case 'click': {
          // The twin releases the button as soon as the game has seen the press: on the page,
          // the press and its release come in one task, and the game is told of the release
          // at its next question after the press. A button held meanwhile makes both a
          // pointermove, as the browser sends a chorded press.
          const [px, py] = await at(args[0], args[1]);
          await page.mouse.move(px, py);
          await page.evaluate((px, py, held) => {
            const canvas = document.getElementById('screen');
            const init = { clientX: px, clientY: py, pointerId: 1, pointerType: 'mouse',
                           isPrimary: true, bubbles: true, cancelable: true, button: 0 };
            const [press, release] = held ? ['pointermove', 'pointermove'] : ['pointerdown', 'pointerup'];
            canvas.dispatchEvent(new PointerEvent(press, { ...init, buttons: held | 1 }));
            canvas.dispatchEvent(new PointerEvent(release, { ...init, buttons: held }));
          }, px, py, rightHeld ? 2 : 0);
          break;
        }
        case 'down':
        case 'up':
        case 'rdown':
        case 'rup':
          if (word.startsWith('r')) rightHeld = word === 'rdown';
          await page.mouse[word.endsWith('down') ? 'down' : 'up']({
            button: word.startsWith('r') ? 'right' : 'left' });
          break;
        case 'key':
          await page.keyboard.press(PAGE_KEYS[rest] || (rest === 'Space' ? ' ' : rest));
          break;
        case 'type':
          await page.keyboard.type(rest);
          break;
        case 'wait':
          await new Promise((resolve) => setTimeout(resolve, Number(rest)));
          break;
        case 'shot':
          break;
        default:
          throw new Error(`the page cannot play "${line}"`);
      }
      if (quick) {
        quick = false;
        continue;
      }
      // Each key may take its time: at the options panel a key also presses the button under
      // the pointer, with its animation.
      const keys = word === 'type' ? [...rest].length : word === 'key' ? 1 : 0;
      await settle(page, 320, 3000 + 700 * keys);
      if (word !== 'shot') continue;
      const ended = await page.evaluate(() => Module.gomoku.ended);
      if (shot >= twin.shots.length) {
        if (!ended) return result({ shot: shot + 1, index, what: 'the twin ended, the page did not' });
        return result(null);
      }
      if (ended && !twin.ended) {
        return result({ shot: shot + 1, index, what: 'the page ended, the twin did not' });
      }
      const mine = await canvasPixels(page);
      const c = compare(mine, twin.shots[shot]);
      ++shot;
      if (c.count > 0 && c.cursorOnly) ++blinks;
      if (c.count > 0 && !c.cursorOnly) {
        writePpm(path.join(dir, `page-${shot}.ppm`), mine);
        writePpm(path.join(dir, `twin-${shot}.ppm`), twin.shots[shot - 1]);
        return result({ shot, index, what: `${c.count} pixels differ within ${c.box.join(',')}` });
      }
    }
    if (problems.length > 0) return result({ shot, index: lines.length, what: problems.join('; ') });
    return result(null);
  } finally {
    await page.close();
  }
}

// ---- The run ----------------------------------------------------------------------------------
const server = await serve(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
// The seeds, unless only scripts were given, and the scripts.
const seeds = [
  ...(options.scripts.length > 0 && !options.seedsGiven ? []
    : Array.from({ length: options.count }, (_, i) => options.first + i)),
  ...options.scripts,
];
// A given script's lines as the generator makes them: `shot` alone, no blank line.
const scriptOf = (seed) => {
  if (typeof seed === 'number') return makeScript(seed, options.commands, options.maxWait);
  return fs.readFileSync(seed, 'utf8').split('\n').map((l) => l.replace(/\r$/, ''))
    .filter((l) => l.trim() !== '' && (l === QUICK || VIEWPORT.test(l) || !l.trimStart().startsWith('#')))
    .map((l) => (/^\s*shot(\s|$)/.test(l) ? 'shot' : l.trim()));
};
const differing = [];
let played = 0;
let blinked = 0;  // checkpoints equal but for the cursor's blink
const started = Date.now();

async function worker() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--mute-audio', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  try {
    while (seeds.length > 0) {
      const seed = seeds.shift();
      const name = typeof seed === 'number' ? `seed-${seed}` : path.basename(seed);
      const dir = fs.mkdtempSync(path.join(work, `${name}-`));
      const lines = scriptOf(seed);
      const twin = await playTwin(lines, dir);
      const { found, blinks } = await playPage(browser, origin, lines, twin, dir);
      blinked += blinks;
      ++played;
      if (found) {
        const kept = path.join(keep, name);
        if (kept !== dir) fs.cpSync(dir, kept, { recursive: true });
        differing.push({ seed, ...found, kept });
        console.log(`${name}: checkpoint ${found.shot} (after line ${found.index + 1}): ` +
                    `${found.what}; script and pictures in ${kept}`);
      } else {
        const but = blinks > 0 ? ` (${blinks} but for the cursor's blink)` : '';
        console.log(`${name}: ${twin.shots.length} checkpoints equal${but}` +
                    `${twin.ended ? ', the game ended' : ''}`);
      }
    }
  } finally {
    await browser.close();
  }
}

try {
  await Promise.all(Array.from({ length: Math.min(options.jobs, seeds.length) }, worker));
} finally {
  server.close();
}
const seconds = ((Date.now() - started) / 1000).toFixed(0);
const range = [
  ...(options.scripts.length > 0 && !options.seedsGiven ? []
    : [`${options.first}..${options.first + options.count - 1}`]),
  ...options.scripts.map((f) => path.basename(f)),
].join(', ');
// The work folder goes unless it holds the differing seeds (no --keep was given).
if (options.keep || differing.length === 0) fs.rmSync(work, { recursive: true, force: true });
if (differing.length > 0) {
  console.log(`FAIL: ${differing.length} of ${played} runs (${range}) differ: ` +
              `${differing.map((d) => d.seed).join(' ')} (${seconds} s)`);
  process.exit(1);
}
console.log(`ok: ${played} runs (${range}), every checkpoint of the page equals the twin's ` +
            `(${blinked} but for the cursor's blink; ${seconds} s)`);
