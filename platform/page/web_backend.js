// SPDX-License-Identifier: MIT
// The web backend's side in the browser, linked with --js-library: the functions
// platform/page/web_backend.cpp declares extern "C". Listeners queue the page's events in
// Module.gomoku.events; the backend takes them in at its burst boundaries, as the window takes
// in SDL's events. A wait for input is a promise that the next event (or its timeout) settles.
// What the page may use of Module.gomoku, and the hooks of Module.gomokuPage it is called
// through, are written down in docs/web.md ("The contract between the game and the page").

mergeInto(LibraryManager.library, {
  // Makes Module.gomoku. The page's listeners come once the first picture is on the canvas
  // (JsListen).
  JsInstall: function (mute) {
    const canvas = document.getElementById('screen');
    const area = document.getElementById('game');
    const g = {
      canvas: canvas, area: area, ctx: canvas.getContext('2d', { alpha: false }),
      factor: 1, mode: 0, big: null, bigCtx: null,
      wholePixels: false,
      events: [], wake: null, ended: false, muted: !!mute, audio: null, toneEnd: 0,
      frameShown: false, firstFrameMs: -1, channel: new MessageChannel(), yielded: null,
      awaitingText: null,
      // The game's picture as a 640 x 480 canvas of its own (made when first asked for), and
      // the part of it not yet brought up to date from the picture (g.image): x0, y0, x1, y1,
      // empty when x0 >= x1.
      ownCanvas: null, ownCtx: null, stale: [0, 0, 0, 0],
    };
    // The game's own canvas, up to date: at a whole factor the picture goes straight onto the
    // page's canvas, and this one is brought up to date only when something draws from it
    // (the scaled ways of showing it, the loupe, the tests).
    const own = () => {
      if (!g.ownCanvas) {
        g.ownCanvas = document.createElement('canvas');
        g.ownCanvas.width = 640;
        g.ownCanvas.height = 480;
        g.ownCtx = g.ownCanvas.getContext('2d', { alpha: false });
      }
      const s = g.stale;
      if (s[0] < s[2] && g.image) {
        g.ownCtx.putImageData(g.image, 0, 0, s[0], s[1], s[2] - s[0], s[3] - s[1]);
        s[0] = s[1] = s[2] = s[3] = 0;
      }
      return g.ownCtx;
    };
    Object.defineProperties(g, {
      source: { get: () => own().canvas },
      sourceCtx: { get: own },
    });
    Module.gomoku = g;
    // Shows the rectangle x, y, w, h of the game's picture on the page's canvas (see
    // JsSetCanvasSize for the three ways).
    g.paint = (x, y, w, h) => {
      const ctx = g.ctx;
      const cw = g.canvas.width;
      const ch = g.canvas.height;
      if (g.mode === 0) {
        ctx.putImageData(g.image, 0, 0, x, y, w, h);
      } else if (g.mode === 2) {
        ctx.imageSmoothingEnabled = true;
        ctx.imageSmoothingQuality = 'medium';
        ctx.drawImage(g.source, 0, 0, 640, 480, 0, 0, cw, ch);
      } else {
        const f = g.factor;
        g.bigCtx.imageSmoothingEnabled = false;
        g.bigCtx.drawImage(g.source, x, y, w, h, x * f, y * f, w * f, h * f);
        // The output pixels that the change reaches, drawn from a margin around it, so that
        // the filter sees the same neighbours as when the whole picture is drawn.
        const sx = cw / 640;
        const sy = ch / 480;
        const x0 = Math.max(0, x - 2);
        const y0 = Math.max(0, y - 2);
        const x1 = Math.min(640, x + w + 2);
        const y1 = Math.min(480, y + h + 2);
        const clipX = Math.max(0, Math.floor(x * sx) - 1);
        const clipY = Math.max(0, Math.floor(y * sy) - 1);
        ctx.save();
        ctx.beginPath();
        ctx.rect(clipX, clipY, Math.min(cw, Math.ceil((x + w) * sx) + 1) - clipX,
                 Math.min(ch, Math.ceil((y + h) * sy) + 1) - clipY);
        ctx.clip();
        ctx.imageSmoothingEnabled = true;
        ctx.imageSmoothingQuality = 'low';
        ctx.drawImage(g.big, x0 * f, y0 * f, (x1 - x0) * f, (y1 - y0) * f,
                      x0 * sx, y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy);
        ctx.restore();
      }
    };
  },

  // Installs the page's listeners, once the first picture is on the canvas and before the game
  // first waits: no event could reach them earlier, as the page runs its events only while the
  // game waits.
  JsListen: function (noMouse) {
    const g = Module.gomoku;
    const canvas = g.canvas;
    const page = () => Module.gomokuPage || {};
    g.channel.port1.onmessage = () => {
      const r = g.yielded;
      g.yielded = null;
      if (r) r();
    };
    const push = (event) => {
      if (g.ended) return;
      g.events.push(event);
      if (g.wake) {
        const w = g.wake;
        g.wake = null;
        w();
      }
    };
    // Sound may start only in answer to a gesture: the first one makes the context.
    g.unlockAudio = () => {
      if (g.muted) return;
      if (!g.audio) {
        try {
          g.audio = new AudioContext();
        } catch (e) {
          g.audio = null;
        }
      } else if (g.audio.state === 'suspended') {
        g.audio.resume().catch(() => {});
      }
    };
    // Fullscreen is the whole page: the picture, the line under it and the controls.
    g.toggleFullscreen = () => {
      const whole = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => {});
    };
    // Which cell of the board a point of the canvas plays, by the game's own hit test: at is
    // [x, y, width, height], the point and the canvas's size in CSS pixels. The answer is the
    // screen pixel under the point and the cell there ({column, row} from 1 as the game names
    // them, {left, top, size} its square on the screen), null off the board.
    g.cellAt = (at) => {
      const p = Module['_gomoku20_cell_at'](at[0], at[1], at[2], at[3]) >> 2;
      const n = HEAP32.subarray(p, p + 8);
      const cell = n[0] ? { column: n[3] + 1, row: n[4] + 1, left: n[5], top: n[6], size: n[7] } : null;
      return { x: n[1], y: n[2], cell: cell };
    };
    const mods = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) |
        (e.altKey && !e.getModifierState('AltGraph') ? 4 : 0) |
        (e.getModifierState('AltGraph') ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0) |
        (e.metaKey ? 32 : 0);
    window.addEventListener('keydown', (e) => {
      if (g.ended) return;
      g.unlockAudio();
      if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
        e.preventDefault();
        if (!e.repeat) g.toggleFullscreen();
        return;
      }
      // A virtual keyboard's keys arrive as text in the typing field below.
      if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
      // Browser shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's; the rest is the game's.
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
      push({ type: 1, key: e.key, code: e.code, mods: mods(e) });
    });
    // The page's typing field: where a touch screen's virtual keyboard types. Its text goes to
    // the game as it is typed (a word being composed is followed letter by letter), and the
    // field is emptied again; a blank kept in it lets Backspace always have something to delete.
    const typing = document.getElementById('typing');
    if (typing) {
      const key = (name) => push({ type: 1, key: name, code: name, mods: 0 });
      const reset = () => {
        typing.value = ' ';
        typing.setSelectionRange(1, 1);
      };
      let composed = '';
      reset();
      typing.addEventListener('input', (e) => {
        if (e.isComposing || e.inputType === 'insertCompositionText') {
          const now = e.data || '';
          let same = 0;
          while (same < composed.length && same < now.length && composed[same] === now[same]) ++same;
          for (let i = same; i < composed.length; ++i) key('Backspace');
          if (now.length > same) push({ type: 5, text: now.slice(same) });
          composed = now;
          return;
        }
        if (e.inputType === 'insertText' && e.data) push({ type: 5, text: e.data });
        else if (e.inputType === 'deleteContentBackward') key('Backspace');
        else if (e.inputType === 'insertLineBreak') key('Enter');
        reset();
      });
      typing.addEventListener('compositionend', () => {
        composed = '';
        reset();
      });
    }
    const where = (e) => {
      const r = canvas.getBoundingClientRect();
      return [e.clientX - r.left, e.clientY - r.top, r.width, r.height];
    };
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // A finger: nothing reaches the game while it is down (the page may show where it would
    // land: Module.gomokuPage.touch); its press and release are queued together where it lifts,
    // so a tap lands where the player saw it land, and a touch the browser cancels is nothing.
    // A touch takes the game's pointer away until a mouse moves. When the game waits for typed
    // text, a tap brings up the virtual keyboard and reaches the game as nothing.
    const finger = (kind, e) => {
      if (page().touch) page().touch(kind, e, where(e));
    };
    g.finger = null;
    // The mouse's left (bit 0) and right (bit 1) buttons as the game was last told. Only the
    // first press and the last release of a pointer are pointerdown and pointerup: a button
    // pressed or released while the other is held comes as a pointermove. So every mouse
    // event's buttons are compared with these, and each change is queued where it happened;
    // a cancelled pointer releases what it held.
    g.mouseButtons = 0;
    const mouseButtons = (e) => {
      const now = e.type === 'pointercancel' ? 0 : e.buttons & 3;
      for (let button = 0; button < 2; ++button) {
        const bit = 1 << button;
        if ((now & bit) !== (g.mouseButtons & bit)) {
          push({ type: 3, at: where(e), button: button, down: now & bit ? 1 : 0 });
        }
      }
      g.mouseButtons = now;
    };
    if (!noMouse) {
      canvas.addEventListener('pointermove', (e) => {
        if (e.pointerType !== 'touch') {
          push({ type: 2, at: where(e) });
          mouseButtons(e);
        } else if (e.pointerId === g.finger) {
          finger('move', e);
        }
      });
      canvas.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        g.unlockAudio();
        if (e.button !== 0 && e.button !== 2) return;
        try {
          canvas.setPointerCapture(e.pointerId);
        } catch (err) {
          // A pointer that is already gone cannot be captured; its events still arrive.
        }
        if (e.pointerType === 'touch') {
          if (g.finger !== null) return;  // a second finger changes nothing
          g.finger = e.pointerId;
          push({ type: 6 });
          finger('down', e);
          return;
        }
        mouseButtons(e);
      });
      const release = (e) => {
        if (e.pointerType === 'touch') {
          if (e.pointerId !== g.finger) return;
          g.finger = null;
          finger('up', e);
          if (e.type === 'pointercancel') return;
          // While the game waits for typed text, a tap brings up the keyboard and is no click.
          if (g.awaitingText !== null && typing) {
            typing.focus({ preventScroll: true });
            return;
          }
          push({ type: 7, at: where(e) });
          return;
        }
        mouseButtons(e);
      };
      canvas.addEventListener('pointerup', release);
      canvas.addEventListener('pointercancel', release);
    }
    const resized = () => push({ type: 4 });
    // The page calls this when its setting of whole factors changes.
    g.refit = resized;
    window.addEventListener('resize', resized);
    document.addEventListener('fullscreenchange', resized);
  },

  // The screen is open, about to be fitted for the first time: the page's started hook (it may
  // set the Whole pixels switch, which the fit reads).
  JsStarted: function () {
    const g = Module.gomoku;
    if (Module.gomokuPage && Module.gomokuPage.started) Module.gomokuPage.started(g);
  },

  // The first picture is on the canvas: the page's shown hook.
  JsShown: function () {
    if (Module.gomokuPage && Module.gomokuPage.shown) Module.gomokuPage.shown();
  },

  // The next queued event: its type (0 when none is left), its numbers and, for a key, its key
  // and code names (typed text comes in key).
  JsNextEvent: function (nums, key, keySize, code, codeSize) {
    const g = Module.gomoku;
    const e = g.events.shift();
    if (!e) return 0;
    if (e.type === 1) {
      HEAPF64[nums >> 3] = e.mods;
      stringToUTF8(e.key, key, keySize);
      stringToUTF8(e.code, code, codeSize);
    } else if (e.type === 5) {
      stringToUTF8(e.text, key, keySize);
    } else if (e.type === 2 || e.type === 3 || e.type === 7) {
      for (let i = 0; i < 4; ++i) HEAPF64[(nums >> 3) + i] = e.at[i];
      if (e.type === 3) {
        HEAPF64[(nums >> 3) + 4] = e.button;
        HEAPF64[(nums >> 3) + 5] = e.down;
      }
    }
    return e.type;
  },

  // The area the picture is fitted into, in CSS pixels, the device pixel ratio and whether the
  // page asks for whole factors only.
  JsAreaSize: function (nums) {
    const g = Module.gomoku;
    HEAPF64[nums >> 3] = g.area.clientWidth;
    HEAPF64[(nums >> 3) + 1] = g.area.clientHeight;
    HEAPF64[(nums >> 3) + 2] = window.devicePixelRatio || 1;
    HEAPF64[(nums >> 3) + 3] = g.wholePixels ? 1 : 0;
  },

  // The canvas's place and size in the game's area, and how it shows the picture:
  //  0 at a whole factor: the canvas holds the picture itself and the browser enlarges it by
  //    nearest neighbour, every screen pixel a whole block of device pixels;
  //  1 between whole factors: the picture is enlarged `factor` times (the whole factor above)
  //    by nearest neighbour into a canvas of its own, and brought down to the canvas's device
  //    pixels (devW x devH, shown one to one) with linear filtering: sharp blocks, their edges
  //    mixed over one device pixel at most;
  //  2 shrunk: the picture is averaged down to the canvas's device pixels.
  JsSetCanvasSize: function (cssX, cssY, cssW, cssH, devW, devH, factor, mode) {
    const g = Module.gomoku;
    const s = g.canvas.style;
    s.position = 'absolute';
    s.left = cssX + 'px';
    s.top = cssY + 'px';
    s.width = cssW + 'px';
    s.height = cssH + 'px';
    s.imageRendering = 'pixelated';
    const w = mode === 0 ? 640 : devW;
    const h = mode === 0 ? 480 : devH;
    // A canvas given another size is cleared; one of the same size in the same way keeps its
    // picture.
    const redraw = g.canvas.width !== w || g.canvas.height !== h || g.mode !== mode ||
        g.factor !== factor;
    g.mode = mode;
    g.factor = factor;
    if (g.canvas.width !== w || g.canvas.height !== h) {
      g.canvas.width = w;
      g.canvas.height = h;
    }
    if (mode === 1) {
      if (!g.big) g.big = document.createElement('canvas');
      if (g.big.width !== 640 * factor || g.big.height !== 480 * factor) {
        g.big.width = 640 * factor;
        g.big.height = 480 * factor;
      }
      g.bigCtx = g.big.getContext('2d', { alpha: false });
    } else {
      g.big = null;
      g.bigCtx = null;
    }
    // Before the game's first picture there is nothing to show: a canvas starts black.
    if (g.image && redraw) g.paint(0, 0, 640, 480);
  },

  // Puts the changed rectangle of the RGBA picture on the canvas.
  JsPutImage: function (rgba, x, y, w, h) {
    const g = Module.gomoku;
    if (!g.image || g.imagePtr !== rgba || g.image.data.buffer !== HEAPU8.buffer) {
      g.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
      g.imagePtr = rgba;
    }
    const s = g.stale;
    if (s[0] < s[2]) {
      s[0] = Math.min(s[0], x);
      s[1] = Math.min(s[1], y);
      s[2] = Math.max(s[2], x + w);
      s[3] = Math.max(s[3], y + h);
    } else {
      s[0] = x;
      s[1] = y;
      s[2] = x + w;
      s[3] = y + h;
    }
    g.paint(x, y, w, h);
    if (g.firstFrameMs < 0) g.firstFrameMs = performance.now();
    if (!g.frameShown) {
      g.frameShown = true;
      requestAnimationFrame(() => {
        g.frameShown = false;
      });
    }
  },

  // True when something was put on the canvas since the last animation frame.
  JsFrameShown: function () {
    return Module.gomoku.frameShown ? 1 : 0;
  },

  // The waits as promises; web_waits_asyncify.js and web_waits_jspi.js make the
  // function the program calls from them, for the build with Asyncify and for the one the
  // browser suspends itself (JavaScript Promise Integration).
  // Settles when an event arrives or ms pass (ms < 0: when an event arrives, with no timer).
  $untilInput: function (ms) {
    const g = Module.gomoku;
    if (g.events.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = ms < 0 ? null : setTimeout(() => {
        g.wake = null;
        resolve();
      }, ms);
      g.wake = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
    });
  },

  // Settles once the browser has run its tasks (events, painting), at once after them.
  $afterPageTasks: function () {
    const g = Module.gomoku;
    return new Promise((resolve) => {
      g.yielded = resolve;
      g.channel.port2.postMessage(0);
    });
  },

  $afterMs: function (ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  },

  // The backend's one wait (JsWait), by its kind (web_backend.cpp's kWait...): until input or
  // ms (untilInput), a yield to the page's tasks, or a sleep of ms.
  $untilWaitOver__deps: ['$untilInput', '$afterPageTasks', '$afterMs'],
  $untilWaitOver: function (kind, ms) {
    const forInput = 0;
    const yieldToPage = 1;
    if (kind === forInput) return untilInput(ms);
    return kind === yieldToPage ? afterPageTasks() : afterMs(ms);
  },

  // The sample rate of the page's audio, 0 when it makes no sound (muted, or no gesture has
  // allowed sound yet).
  JsAudioRate: function () {
    const g = Module.gomoku;
    if (!g || g.muted || !g.audio) return 0;
    return g.audio.sampleRate;
  },

  // Plays count samples of the tone at rate after what is already queued.
  JsPlaySamples: function (samples, count, rate) {
    const g = Module.gomoku;
    if (!g || g.muted || !g.audio) return;
    const ctx = g.audio;
    if (ctx.state === 'suspended') ctx.resume().catch(() => {});
    const buffer = ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    const start = Math.max(ctx.currentTime, g.toneEnd);
    source.start(start);
    g.toneEnd = start + count / rate;
  },

  // After a while of silence the audio context is suspended: a running one keeps the browser's
  // audio thread busy.
  JsQuietAudio: function () {
    const g = Module.gomoku;
    if (g && g.audio && g.audio.state === 'running' && g.audio.currentTime >= g.toneEnd) {
      g.audio.suspend().catch(() => {});
    }
  },

  // An announcement of the game (see Announce), handed to the page's announce hook and sent as
  // a "gomoku20-event" event on the document. While typed text is awaited,
  // Module.gomoku.awaitingText holds the entry's title (null otherwise).
  JsAnnounce: function (kind, who, column, row, playerScore, computerScore, text, keys) {
    const g = Module.gomoku;
    const kinds = ['board', 'move', 'win', 'message', 'question', 'entry', 'answered', 'panel',
                   'colour'];
    const e = {
      kind: kinds[kind], who: who === 0 ? 'player' : 'computer', column: column, row: row,
      score: [playerScore, computerScore], text: UTF8ToString(text), keys: UTF8ToString(keys),
    };
    if (e.kind === 'colour') e.colour = column;
    if (g) {
      if (e.kind === 'entry') g.awaitingText = e.text;
      else if (e.kind === 'answered') g.awaitingText = null;
    }
    if (Module.gomokuPage && Module.gomokuPage.announce) Module.gomokuPage.announce(e);
    document.dispatchEvent(new CustomEvent('gomoku20-event', { detail: e }));
  },

  JsEnded: function (code) {
    const g = Module.gomoku;
    if (g) {
      g.ended = true;
      g.events.length = 0;
      if (g.audio) g.audio.close().catch(() => {});
    }
    if (Module.gomokuPage && Module.gomokuPage.ended) Module.gomokuPage.ended(code);
  },
});
