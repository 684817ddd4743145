// SPDX-License-Identifier: MIT
// The help panel: what the game is, its rules, its controls and the meaning of every text it
// shows, from the glossary (glossary.js) in the page's language. Its panel is put into the page
// after the game's first picture; its body is made when first shown (and again for another
// language); while it is open no key reaches the game (keys.js).
import { placeHelp } from './layout.js';

function element(doc, tag, text, attributes = {}) {
  const e = doc.createElement(tag);
  if (text !== undefined) e.textContent = text;
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
}

function table(doc, head, rows, termTag) {
  const t = element(doc, 'table');
  const tr = element(doc, 'tr');
  for (const h of head) tr.append(element(doc, 'th', h, { scope: 'col' }));
  t.append(element(doc, 'thead'));
  t.firstChild.append(tr);
  const body = element(doc, 'tbody');
  for (const [term, meaning] of rows) {
    const row = element(doc, 'tr');
    const cell = element(doc, 'td');
    cell.append(termTag ? element(doc, termTag, term, { lang: 'sk' }) : doc.createTextNode(term));
    row.append(cell, element(doc, 'td', meaning));
    body.append(row);
  }
  t.append(body);
  return t;
}

// Fills body with the help: w is the page's words, glossary the help's texts, both in one language.
export function fillHelpBody(doc, body, w, glossary) {
  body.replaceChildren();
  body.append(element(doc, 'h3', w.about));
  for (const line of glossary.about || []) body.append(element(doc, 'p', line));
  body.append(element(doc, 'h3', w.rules));
  const rules = element(doc, 'ol');
  for (const line of glossary.rules || []) rules.append(element(doc, 'li', line));
  body.append(rules);
  body.append(element(doc, 'h3', w.controls));
  body.append(table(doc, [w.keys, w.what], [...(glossary.controls || []), ...w.touchRows], null));
  body.append(element(doc, 'h3', w.texts));
  body.append(table(doc, [w.text, w.meaning], glossary.texts || [], 'code'));
}

// The panel, over the game (its words are set with the page's language, words.js).
const PANEL = `<section id="helpPanel" role="dialog" aria-labelledby="helpTitle" hidden>
  <div id="helpTop"><h2 id="helpTitle"></h2><button id="helpClose"></button></div>
  <div id="helpBody"></div>
</section>`;

// The panel's look, which comes with it. Its place and size are set as it opens (layout.js),
// over the game; under a coarse pointer its buttons are 44 CSS pixels each way, as the page's.
const STYLE = `<style>
  #helpPanel[hidden] { display: none; }
  #helpPanel { position: fixed; left: 0; top: 0; width: 100%; height: 100%; z-index: 1;
               overflow: auto; background: #111; color: #ddd; padding: 0.5em 1.5em 1em;
               box-sizing: border-box; border-bottom: 1px solid #555; }
  #helpPanel h2 { margin: 0.3em 0; color: #fff; }
  #helpPanel h3 { margin: 1em 0 0.3em; color: #fff; font-size: 15px; }
  #helpPanel p, #helpPanel ol { margin: 0.3em 0; max-width: 60em; }
  #helpPanel table { border-collapse: collapse; max-width: 60em; }
  #helpPanel th, #helpPanel td { text-align: left; vertical-align: top; padding: 2px 12px 2px 0;
                                 border-bottom: 1px solid #333; }
  #helpPanel code { color: #5ff; font: 13px monospace; white-space: nowrap; }
  #helpPanel button { font: inherit; }
  #helpTop { display: flex; gap: 1em; align-items: center; justify-content: space-between; }
  @media (pointer: coarse) {
    #helpPanel button { min-width: 44px; min-height: 44px; }
  }
</style>`;

// page: {lang(), words(), glossary(), glossaryLoaded(), ended()}; $: the page's elements by id.
export function createHelp(doc, $, page) {
  if (!$('helpPanel')) {
    doc.head.insertAdjacentHTML('beforeend', STYLE);
    $('game').insertAdjacentHTML('afterend', PANEL);
  }
  $('helpButton').setAttribute('aria-controls', 'helpPanel');
  let filledFor = null;
  let focusBefore = null;
  const isOpen = () => !$('helpPanel').hidden;
  const fill = () => {
    filledFor = page.glossaryLoaded() ? page.lang() : null;
    fillHelpBody(doc, $('helpBody'), page.words(), page.glossary());
  };
  const help = {
    isOpen,
    open() {
      if (isOpen() || page.ended()) return;
      focusBefore = doc.activeElement;
      if (filledFor !== page.lang()) fill();
      placeHelp(doc.defaultView, $('helpPanel'), $('bar'));
      $('helpPanel').hidden = false;
      $('game').inert = true;
      $('helpButton').setAttribute('aria-expanded', 'true');
      $('helpClose').focus();
    },
    close() {
      if (!isOpen()) return;
      $('helpPanel').hidden = true;
      $('game').inert = false;
      $('bar').inert = false;
      $('helpButton').setAttribute('aria-expanded', 'false');
      // The keyboard goes back to the game: to the picture, or to the typing field where that
      // had it (the virtual keyboard of a touch screen stays up).
      const typing = $('typing');
      const back = typing && focusBefore === typing ? typing : $('screen');
      back.focus({ preventScroll: true });
    },
    // The language changed, or the glossary arrived: an open help is made again.
    refresh() {
      if (!isOpen()) return;
      fill();
      placeHelp(doc.defaultView, $('helpPanel'), $('bar'));
    },
    resized() {
      if (isOpen()) placeHelp(doc.defaultView, $('helpPanel'), $('bar'));
    },
  };
  $('helpButton').addEventListener('click', () => (isOpen() ? help.close() : help.open()));
  $('helpClose').addEventListener('click', help.close);
  return help;
}
