// SPDX-License-Identifier: MIT
// The layout around the picture at the five sizes the browser test plays (a laptop, another,
// a 4K screen, a phone upright and on its side): the help over the game with the controls
// free and at least half the screen to read in, the loupe near the finger, never under it.
import assert from 'node:assert/strict';
import test from 'node:test';

import { LOUPE_CSS, helpBox, loupePlace } from '../../../app/web/layout.js';

// The controls' box at each size as the page's style lays them out (under the picture, or
// beside it on a phone on its side), measured in Chromium.
const SIZES = [
  { name: '1366x768', width: 1366, height: 768, bar: { left: 0, top: 716, width: 1366, height: 52 },
    help: { left: 0, top: 0, width: 1366, height: 716 } },
  { name: '1280x800', width: 1280, height: 800, bar: { left: 0, top: 721, width: 1280, height: 79 },
    help: { left: 0, top: 0, width: 1280, height: 721 } },
  { name: '3840x2160', width: 3840, height: 2160, bar: { left: 0, top: 2108, width: 3840, height: 52 },
    help: { left: 0, top: 0, width: 3840, height: 2108 } },
  // Upright the controls follow the picture: the help takes the whole screen.
  { name: '390x844', width: 390, height: 844, bar: { left: 0, top: 293, width: 390, height: 247 },
    help: { left: 0, top: 0, width: 390, height: 844 } },
  // On its side the controls stand beside the picture: the help takes the screen's height.
  { name: '844x390', width: 844, height: 390, bar: { left: 520, top: 0, width: 324, height: 390 },
    help: { left: 0, top: 0, width: 520, height: 390 } },
];

test('the help at each size', () => {
  for (const s of SIZES) {
    const box = helpBox(s.width, s.height, s.bar);
    assert.deepEqual(box, s.help, s.name);
    // Never over the controls (unless it takes the whole screen), never less than half of it.
    const whole = box.width === s.width && box.height === s.height;
    const overlaps = box.left < s.bar.left + s.bar.width && s.bar.left < box.left + box.width &&
                     box.top < s.bar.top + s.bar.height && s.bar.top < box.top + box.height;
    assert.ok(whole || !overlaps, `${s.name}: the help covers the controls`);
    assert.ok(box.width * box.height >= s.width * s.height / 2, `${s.name}: the help is small`);
  }
});

test('the loupe at each size: on the page, never under the finger', () => {
  for (const s of SIZES) {
    for (const x of [0, 30, s.width / 2, s.width - 30, s.width]) {
      for (const y of [0, 30, 150, 200, s.height / 2, s.height - 1]) {
        const p = loupePlace(x, y, s.width);
        const where = `${s.name}, finger at ${x},${y}: loupe at ${p.left},${p.top}`;
        assert.ok(p.top >= 0 && p.left >= 0 && p.left + LOUPE_CSS <= s.width, where);
        const under = p.left <= x && x < p.left + LOUPE_CSS && p.top <= y && y < p.top + LOUPE_CSS;
        assert.ok(!under, where);
        // Above the finger wherever there is room for it there.
        if (y >= 40 + LOUPE_CSS + 4) assert.ok(p.top + LOUPE_CSS <= y, where);
      }
    }
  }
});
