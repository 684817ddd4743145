// SPDX-License-Identifier: MIT
// The backend's waits for the page built for JavaScript Promise Integration
// (gomoku20-jspi.js): the wait returns the promise of web_backend.js, and the browser suspends
// the program until it settles (the page wraps this import in WebAssembly.Suspending, and runs
// main through WebAssembly.promising: app/web/page.js).

mergeInto(LibraryManager.library, {
  JsWait__deps: ['$untilWaitOver'],
  JsWait: function (kind, ms) {
    return untilWaitOver(kind, ms);
  },

  // The exit ends the promise of main, which the page expects.
  JsLeaveForExit: function () {},
});
