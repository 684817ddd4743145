// SPDX-License-Identifier: MIT
// The backend's waits for the page built with Asyncify (gomoku20.js): each unwinds the
// program's stack, lets the promise of web_backend.js settle, and winds it back.

mergeInto(LibraryManager.library, {
  // Waits for input, lets the browser run its tasks (events, painting) or sleeps: see
  // untilWaitOver in web_backend.js.
  JsWait__deps: ['$Asyncify', '$untilWaitOver'],
  JsWait: function (kind, ms) {
    return Asyncify.handleAsync(() => untilWaitOver(kind, ms));
  },

  // Before the exit: the exit then unwinds through the runtime's own timer callback, which
  // takes it as the end of the program rather than as an error of the page.
  JsLeaveForExit__deps: ['emscripten_sleep'],
  JsLeaveForExit: function () {
    return _emscripten_sleep(0);
  },
});
