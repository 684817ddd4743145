// SPDX-License-Identifier: MIT
// The build the browser suspends: which imports are wrapped, and how main is started.
import assert from 'node:assert/strict';
import test from 'node:test';

import { startMain, suspendingImports } from '../../../app/web/suspend.js';

class Suspending {
  constructor(fn) {
    this.fn = fn;
  }
}

test('only the wait is wrapped, found by its own name under the short one', () => {
  function _JsWait() {}
  function _JsPutImage() {}
  function _JsLeaveForExit() {}
  const imports = { a: { x: _JsWait, z: _JsPutImage, y: _JsLeaveForExit, B: 7 } };
  const out = suspendingImports(imports, { Suspending });
  assert.ok(out.a.x instanceof Suspending);
  assert.equal(out.a.x.fn, _JsWait);
  assert.equal(out.a.z, _JsPutImage);
  assert.equal(out.a.y, _JsLeaveForExit);
  assert.equal(out.a.B, 7);
  assert.equal(imports.a.x, _JsWait);  // the runtime's own object is left alone
});

// A runtime's Module as far as startMain uses it: the exports, the lazy wrapper of main, a
// stack that grows down from the end of a small heap.
function fakeModule() {
  const heap = new ArrayBuffer(1024);
  let top = heap.byteLength;
  const called = [];
  const module = {
    HEAPU8: new Uint8Array(heap),
    HEAP32: new Int32Array(heap),
    stackAlloc: (n) => (top = (top - n) & ~3),
    asm: Object.freeze({ D: (argc, argv) => called.push([argc, argv]), G: () => 0 }),
  };
  module._main = function () {
    return (module._main = module.asm.D).apply(null, arguments);
  };
  return { module, called };
}

const cString = (module, at) => {
  let end = at;
  while (module.HEAPU8[end] !== 0) ++end;
  return new TextDecoder().decode(module.HEAPU8.subarray(at, end));
};

test('main is the export behind Module._main, started through promising with its arguments', async () => {
  const { module, called } = fakeModule();
  const exportsOf = module.asm;
  let wrapped = null;
  const promising = (fn) => {
    wrapped = fn;
    return async (...args) => fn(...args);
  };
  await startMain(module, ['--mute', 'ľ'], { promising }, assert.fail);
  assert.equal(wrapped, exportsOf.D);
  assert.equal(module.asm, exportsOf);
  assert.equal(called.length, 1);
  const [argc, argv] = called[0];
  assert.equal(argc, 3);
  const words = [0, 1, 2].map((i) => cString(module, module.HEAP32[(argv >> 2) + i]));
  assert.deepEqual(words, ['./this.program', '--mute', 'ľ']);
  assert.equal(module.HEAP32[(argv >> 2) + 3], 0);
});

test('the exit ends main quietly; anything else is reported', async () => {
  for (const [error, reported] of [[{ name: 'ExitStatus', status: 0 }, false], [new Error('trap'), true]]) {
    const { module } = fakeModule();
    const seen = [];
    const promising = () => async () => {
      throw error;
    };
    await startMain(module, [], { promising }, (e) => seen.push(e));
    assert.deepEqual(seen, reported ? [error] : []);
  }
});
