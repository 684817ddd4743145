// SPDX-License-Identifier: MIT
// The contract between the game and the page (docs/web.md) against the code on both sides:
// every hook the backend calls is written down and the page defines it, every member of
// Module.gomoku that the page, the browser test or the bench reads is written down and the
// backend sets it. And the page carries the modules of its first picture, and loads the rest after it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

import { attributeWords, elementWords, words } from '../../../app/web/words.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');
const names = (text, pattern) => new Set([...text.matchAll(pattern)].map((m) => m[1]));
const sorted = (set) => [...set].sort();

const docs = read('docs/web.md');
const backend = read('platform/page/web_backend.js');
const modules = fs.readdirSync(path.join(root, 'app/web')).filter((f) => f.endsWith('.js'));
const pageCode = modules.map((f) => read('app/web/' + f)).join('\n');

const documentedHooks = names(docs, /^- `Module\.gomokuPage\.(\w+)\(/gm);
const documentedMembers = names(docs, /^- `Module\.gomoku\.(\w+)/gm);

test('the contract is written down', () => {
  assert.ok(documentedHooks.size >= 5, sorted(documentedHooks).join());
  assert.ok(documentedMembers.size >= 10, sorted(documentedMembers).join());
});

test('every hook the backend calls is written down, and the page defines each', () => {
  const called = names(backend, /(?:page\(\)|Module\.gomokuPage)\.(\w+)\(/g);
  assert.deepEqual(sorted(called), sorted(documentedHooks));
  const page = read('app/web/page.js');
  const block = page.slice(page.indexOf('gomokuPage: {'));
  for (const hook of documentedHooks) {
    assert.match(block, new RegExp('^\\s+' + hook + '[(:]', 'm'), 'page.js defines ' + hook);
  }
});

test('every member of Module.gomoku read outside the backend is written down and set', () => {
  const outside = [pageCode, read('tests/web/web_test.mjs'), read('bench/web_bench.mjs')].join('\n');
  const read_ = new Set([
    ...names(outside, /Module\.gomoku\.(\w+)/g),
    // The page's modules name the game's object game or g.
    ...names(pageCode, /\b(?:g|game|game\(\))\.(\w+)/g),
  ]);
  for (const member of read_) {
    assert.ok(documentedMembers.has(member), 'Module.gomoku.' + member + ' is written down');
  }
  const literal = backend.slice(backend.indexOf('const g = {'), backend.indexOf('Module.gomoku = g;'));
  const set = new Set([...names(literal, /\b(\w+):/g), ...names(backend, /\bg\.(\w+) =/g)]);
  for (const member of documentedMembers) {
    assert.ok(set.has(member), 'the backend sets Module.gomoku.' + member);
  }
});

// The modules of the first picture are carried in the page (its scripts marked data-inline, with
// what they import); the rest (controls.js, rest.js, offline.js and what they import) is
// imported after it.
test('the page carries the modules of its first picture, and the rest comes after it', () => {
  const html = read('app/web/index.html');
  const carried = [...html.matchAll(/<script src="([\w-]+\.js)" data-inline><\/script>/g)].map((m) => m[1]);
  assert.deepEqual(carried, ['boot.js', 'start.js']);
  const importsOf = (f) => [...read('app/web/' + f).matchAll(/^import .* from '\.\/([\w-]+\.js)';$/gm)].map((m) => m[1]);
  const closure = (...starts) => {
    const seen = new Set();
    const visit = (f) => {
      if (seen.has(f)) return;
      seen.add(f);
      importsOf(f).forEach(visit);
    };
    starts.forEach(visit);
    return seen;
  };
  const first = closure(...carried);
  const later = [...read('app/web/page.js').matchAll(/import\('\.\/([\w-]+\.js)'\)/g)].map((m) => m[1]);
  assert.deepEqual(sorted(later), ['controls.js', 'offline.js', 'rest.js']);
  assert.deepEqual(sorted(new Set([...first, ...closure(...later)])), sorted(modules));
  for (const f of ['controls.js', 'news.js', 'words.js', 'words_en.js', 'words_sk.js', 'words_cs.js',
                   'offline.js', 'rest.js', 'help.js', 'moves.js', 'record.js', 'loupe.js', 'layout.js']) {
    assert.ok(!first.has(f), f + ' waits for the first picture');
  }
  assert.doesNotMatch(html, /glossary\.js|id="helpPanel"|id="moves"|modulepreload/);
});

// Until the controls come the page's markup shows their words in English, in its texts and in
// its attributes (tooltips, names read out): the same as words_en.js, so that an English page
// keeps them when the controls come.
test('the markup\'s words are words_en.js\'s', () => {
  const html = read('app/web/index.html');
  const shown = (id) => {
    const m = html.match(new RegExp(`<\\w+ id="${id}"[^>]*>([^<]*)<`));
    return m ? m[1] : `no element ${id}`;
  };
  const ids = { ...elementWords, hint: 'hintMouse', endedText: 'ended' };
  for (const [id, name] of Object.entries(ids)) assert.equal(shown(id), words.en[name], id);
  for (const [id, attributes] of Object.entries(attributeWords)) {
    for (const [attribute, name] of Object.entries(attributes)) {
      const m = html.match(new RegExp(`<\\w+ id="${id}"[^>]*\\s${attribute}="([^"]*)"`));
      assert.equal(m ? m[1] : `no ${attribute} on ${id}`, words.en[name], id + ' ' + attribute);
    }
  }
});

test('docs/web.md names the job of every module, and of no other', () => {
  const table = docs.slice(docs.indexOf('| Module | Its job |'));
  const listed = names(table.slice(0, table.indexOf('\n\n')), /^\| `([\w-]+\.js)` \|/gm);
  assert.deepEqual(sorted(listed), sorted(modules));
});
