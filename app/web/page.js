// SPDX-License-Identifier: MIT
// The page around the game: starts its parts and hands the game its Module (the contract
// between the two is written down in docs/web.md). It runs before the game's script, which
// the page's head has been fetching meanwhile, and so sets everything up that the script reads.
import { createHelp } from './help.js';
import { giveKeysBack, installKeys, returnKeysFrom } from './keys.js';
import { createLoupe } from './loupe.js';
import { createNews, newsText, takeAnnouncement, takeTyped } from './news.js';
import { keepOffline } from './offline.js';
import { boardAround, cellText, createRecord, moveRows, parseCell, recordText, takeForRecord } from './record.js';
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
  // glossary.js comes after the game has started: until then the help and the meanings wait.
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

  // ---- The moves and the record ----
  const record = createRecord();
  const showMoves = () => {
    const w = words[state.lang];
    const list = $('moveList');
    const rows = moveRows(record.moves);
    // The computer's last move is marked, in the picture's yellow and in words.
    const last = rows.length > 0 && rows[rows.length - 1].o ? rows.length - 1 : -1;
    list.replaceChildren(...rows.map((r, i) => {
      const item = doc.createElement('li');
      item.textContent = r.number + '. X ' + r.x.join(',') + (r.o && i !== last ? ' · O ' + r.o.join(',') : '');
      if (i === last) {
        item.append(' · ');
        const o = doc.createElement('span');
        o.className = 'last';
        o.textContent = 'O ' + r.o.join(',');
        const what = doc.createElement('span');
        what.className = 'unseen';
        what.textContent = ' (' + w.last + ')';
        o.append(what);
        item.append(o);
      }
      return item;
    }));
    list.scrollTop = list.scrollHeight;
  };
  $('copyRecord').addEventListener('click', () => {
    const w = words[state.lang];
    const text = recordText(record.moves);
    const copy = win.navigator.clipboard ? win.navigator.clipboard.writeText(text) : Promise.reject();
    copy.then(() => say(w.copied), () => say(w.copyFailed));
  });
  $('downloadRecord').addEventListener('click', () => {
    const url = win.URL.createObjectURL(new win.Blob([recordText(record.moves)], { type: 'text/plain' }));
    const a = doc.createElement('a');
    a.href = url;
    a.download = 'gomoku20.psq';
    doc.body.append(a);
    a.click();
    a.remove();
    win.setTimeout(() => win.URL.revokeObjectURL(url), 1000);
  });
  // On the window, before the page's key rules (which keep a control's keys to the control).
  win.addEventListener('keydown', (e) => {
    if (e.target !== $('cellAsk')) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      say(cellText(record.moves, parseCell($('cellAsk').value), words[state.lang]));
      $('cellAsk').select();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      $('screen').focus({ preventScroll: true });
    }
  }, true);

  // ---- The help ----
  const help = createHelp(doc, $, {
    lang: () => state.lang,
    words: () => words[state.lang],
    glossary,
    glossaryLoaded: () => !!win.gomoku20Glossary,
    ended: () => state.endedCode !== null,
  });

  // ---- The page's language ----
  function applyLanguage() {
    const w = words[state.lang];
    doc.documentElement.lang = state.lang;
    $('helpTitle').textContent = w.help;
    $('helpButton').textContent = w.help;
    $('helpClose').textContent = w.close;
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
    $('movesTitle').textContent = w.moves;
    $('movesNote').textContent = w.movesNote;
    $('copyRecord').textContent = w.copy;
    $('downloadRecord').textContent = w.download;
    $('cellAskText').textContent = w.cellAsk;
    showMoves();
    $('endedText').textContent = endedText(w, state.endedCode);
    help.refresh();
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
  win.addEventListener('resize', help.resized);
  $('glossaryScript').addEventListener('load', () => {
    showNews();
    help.refresh();
  });

  // ---- Keys ----
  const mouseGame = !query.has('nomouse');
  installKeys(win, {
    ended: () => state.endedCode !== null,
    typing: () => !!game() && game().awaitingText != null,
    help,
    readBoard: () => say(boardAround(record.moves, words[state.lang])),
    askCell: () => $('cellAsk').focus(),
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
  returnKeysFrom($('moves'), $('screen'));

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
  const loupe = createLoupe(win, $('loupe'));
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
        takeForRecord(record, e, win.performance.now());
        showNews();
        if (e.kind === 'move') showMoves();
      },
      touch: (kind, e, at) => loupe(kind, e, at, game()),
      ended(code) {
        state.endedCode = code;
        help.close();
        applyLanguage();
        $('ended').hidden = false;
        $('again').focus();
      },
      shown: keepOffline(win),
    },
  };
  // The game's script, now that its Module is there (the head asked for it early).
  const script = doc.createElement('script');
  script.src = `${build}.js`;
  doc.head.appendChild(script);
}
