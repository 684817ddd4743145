// SPDX-License-Identifier: MIT
// The build the page carries: the site's page made with the carried files filled in, and the
// carried module's bytes read back from it.
import assert from 'node:assert/strict';
import test from 'node:test';

import { base64Bytes, compileCarried } from '../../../app/web/carried.js';
import { makePage } from '../../../app/web/make_page.mjs';

const bytes = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0, 255, 128, 60, 47]);
const files = {
  'boot.js': '(()=>{window.b=1})();\n',
  'game.wasm': bytes,
  'game.js': 'var Module=Module||{};\n',
};
const read = (name) => {
  if (!(name in files)) throw new Error(`no ${name}`);
  return Buffer.from(files[name]);
};

test('the marked scripts are filled in, the comments left out, and the module reads back', () => {
  const source = `<head>
  <!-- a comment
       of two lines -->
<script src="boot.js" data-inline></script>
<style>
  /* a rule's comment */
  p { margin: 0; }
</style>
</head><body>
<script type="application/octet-stream" id="gomokuModule" data-build="game"
        data-inline-base64="game.wasm"></script>
<script type="text/plain" id="gomokuScript" data-build="game" data-inline-text="game.js"></script>
</body>`;
  const { page, problems } = makePage(source, read);
  assert.deepEqual(problems, []);
  assert.doesNotMatch(page, /comment|data-inline/);
  assert.match(page, /<script>\(\(\)=>\{window\.b=1\}\)\(\);<\/script>/);
  assert.match(page, /<script type="text\/plain" id="gomokuScript" data-build="game">var Module=Module\|\|\{\};<\/script>/);
  const text = /id="gomokuModule" data-build="game">([^<]*)</.exec(page)[1];
  const withoutFromBase64 = class extends Uint8Array {};
  withoutFromBase64.fromBase64 = undefined;
  const atob = (t) => Buffer.from(t, 'base64').toString('latin1');
  assert.deepEqual([...base64Bytes(`\n${text}\n`, atob, withoutFromBase64)], [...bytes]);
});

test('a carried text that would end its element or change its reading fails, as does a mark left', () => {
  const cases = [
    ['game.js', 'x = "</SCRIPT>";', /game\.js holds/],
    ['game.js', 'x = "<!--";', /game\.js holds/],
    ['boot.js', 'x = "</script";', /boot\.js holds/],
  ];
  for (const [name, text, expected] of cases) {
    const source = name === 'boot.js' ? '<script src="boot.js" data-inline></script>'
      : '<script type="text/plain" data-inline-text="game.js"></script>';
    const { problems } = makePage(source, () => Buffer.from(text));
    assert.match(problems.join(), expected, text);
  }
  const { problems } = makePage('<script data-inline src="boot.js"></script>', read);
  assert.match(problems.join(), /a mark the build does not fill/);
});

test('the page is all ASCII: the markup\'s other characters become references, elsewhere they fail', () => {
  const made = makePage('<title>Piškvorky</title>\n<p title="“x”">Tab to “Play”.</p>', read);
  assert.deepEqual(made.problems, []);
  assert.equal(made.page, '<title>Pi&#x161;kvorky</title>\n<p title="&#x201c;x&#x201d;">Tab to &#x201c;Play&#x201d;.</p>');
  const cases = [
    ['<style>p::before { content: "“"; }</style>', () => Buffer.from(''), /a style holds a character beyond ASCII/],
    ['<script src="boot.js" data-inline></script>', () => Buffer.from('x = "“";'), /boot\.js holds a character beyond ASCII/],
    ['<script type="text/plain" data-inline-text="game.js"></script>', () => Buffer.from('// č'), /game\.js holds a character/],
  ];
  for (const [source, readText, expected] of cases) assert.match(makePage(source, readText).problems.join(), expected, source);
});

test('the carried module compiles from its text at once, and a text that is no module rejects', async () => {
  // The least module: its magic number and version, nothing else.
  const module = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]).toString('base64');
  const atob = (t) => Buffer.from(t, 'base64').toString('latin1');
  const carried = (text) => ({ code: { text } });
  assert.ok(compileCarried(carried(`\n${module}\n`), atob, WebAssembly) instanceof WebAssembly.Module);
  await assert.rejects(compileCarried(carried(bytes.toString('base64')), atob, WebAssembly));
  const throwing = () => { throw new Error('not base64'); };
  await assert.rejects(compileCarried(carried('*'), throwing, WebAssembly));
  // A browser that will not compile it at once compiles it asynchronously.
  const limited = {
    Module: function () { throw new RangeError('too large to compile here'); },
    compile: (b) => WebAssembly.compile(b),
  };
  assert.ok(await compileCarried(carried(module), atob, limited) instanceof WebAssembly.Module);
});
