// SPDX-License-Identifier: MIT
// The page's controls and its announcement line, started right after the game's first picture
// (page.js): the page's language, the switches, the line under the picture and the end of the
// program; they start the help, the moves and the loupe (rest.js) with them.
import { giveKeysBack, returnKeysFrom } from './keys.js';
import { createNews, newsText, takeAnnouncement, takeTyped } from './news.js';
import { searchOf } from './settings.js';
import { attributeWords, chooseLanguage, elementWords, endedText, nextLanguage, words } from './words.js';

// page: {query, settings, touch, game()} from page.js (touch: whether the page is played by
// finger); startRest: rest.js's start. Returns what page.js hands on.
export function startControls(win, page, startRest) {
  const doc = win.document;
  const $ = (id) => doc.getElementById(id);
  const { query, settings, touch, game } = page;
  const state = {
    lang: chooseLanguage(query.get('lang'), win.navigator.languages || [win.navigator.language]),
    endedCode: null,
  };
  // glossary.js comes after the controls (rest.js): until then the help and the meanings wait.
  const glossary = () => (win.gomoku20Glossary || { en: {}, sk: {}, cs: {} })[state.lang];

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

  const rest = startRest(win, {
    $,
    lang: () => state.lang,
    words: () => words[state.lang],
    glossary,
    ended: () => state.endedCode !== null,
    say,
    showNews,
  });

  // ---- The page's language ----
  function applyLanguage() {
    const w = words[state.lang];
    doc.documentElement.lang = state.lang;
    for (const [id, name] of Object.entries(elementWords)) $(id).textContent = w[name];
    for (const [id, attributes] of Object.entries(attributeWords)) {
      // The typing field is there only with a touch screen.
      const element = $(id);
      if (!element) continue;
      for (const [attribute, name] of Object.entries(attributes)) element.setAttribute(attribute, w[name]);
    }
    $('turn').textContent = w.turn;
    $('wholeText').parentElement.title = w.wholeTitle;
    // The switch names the next language in its own words.
    const next = nextLanguage(state.lang);
    $('language').textContent = words[next].name;
    $('language').lang = next;
    $('hint').textContent = touch ? w.hintTouch : query.has('nomouse') ? w.hintKeys : w.hintMouse;
    $('screen').setAttribute('aria-label', w.canvas);
    $('endedText').textContent = endedText(w, state.endedCode);
    rest.language();
    showNews();
  }
  $('language').addEventListener('click', () => {
    // English, Slovak, Czech and round again.
    state.lang = nextLanguage(state.lang);
    query.set('lang', state.lang);
    win.history.replaceState(null, '', searchOf(query));
    applyLanguage();
  });
  applyLanguage();

  // A click on the picture gives it the keyboard (its pointer events keep the focus where it was).
  $('screen').addEventListener('pointerdown', () => $('screen').focus({ preventScroll: true }));
  returnKeysFrom($('bar'), $('screen'));

  // ---- The switches ----
  const sound = $('sound');
  const whole = $('whole');
  const nomouse = $('nomouse');
  $('keyboard').hidden = !touch;
  nomouse.addEventListener('change', () => {
    // A game without the mouse is a new run of the program, as with ?nomouse.
    if (nomouse.checked) query.set('nomouse', '');
    else query.delete('nomouse');
    win.location.search = searchOf(query);
  });
  $('again').addEventListener('click', () => win.location.reload());
  $('keyboard').addEventListener('click', () => {
    $('typing').focus();
  });
  // The switches that act on the game, once it is there (a program that ended before it made
  // its screen has none).
  const g = game();
  if (g) {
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
    $('fullscreen').addEventListener('click', (e) => {
      g.toggleFullscreen();
      giveKeysBack(e.currentTarget, $('screen'));
    });
  }
  // A switch used before its listener was there (page.js shows the kept settings from the
  // start) takes effect now.
  const changed = (box) => box.dispatchEvent(new win.Event('change'));
  if (g && whole.checked !== g.wholePixels) changed(whole);
  if (g && sound.checked === g.muted) changed(sound);
  if (nomouse.checked !== query.has('nomouse')) changed(nomouse);

  return {
    help: rest.help,
    readBoard: rest.readBoard,
    askCell: rest.askCell,
    cellKey: rest.cellKey,
    touch: rest.touch,
    // An announcement of the game at the page's time at.
    announce(e, at) {
      takeAnnouncement(news, e);
      rest.announce(e, at);
      showNews();
    },
    // A key the game got, typing: whether it waited for typed text then. What is typed into
    // an entry is echoed in the line; a digit, an arrow or Space at the board of a game played
    // with the mouse says where the keyboard's game is.
    gameKey(key, typing) {
      if (typing) {
        if (takeTyped(news, key)) showNews();
      } else if (!query.has('nomouse') && /^([0-9 ]|Arrow\w+)$/.test(key)) {
        say(words[state.lang].noMouse);
      }
    },
    ended(code) {
      state.endedCode = code;
      rest.help.close();
      applyLanguage();
      $('ended').hidden = false;
      $('again').focus();
    },
  };
}
