// SPDX-License-Identifier: MIT
// The page around the game: starts its parts and hands the game its Module (the contract
// between the two is written down in docs/web.md). It runs before the game's script, which
// the page's head has been fetching meanwhile, and so sets everything up that the script reads.
import { createHelp } from './help.js';
import { giveKeysBack, installKeys, returnKeysFrom } from './keys.js';
import { createLoupe } from './loupe.js';
import { createNews, newsText, takeAnnouncement } from './news.js';
import { keepOffline } from './offline.js';
import { createSettings, gameArguments, searchOf } from './settings.js';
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
  installKeys(win, {
    ended: () => state.endedCode !== null,
    typing: () => !!game() && game().awaitingText != null,
    help,
  });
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
  const loupe = createLoupe(win, $('loupe'));
  const gameCode = win.gomokuCode;
  win.Module = {
    arguments: args,
    canvas: $('screen'),
    // The module compiled as the page started (the page's head); a server that does not send
    // it as application/wasm makes the streaming compile fail, and it is compiled from its bytes.
    instantiateWasm: gameCode && ((imports, receive) => {
      gameCode
        .catch(() => win.fetch('gomoku20.wasm', { credentials: 'same-origin' })
          .then((response) => response.arrayBuffer())
          .then((bytes) => WebAssembly.compile(bytes)))
        .then((code) => WebAssembly.instantiate(code, imports)
          .then((instance) => receive(instance, code)))
        .catch((e) => win.console.error('gomoku20: the game could not start:', e));
      return {};
    }),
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
        showNews();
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
}
