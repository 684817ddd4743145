// SPDX-License-Identifier: MIT
// The page around the game: hands the game its Module and starts it (the contract between the
// two is written down in docs/web.md). It runs at the end of the page's markup (start.js),
// before the game's script, and so sets up everything that the script reads, and the page's
// key rules, which hold from the first key the game can read. Everything else waits for the
// game's first picture: then the controls, the line under the picture, the language, the help,
// the moves and the loupe (controls.js, rest.js) are fetched and started, and the service
// worker is registered (offline.js).
import { carriedBuild, compileCarried, runCarriedScript } from './carried.js';
import { installKeys } from './keys.js';
import { createSettings, gameArguments } from './settings.js';
import { startMain, suspendingImports } from './suspend.js';

// How long the parts after the first picture wait at most for that picture to be painted.
const PARTS_AT_THE_LATEST_MS = 200;

export function startPage(win) {
  const doc = win.document;
  const $ = (id) => doc.getElementById(id);
  const query = new URLSearchParams(win.location.search);
  const settings = createSettings(() => win.localStorage);
  const args = gameArguments(query, settings);
  // The typing field is for a screen's keyboard, which the game may call up from its first
  // picture on: it is put in the page now where there is touch, else never.
  const touch = win.matchMedia('(pointer: coarse)').matches && !query.has('nomouse');
  if (touch) {
    const field = $('typingField');
    field.replaceWith(field.content.cloneNode(true));
  }
  // The switches show the kept settings from the start; the game takes their changes once the
  // controls are there (controls.js).
  $('sound').checked = !args.includes('--mute');
  $('whole').checked = settings.get('wholePixels') === 'on';
  $('nomouse').checked = query.has('nomouse');
  const game = () => win.Module && win.Module.gomoku;
  let endedCode = null;

  // ---- The parts after the first picture ----
  // Until they are there, what the game tells the page and the keys it gets wait for them, in
  // their order, and a help asked for opens as they come.
  let parts = null;
  let partsAsked = false;
  const waiting = [];
  const whenParts = (f) => {
    if (parts) f(parts);
    else waiting.push(f);
  };
  let helpWanted = false;
  const help = {
    isOpen: () => !!parts && parts.help.isOpen(),
    open() {
      if (parts) parts.help.open();
      else helpWanted = true;
    },
    close() {
      if (parts) parts.help.close();
      else helpWanted = false;
    },
  };
  const startParts = () => {
    if (partsAsked) return;
    partsAsked = true;
    Promise.all([import('./controls.js'), import('./rest.js')]).then(([controls, rest]) => {
      const area = $('game');
      const room = `${area.clientWidth}x${area.clientHeight}`;
      parts = controls.startControls(win, { query, settings, touch, game }, rest.startRest);
      // The page's words and the moves' markup may have changed the room around the picture:
      // it is fitted to it again.
      if (game() && `${area.clientWidth}x${area.clientHeight}` !== room) game().refit();
      for (const f of waiting) f(parts);
      waiting.length = 0;
      if (helpWanted && endedCode === null) parts.help.open();
    }).catch((e) => win.console.error('gomoku20: the controls and the help could not start:', e));
    import('./offline.js').then((offline) => offline.keepOffline(win))
      .catch((e) => win.console.error('gomoku20: the page cannot be kept offline:', e));
  };

  // ---- Keys ----
  // The cell field's keys, on the window before the page's key rules (which keep a control's
  // keys to the control).
  win.addEventListener('keydown', (e) => {
    if (parts) parts.cellKey(e);
  }, true);
  installKeys(win, {
    ended: () => endedCode !== null,
    typing: () => !!game() && game().awaitingText != null,
    help,
    readBoard: () => parts && parts.readBoard(),
    askCell: () => parts && parts.askCell(),
    // The line under the picture hears each key the game gets, and whether it was typed text.
    gameKey(key) {
      const typing = !!game() && game().awaitingText != null;
      whenParts((p) => p.gameKey(key, typing));
    },
  });

  // ---- The game ----
  // The build the page's head chose (boot.js): the one the browser suspends where it can, which
  // the page carries in itself (carried.js), else the one with Asyncify, whose module the head
  // has been compiling.
  const build = win.gomokuBuild || 'gomoku20';
  const suspending = build === 'gomoku20-jspi';
  const carried = carriedBuild(doc, build);
  const gameCode = win.gomokuCode;
  const failed = (e) => win.console.error('gomoku20: the game could not start:', e);
  // The imports as the build wants them: its waits wrapped where the browser suspends it.
  const importsFor = (imports) => (suspending ? suspendingImports(imports, WebAssembly) : imports);
  // The carried module, compiled as the page starts (below): the game is instantiated and
  // started as its script asks for it (or once the module is compiled, where the browser
  // compiles it asynchronously).
  let carriedCode = null;
  const instantiateCarried = (imports, receive) => {
    const start = (code) => receive(new WebAssembly.Instance(code, importsFor(imports)), code);
    if (carriedCode instanceof WebAssembly.Module) {
      try {
        start(carriedCode);
      } catch (e) {
        failed(e);
      }
    } else {
      carriedCode.then(start).catch(failed);
    }
    return {};
  };
  // The fetched module, compiled as the page started; a server that does not send it as
  // application/wasm makes the streaming compile fail, and it is compiled from its bytes.
  const instantiateFetched = (imports, receive) => {
    gameCode
      .catch(() => win.fetch(`${build}.wasm`, { credentials: 'same-origin' })
        .then((response) => response.arrayBuffer())
        .then((bytes) => WebAssembly.compile(bytes)))
      .then((code) => WebAssembly.instantiate(code, importsFor(imports))
        .then((instance) => receive(instance, code)))
      .catch(failed);
    return {};
  };
  win.Module = {
    arguments: args,
    canvas: $('screen'),
    instantiateWasm: carried ? instantiateCarried : gameCode && instantiateFetched,
    onRuntimeInitialized: suspending
      ? () => { startMain(win.Module, args, WebAssembly, failed); }
      : undefined,
    gomokuPage: {
      // The picture has the keyboard from the start (a focus lays the page out, which the
      // game does here anyway to fit its picture), and the kept Whole pixels switch.
      started(g) {
        $('screen').focus({ preventScroll: true });
        g.wholePixels = $('whole').checked;
      },
      announce(e) {
        const at = win.performance.now();
        whenParts((p) => p.announce(e, at));
      },
      touch: (kind, e, at) => parts && parts.touch(kind, e, at, game()),
      ended(code) {
        endedCode = code;
        help.close();
        whenParts((p) => p.ended(code));
        startParts();
      },
      // The first picture is on the canvas: the rest of the page comes once that picture has
      // been painted, so that the frame showing it waits for none of their requests; a page
      // that draws no frames (a hidden tab) has them soon all the same.
      shown() {
        win.requestAnimationFrame(() => {
          const channel = new win.MessageChannel();
          channel.port1.onmessage = startParts;
          channel.port2.postMessage(0);
        });
        win.setTimeout(startParts, PARTS_AT_THE_LATEST_MS);
      },
    },
  };
  // The game's script, now that its Module is there: the carried one runs at once, the other
  // is added to the page (the head asked for it early).
  if (carried) {
    carriedCode = compileCarried(carried, win.atob, WebAssembly);
    runCarriedScript(doc, carried);
  } else {
    const script = doc.createElement('script');
    script.src = `${build}.js`;
    doc.head.appendChild(script);
  }
}
