// SPDX-License-Identifier: MIT
// The backend's waits for the page built with Asyncify (gomoku20.js): each unwinds the
// program's stack, lets the promise of web_backend.js settle, and winds it back.

mergeInto(LibraryManager.library, {
  // Waits until an event arrives or ms pass (ms < 0: until an event arrives, with no timer).
  JsWaitForInput__deps: ['$Asyncify', '$untilInput'],
  JsWaitForInput: function (ms) {
    return Asyncify.handleAsync(() => untilInput(ms));
  },

  // Lets the browser run its tasks (events, painting) and comes back at once.
  JsYield__deps: ['$Asyncify', '$afterPageTasks'],
  JsYield: function () {
    return Asyncify.handleAsync(() => afterPageTasks());
  },

  JsSleep__deps: ['$Asyncify', '$afterMs'],
  JsSleep: function (ms) {
    return Asyncify.handleAsync(() => afterMs(ms));
  },

  // Before the exit: the exit then unwinds through the runtime's own timer callback, which
  // takes it as the end of the program rather than as an error of the page.
  JsLeaveForExit__deps: ['emscripten_sleep'],
  JsLeaveForExit: function () {
    return _emscripten_sleep(0);
  },
});
