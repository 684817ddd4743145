// SPDX-License-Identifier: MIT
// The page around the game: starts its parts and hands the game its Module (the contract
// between the two is written down in docs/web.md). It runs before the game's script, which
// the page's head has been fetching meanwhile, and so sets everything up that the script reads.
// What the first picture does not need (rest.js: the help, the moves, the loupe, the glossary)
// is fetched and started right after it.
import { giveKeysBack, installKeys, returnKeysFrom } from './keys.js';
import { createNews, newsText, takeAnnouncement, takeTyped } from './news.js';
import { keepOffline } from './offline.js';
import { createSettings, gameArguments, searchOf } from './settings.js';
import { startMain, suspendingImports } from './suspend.js';
import { chooseLanguage, endedText, words } from './words.js';

export function startPage(win) {
  const doc = win.document;
  const $ = (id) => doc.getElementById(id);
  const query = new URLSearchParams(win.location.search);
  const touch = win.matchMedia('(pointer: coarse)').matches && !query.has('nomouse');
  const settings = createSettings(win.localStorage);
  const state = {
    lang: chooseLanguage(query.get('lang'), win.navigator.languages || [win.navigator.language]),
    endedCode: null,
  };
  // glossary.js comes after the game's first picture: until then the help and the meanings wait.
  const glossary = () => (win.gomoku20Glossary || { en: {}, sk: {}, cs: {} })[state.lang];
  const game = () => win.Module && win.Module.gomoku;

  // ---- The announcement line ----
  const news = createNews();
  const showNews = () => {
    $('news').textContent = newsText(news, words[state.lang], glossary().texts);
  };

  // A word of the page's own in the line (read out there), until the next announcement.
  const say = (text) => {
    news.hint = text;
    showNews();
  };

  // ---- The parts after the first picture (rest.js) ----
  // Until they are there, the game's announcements are kept for the record, and a help asked
  // for opens as they come.
  const early = [];
  let helpWanted = false;
  let rest = null;
  const help = {
    isOpen: () => !!rest && rest.help.isOpen(),
    open() {
      if (rest) rest.help.open();
      else helpWanted = true;
    },
    close() {
      if (rest) rest.help.close();
      else helpWanted = false;
    },
  };
  const startRest = () => import('./rest.js').then((m) => {
    rest = m.startRest(win, {
      $,
      lang: () => state.lang,
      words: () => words[state.lang],
      glossary,
      ended: () => state.endedCode !== null,
      say,
      showNews,
    }, early);
    early.length = 0;
    rest.language();
    if (helpWanted) rest.help.open();
  }).catch((e) => win.console.error('gomoku20: the help and the moves could not start:', e));

  // The cell field's keys, on the window before the page's key rules (which keep a control's
  // keys to the control).
  win.addEventListener('keydown', (e) => {
    if (rest) rest.cellKey(e);
  }, true);

  // ---- The page's language ----
  function applyLanguage() {
    const w = words[state.lang];
    doc.documentElement.lang = state.lang;
    $('helpButton').textContent = w.help;
    $('soundText').textContent = w.sound;
    $('nomouseText').textContent = w.nomouse;
    $('wholeText').textContent = w.whole;
    $('turn').textContent = w.turn;
    $('wholeText').parentElement.title = w.wholeTitle;
    $('keyboard').textContent = w.keyboard;
    $('fullscreen').textContent = w.fullscreen;
    $('language').textContent = w.other;
    $('language').lang = w.otherLang;
    $('hint').textContent = touch ? w.hintTouch : query.has('nomouse') ? w.hintKeys : w.hintMouse;
    $('screen').setAttribute('aria-label', w.canvas);
    $('again').textContent = w.again;
    $('endedText').textContent = endedText(w, state.endedCode);
    if (rest) rest.language();
    showNews();
  }
  $('language').addEventListener('click', () => {
    // The switch names the next language: English, Slovak, Czech and round again.
    state.lang = words[state.lang].otherLang;
    query.set('lang', state.lang);
    win.history.replaceState(null, '', searchOf(query));
    applyLanguage();
  });
  applyLanguage();

  // ---- Keys ----
  const mouseGame = !query.has('nomouse');
  installKeys(win, {
    ended: () => state.endedCode !== null,
    typing: () => !!game() && game().awaitingText != null,
    help,
    readBoard: () => rest && rest.readBoard(),
    askCell: () => rest && rest.askCell(),
    // What is typed into an entry is echoed in the line; a digit, an arrow or Space at the
    // board of a game played with the mouse says where the keyboard's game is.
    gameKey(key) {
      if (game() && game().awaitingText != null) {
        if (takeTyped(news, key)) showNews();
      } else if (mouseGame && /^([0-9 ]|Arrow\w+)$/.test(key)) {
        say(words[state.lang].noMouse);
      }
    },
  });
  // The typing field is for a screen's keyboard: without touch it is not there at all.
  $('typing').hidden = !touch;
  // A click on the picture gives it the keyboard (its pointer events keep the focus where it was).
  $('screen').addEventListener('pointerdown', () => $('screen').focus({ preventScroll: true }));
  returnKeysFrom($('bar'), $('screen'));

  // ---- The switches ----
  const sound = $('sound');
  const whole = $('whole');
  const nomouse = $('nomouse');
  const args = gameArguments(query, settings);
  $('keyboard').hidden = !touch;
  sound.checked = !args.includes('--mute');
  whole.checked = settings.get('wholePixels') === 'on';
  nomouse.checked = query.has('nomouse');
  nomouse.addEventListener('change', () => {
    // A game without the mouse is a new run of the program, as with ?nomouse.
    if (nomouse.checked) query.set('nomouse', '');
    else query.delete('nomouse');
    win.location.search = searchOf(query);
  });
  $('again').addEventListener('click', () => win.location.reload());

  // ---- The game ----
  const offline = keepOffline(win);
  // The build the page's head chose and has been compiling (suspend.js): the one the browser
  // suspends where it can, else the one with Asyncify.
  const build = win.gomokuBuild || 'gomoku20';
  const suspending = build === 'gomoku20-jspi';
  const gameCode = win.gomokuCode;
  const failed = (e) => win.console.error('gomoku20: the game could not start:', e);
  win.Module = {
    arguments: args,
    canvas: $('screen'),
    // The module compiled as the page started (the page's head); a server that does not send
    // it as application/wasm makes the streaming compile fail, and it is compiled from its bytes.
    instantiateWasm: gameCode && ((imports, receive) => {
      gameCode
        .catch(() => win.fetch(`${build}.wasm`, { credentials: 'same-origin' })
          .then((response) => response.arrayBuffer())
          .then((bytes) => WebAssembly.compile(bytes)))
        .then((code) => WebAssembly.instantiate(code,
          suspending ? suspendingImports(imports, WebAssembly) : imports)
          .then((instance) => receive(instance, code)))
        .catch(failed);
      return {};
    }),
    onRuntimeInitialized: suspending
      ? () => { startMain(win.Module, args, WebAssembly, failed); }
      : undefined,
    gomokuPage: {
      // The picture has the keyboard from the start (a focus lays the page out, which the
      // game does here anyway to fit its picture).
      started(g) {
        $('screen').focus({ preventScroll: true });
        g.wholePixels = whole.checked;
        whole.addEventListener('change', () => {
          g.wholePixels = whole.checked;
          settings.set('wholePixels', whole.checked ? 'on' : 'off');
          g.refit();
          giveKeysBack(whole, $('screen'));
        });
        sound.addEventListener('change', () => {
          g.muted = !sound.checked;
          settings.set('sound', sound.checked ? 'on' : 'off');
          if (g.muted && g.audio) g.audio.suspend().catch(() => {});
          if (!g.muted) g.unlockAudio();
          giveKeysBack(sound, $('screen'));
        });
        $('keyboard').addEventListener('click', () => {
          $('typing').focus();
        });
        $('fullscreen').addEventListener('click', (e) => {
          g.toggleFullscreen();
          giveKeysBack(e.currentTarget, $('screen'));
        });
      },
      announce(e) {
        takeAnnouncement(news, e);
        if (rest) rest.announce(e, win.performance.now());
        else early.push([e, win.performance.now()]);
        showNews();
      },
      touch: (kind, e, at) => rest && rest.touch(kind, e, at, game()),
      ended(code) {
        state.endedCode = code;
        help.close();
        applyLanguage();
        $('ended').hidden = false;
        $('again').focus();
      },
      // The first picture is on the canvas: the rest of the page comes.
      shown() {
        offline();
        startRest();
      },
    },
  };
  // The game's script, now that its Module is there (the head asked for it early).
  const script = doc.createElement('script');
  script.src = `${build}.js`;
  doc.head.appendChild(script);
}
