// SPDX-License-Identifier: MIT
// The keyboard's rules: which keys are the page's and which the game's, and that no use of a
// control with the mouse or a finger leaves the keys in it; closing the help gives them back
// to the picture.
import assert from 'node:assert/strict';
import test from 'node:test';

import { createHelp } from '../../../app/web/help.js';
import { keyRoute, returnKeysFrom } from '../../../app/web/keys.js';
import { words } from '../../../app/web/words.js';
import { FakeDocument } from './fake_dom.mjs';

test('where each key goes', () => {
  const at = { altKey: false, onControl: false, helpOpen: false, typing: false };
  const cases = [
    [{ key: 'a' }, 'game'],
    [{ key: 'Enter' }, 'game'],
    [{ key: '?' }, 'openHelp'],
    [{ key: '?', typing: true }, 'game'],  // a character of the name
    [{ key: 'F1', typing: true }, 'openHelp'],
    [{ key: 'F1', helpOpen: true }, 'closeHelp'],
    [{ key: 'Escape', helpOpen: true }, 'closeHelp'],
    [{ key: '?', helpOpen: true }, 'page'],
    [{ key: 'a', helpOpen: true }, 'page'],
    [{ key: 'Enter', helpOpen: true }, 'page'],
    [{ key: 'F11', helpOpen: true }, 'game'],  // fullscreen is the backend's
    [{ key: 'Enter', altKey: true, helpOpen: true }, 'game'],
    [{ key: 'Tab' }, 'page'],
    [{ key: 'Enter', onControl: true }, 'page'],
    [{ key: ' ', onControl: true }, 'page'],
    [{ key: 'F11', onControl: true }, 'game'],
    [{ key: 'Escape' }, 'game'],
    // The board in words, and a cell asked about: the page's, at the board and in an entry.
    [{ key: 'F2' }, 'readBoard'],
    [{ key: 'F2', typing: true }, 'readBoard'],
    [{ key: 'F3' }, 'askCell'],
    [{ key: 'F3', onControl: true }, 'askCell'],
    [{ key: 'F2', helpOpen: true }, 'page'],
  ];
  for (const [key, want] of cases) assert.equal(keyRoute({ ...at, ...key }), want, JSON.stringify(key));
});

// The page's parts the help and the controls use.
function page() {
  const doc = new FakeDocument([['div', 'game'], ['canvas', 'screen'], ['input', 'typing'], ['section', 'helpPanel'],
                                ['div', 'bar']]);
  const panel = doc.byId.helpPanel;
  doc.add('h2', 'helpTitle', panel);
  doc.add('button', 'helpClose', panel);
  doc.add('div', 'helpBody', panel);
  panel.hidden = true;
  const bar = doc.byId.bar;
  for (const [tag, id] of [['button', 'helpButton'], ['button', 'language'], ['input', 'sound'],
                           ['button', 'keyboard']]) doc.add(tag, id, bar);
  const label = doc.add('label', 'soundLabel', bar);
  label.control = doc.byId.sound;
  doc.add('span', 'soundText', label);
  doc.defaultView = { innerWidth: 1366, innerHeight: 768 };
  bar.rect = { left: 0, top: 716, width: 1366, height: 52 };
  const $ = (id) => doc.getElementById(id);
  const help = createHelp(doc, $, {
    lang: () => 'en', words: () => words.en, glossary: () => ({}), glossaryLoaded: () => true, ended: () => false,
  });
  returnKeysFrom(bar, $('screen'));
  // The Keyboard button sends the keys to the typing field, as the page's does.
  $('keyboard').addEventListener('click', () => $('typing').focus());
  return { doc, $, help };
}

// A click as the mouse or a finger makes it: the control takes the focus without a ring.
function click(element, byKeyboard = false) {
  const label = element.closest('label');
  const control = label ? label.control : element;
  control.focus();
  control.focusRing = byKeyboard;
  element.dispatch('click');
}

test('after a control is used with the mouse or a finger, the keys go back to the game', () => {
  const { doc, $ } = page();
  for (const id of ['language', 'sound', 'soundLabel', 'soundText']) {
    $('screen').focus();
    click($(id));
    assert.equal(doc.activeElement.id, 'screen', `after a click on ${id}`);
  }
  // Used from the keyboard, the control keeps the focus (Tab goes on from there).
  click($('language'), true);
  assert.equal(doc.activeElement.id, 'language');
  // A control that sends the focus on keeps it there.
  click($('keyboard'));
  assert.equal(doc.activeElement.id, 'typing');
});

test('closing the help gives the keyboard to the picture', () => {
  const { doc, $, help } = page();
  const ways = {
    'the Close button': () => click($('helpClose')),
    'the Help button': () => click($('helpButton')),
    'a key (Esc, F1)': () => help.close(),
  };
  for (const [way, close] of Object.entries(ways)) {
    $('screen').focus();
    click($('helpButton'));
    assert.ok(help.isOpen(), `the Help button opens the help (${way})`);
    assert.equal(doc.activeElement.id, 'helpClose');
    assert.equal($('game').inert, true);
    close();
    assert.ok(!help.isOpen(), way);
    assert.equal($('game').inert, false);
    assert.equal(doc.activeElement.id, 'screen', `closed by ${way}`);
  }
  // Opened from a control reached by the keyboard, too.
  $('language').focus();
  help.open();
  help.close();
  assert.equal(doc.activeElement.id, 'screen');
  // Above the controls the help leaves them in reach; over them (a phone upright, the controls
  // right under the picture) it takes them out of reach while it is open.
  help.open();
  assert.equal($('bar').inert, false);
  help.close();
  doc.defaultView = { innerWidth: 390, innerHeight: 844 };
  $('bar').rect = { left: 0, top: 293, width: 390, height: 247 };
  help.open();
  assert.equal($('bar').inert, true);
  help.close();
  assert.equal($('bar').inert, false);
  // Where the typing field had the keys (a touch screen's keyboard), they go back there.
  $('typing').focus();
  help.open();
  help.close();
  assert.equal(doc.activeElement.id, 'typing');
});

test('the help shows the touch screen\'s rows', () => {
  const { $, help } = page();
  help.open();
  const text = (e) => (e.children || []).map((c) => c.textContent + text(c)).join(' ');
  for (const [term, meaning] of words.en.touchRows) {
    assert.ok(text($('helpBody')).includes(term) && text($('helpBody')).includes(meaning), term);
  }
});
