// SPDX-License-Identifier: MIT
// The game built for JavaScript Promise Integration (gomoku20-jspi.js): the browser suspends
// the program where it waits, instead of Asyncify unwinding its stack. The page's head picks
// that build where the browser has WebAssembly.Suspending and WebAssembly.promising (and no
// ?asyncify asks for the other); page.js wraps the waiting imports as it instantiates the
// module, and starts main itself once the runtime is ready (the build does not run it:
// -sINVOKE_RUN=0).

// The backend's function that returns a promise to wait on (platform/page/web_waits_jspi.js),
// by the name the runtime gives it.
const waits = new Set(['_JsWait']);

// The imports with the wait wrapped so that the program is suspended until its
// promise settles. The imports' own names are the runtime's short ones; the functions keep
// theirs.
export function suspendingImports(imports, wasm) {
  const out = {};
  for (const [module, fields] of Object.entries(imports)) {
    out[module] = {};
    for (const [name, value] of Object.entries(fields)) {
      out[module][name] = typeof value === 'function' && waits.has(value.name)
        ? new wasm.Suspending(value) : value;
    }
  }
  return out;
}

// Starts the program's main with the arguments, through wasm.promising, once the runtime has
// been made (Module.asm, its exports; Module.stackAlloc and the heap views). The exit ends
// main's promise with the runtime's ExitStatus, which is the end the page expects; anything
// else is reported.
export function startMain(module, args, wasm, report) {
  // The export behind Module._main: the runtime's wrapper looks it up in Module.asm by its
  // short name on the first call, so that lookup is made once on a stand-in, without running
  // anything.
  const exportsOf = module.asm;
  let name = null;
  module.asm = new Proxy({}, {
    get(target, key) {
      name = key;
      return () => 0;
    },
  });
  module._main();
  module.asm = exportsOf;
  const main = wasm.promising(exportsOf[name]);
  const words = ['./this.program', ...args];
  const argv = module.stackAlloc((words.length + 1) * 4);
  const encoder = new TextEncoder();
  words.forEach((word, i) => {
    const bytes = encoder.encode(`${word}\0`);
    const at = module.stackAlloc(bytes.length);
    module.HEAPU8.set(bytes, at);
    module.HEAP32[(argv >> 2) + i] = at;
  });
  module.HEAP32[(argv >> 2) + words.length] = 0;
  return main(words.length, argv).catch((e) => {
    if (!(e && e.name === 'ExitStatus')) report(e);
  });
}
