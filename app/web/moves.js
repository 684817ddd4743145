// SPDX-License-Identifier: MIT
// The moves of the game among the controls, put into the page after the game's first picture:
// their numbered list (the computer's last move marked), the record copied or downloaded, and a
// cell asked for by name (F3).
import { cellText, moveRows, parseCell, recordText } from './record.js';

// The section's markup; its words are set with the page's language (rest.js, words.js).
const SECTION = `<section id="moves" aria-labelledby="movesTitle">
  <h2 id="movesTitle" class="unseen"></h2>
  <p id="movesNote"></p>
  <ol id="moveList" tabindex="0" aria-labelledby="movesTitle"></ol>
  <div id="recordTools">
    <button id="copyRecord"></button>
    <button id="downloadRecord"></button>
    <label><span id="cellAskText"></span>
      <input id="cellAsk" type="text" size="6" autocomplete="off" spellcheck="false"></label>
  </div>
</section>`;

// Their look, which comes with them: among the controls, their list a line that scrolls, the
// newest in sight; in a column of their own where the page is wide (the page's controls are in
// a column beside the picture there).
const STYLE = `<style>
  #moves { display: contents; color: #ccc; }
  #movesTitle { margin: 0; font-size: 13px; color: #fff; }
  #movesNote { margin: 0; }
  #moveList { flex: 1 1 8em; display: flex; flex-wrap: wrap; gap: 0 1.2em; margin: 0;
              padding: 0; list-style: none; height: 1.45em; overflow-y: auto; }
  #moveList .last { color: #ff5; font-weight: bold; }
  #recordTools { display: flex; flex-wrap: wrap; gap: 2px 1em; align-items: center; }
  #recordTools button, #cellAsk { font: inherit; }
  @media (orientation: landscape) and (min-aspect-ratio: 3/2) and (min-height: 541px) {
    #moves { display: flex; flex-direction: column; gap: 4px; flex: 1 1 auto; min-height: 8em;
             width: 100%; }
    #moveList { flex: 1 1 auto; flex-direction: column; flex-wrap: nowrap; height: auto;
                min-height: 0; }
  }
</style>`;

// record: the moves (record.js); page: {words(), say(text)}. Returns show(), which lists them,
// and cellKey(e), the cell field's keys, which page.js hands it before the page's key rules
// (which keep a control's keys to the control).
export function createMoves(win, $, record, page) {
  const doc = win.document;
  doc.head.insertAdjacentHTML('beforeend', STYLE);
  $('bar').insertAdjacentHTML('beforeend', SECTION);
  const show = () => {
    const w = page.words();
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
    const w = page.words();
    const text = recordText(record.moves);
    const copy = win.navigator.clipboard ? win.navigator.clipboard.writeText(text) : Promise.reject();
    copy.then(() => page.say(w.copied), () => page.say(w.copyFailed));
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
  const cellKey = (e) => {
    if (e.target !== $('cellAsk')) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      page.say(cellText(record.moves, parseCell($('cellAsk').value), page.words()));
      $('cellAsk').select();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      $('screen').focus({ preventScroll: true });
    }
  };
  return { show, cellKey };
}
