// SPDX-License-Identifier: MIT
// The page's first script, carried in its head by the site's build: it picks the game's build
// before anything else is fetched. Where the browser has both halves of JavaScript Promise
// Integration (WebAssembly.Suspending and WebAssembly.promising) it is the build the browser
// suspends at its waits, which the page carries in itself (carried.js), unless ?asyncify asks
// for the other. Else it is the build with Asyncify, whose module is fetched and compiled from
// here, beside the download of its script and the rest of the page; page.js takes both.
const suspends = typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' &&
  typeof WebAssembly.promising === 'function';
const build = suspends && !new URLSearchParams(window.location.search).has('asyncify')
  ? 'gomoku20-jspi' : 'gomoku20';
window.gomokuBuild = build;
if (build === 'gomoku20') {
  const code = typeof WebAssembly === 'object' && WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(window.fetch(`${build}.wasm`, { credentials: 'same-origin' }))
    : null;
  // A failed compile is page.js's to handle, when it takes the promise.
  if (code) code.catch(() => {});
  window.gomokuCode = code;
  const script = document.createElement('link');
  script.rel = 'preload';
  script.as = 'script';
  script.href = `${build}.js`;
  document.head.appendChild(script);
}
