// SPDX-License-Identifier: MIT
// The parts of the page the game's first picture does not need, started right after it with
// the controls (controls.js): the help, the moves and their record, the loupe, and the glossary
// (glossary.js), which the help and the announcement line's meanings take once it has come.
import { createHelp } from './help.js';
import { returnKeysFrom } from './keys.js';
import { createLoupe } from './loupe.js';
import { createMoves } from './moves.js';
import { boardAround, createRecord, takeForRecord } from './record.js';

// page: {$, lang(), words(), glossary(), ended(), say(text), showNews()}. Returns the parts
// the controls and page.js call.
export function startRest(win, page) {
  const doc = win.document;
  const $ = page.$;
  const record = createRecord();
  const moves = createMoves(win, $, record, page);
  const showMoves = moves.show;
  const help = createHelp(doc, $, {
    lang: page.lang,
    words: page.words,
    glossary: page.glossary,
    glossaryLoaded: () => !!win.gomoku20Glossary,
    ended: page.ended,
  });
  win.addEventListener('resize', help.resized);
  returnKeysFrom($('moves'), $('screen'));
  const loupe = createLoupe(win, $('loupe'));

  const glossary = doc.createElement('script');
  glossary.src = 'glossary.js';
  glossary.addEventListener('load', () => {
    page.showNews();
    help.refresh();
  });
  doc.head.appendChild(glossary);

  return {
    help,
    // The words of the parts in the page's language.
    language() {
      const w = page.words();
      $('helpTitle').textContent = w.help;
      $('helpClose').textContent = w.close;
      $('movesTitle').textContent = w.moves;
      $('movesNote').textContent = w.movesNote;
      $('copyRecord').textContent = w.copy;
      $('downloadRecord').textContent = w.download;
      $('cellAskText').textContent = w.cellAsk;
      showMoves();
      help.refresh();
    },
    announce(e, at) {
      takeForRecord(record, e, at);
      if (e.kind === 'move') showMoves();
    },
    readBoard: () => page.say(boardAround(record.moves, page.words())),
    askCell: () => $('cellAsk').focus(),
    cellKey: moves.cellKey,
    touch: loupe,
  };
}
