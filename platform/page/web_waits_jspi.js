// SPDX-License-Identifier: MIT
// The backend's waits for the page built for JavaScript Promise Integration
// (gomoku20-jspi.js): each returns the promise of web_backend.js, and the browser suspends the
// program until it settles (the page wraps these imports in WebAssembly.Suspending, and runs
// main through WebAssembly.promising: app/web/page.js).

mergeInto(LibraryManager.library, {
  JsWaitForInput__deps: ['$untilInput'],
  JsWaitForInput: function (ms) {
    return untilInput(ms);
  },

  JsYield__deps: ['$afterPageTasks'],
  JsYield: function () {
    return afterPageTasks();
  },

  JsSleep__deps: ['$afterMs'],
  JsSleep: function (ms) {
    return afterMs(ms);
  },

  // The exit ends the promise of main, which the page expects.
  JsLeaveForExit: function () {},
});
