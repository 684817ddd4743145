// SPDX-License-Identifier: MIT
// The contract between the game and the page (docs/web.md) against the code on both sides:
// every hook the backend calls is written down and the page defines it, every member of
// Module.gomoku that the page, the browser test or the bench reads is written down and the
// backend sets it. And the page's head preloads every module the page loads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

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

test('the page preloads every module it loads, and no other', () => {
  const html = read('app/web/index.html');
  const preloaded = names(html, /<link rel="modulepreload" href="([\w-]+\.js)">/g);
  const imported = new Set(['page.js']);
  for (const f of modules) {
    for (const m of read('app/web/' + f).matchAll(/^import .* from '\.\/([\w-]+\.js)';$/gm)) imported.add(m[1]);
  }
  assert.deepEqual(sorted(preloaded), sorted(imported));
  assert.deepEqual(sorted(imported), sorted(modules));
});

test('docs/web.md names the job of every module, and of no other', () => {
  const table = docs.slice(docs.indexOf('| Module | Its job |'));
  const listed = names(table.slice(0, table.indexOf('\n\n')), /^\| `([\w-]+\.js)` \|/gm);
  assert.deepEqual(sorted(listed), sorted(modules));
});
