// SPDX-License-Identifier: MIT
// eslint's configuration for every JavaScript file of the project (tests/web/lint.sh runs it
// from the project's root): the recommended rules and a few of style, with the globals each
// kind of file sees.
import js from '@eslint/js';
import globals from 'globals';

// What the emscripten runtime gives a --js-library's functions, and the library functions of
// web_backend.js that the waits' libraries name in their __deps.
const emscripten = Object.fromEntries([
  'mergeInto', 'LibraryManager', 'Module', 'Asyncify', 'HEAPF64', 'HEAPF32', 'HEAP32', 'HEAPU8',
  'stringToUTF8', 'UTF8ToString', '_emscripten_sleep', 'untilInput', 'afterPageTasks', 'afterMs',
  'untilWaitOver',
].map((name) => [name, 'readonly']));
const browser = globals.browser;

const style = {
  'no-var': 'error',
  'prefer-const': 'error',
  eqeqeq: ['error', 'always', { null: 'ignore' }],
  'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
  curly: ['error', 'multi-line'],
};

export default [
  js.configs.recommended,
  { rules: style },
  {
    files: ['app/web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: browser },
  },
  // The service worker, linted from its template (app/web/sw.js.in) with its blanks filled.
  {
    files: ['app/web/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['platform/page/**/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...browser, ...emscripten } },
  },
  // The tests and the bench run in node and hand functions to the page, which run there.
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...browser, Module: 'readonly' } },
  },
];
