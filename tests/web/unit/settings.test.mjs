// SPDX-License-Identifier: MIT
// The page's settings and its address: the kept switches, the game's command line, the language.
import assert from 'node:assert/strict';
import test from 'node:test';

import { createSettings, gameArguments, searchOf } from '../../../app/web/settings.js';
import { chooseLanguage, endedText, words } from '../../../app/web/words.js';

const storage = () => {
  const kept = new Map();
  return { kept, getItem: (k) => (kept.has(k) ? kept.get(k) : null), setItem: (k, v) => kept.set(k, v) };
};

test('the switches are kept under the game\'s prefix; a browser that refuses storage keeps nothing', () => {
  const s = storage();
  const settings = createSettings(() => s);
  settings.set('sound', 'off');
  assert.deepEqual([...s.kept], [['gomoku20.sound', 'off']]);
  assert.equal(settings.get('sound'), 'off');
  assert.equal(settings.get('wholePixels'), null);
  const denied = () => { throw new Error('denied'); };
  // Its getItem and setItem refuse, or already its window.localStorage does.
  for (const refusing of [createSettings(() => ({ getItem: denied, setItem: denied })), createSettings(denied)]) {
    refusing.set('sound', 'off');
    assert.equal(refusing.get('sound'), null);
  }
});

test('the game\'s command line from the address and the kept Sound switch', () => {
  const cases = [
    ['', null, []],
    ['?mute', null, ['--mute']],
    ['', 'off', ['--mute']],
    ['?nomouse', 'on', ['--no-mouse']],
    ['?mute&nomouse&lang=sk', null, ['--mute', '--no-mouse']],
  ];
  for (const [search, sound, want] of cases) {
    const s = storage();
    if (sound) s.setItem('gomoku20.sound', sound);
    assert.deepEqual(gameArguments(new URLSearchParams(search), createSettings(() => s)), want, `${search} ${sound}`);
  }
});

test('a switch in the address is written bare', () => {
  assert.equal(searchOf(new URLSearchParams('nomouse=&lang=sk')), '?nomouse&lang=sk');
  assert.equal(searchOf(new URLSearchParams('lang=en&mute')), '?lang=en&mute');
  assert.equal(searchOf(new URLSearchParams('')), '');
});

test('the page\'s language: asked for, else the browser\'s', () => {
  assert.equal(chooseLanguage('sk', ['en-US']), 'sk');
  assert.equal(chooseLanguage('en', ['sk-SK']), 'en');
  assert.equal(chooseLanguage('de', ['sk-SK', 'en']), 'sk');
  assert.equal(chooseLanguage(null, ['sk']), 'sk');
  assert.equal(chooseLanguage(null, ['skx']), 'en');
  assert.equal(chooseLanguage(null, ['en-GB', 'sk']), 'en');
  assert.equal(chooseLanguage(null, []), 'en');
});

test('the end of the game in words', () => {
  assert.equal(endedText(words.en, 0), 'The game has ended.');
  assert.equal(endedText(words.sk, 203), 'Hre došla pamäť (chyba 203).');
  assert.equal(endedText(words.en, 3), 'The game stopped (exit code 3).');
});
