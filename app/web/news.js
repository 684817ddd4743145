// SPDX-License-Identifier: MIT
// The announcement line under the picture: the last moves, a win, and what waits on the
// screen, from the game's announcements (Module.gomokuPage.announce), in the page's language.

// prompts: the texts of the entries asked on this board (the second time a short question
// stands for the long meaning); typed: what was typed into the entry on the screen; hint: a
// word from the page itself (such as where the keyboard's game is) until the next announcement.
export function createNews() {
  return { player: null, computer: null, won: null, waiting: null, prompts: new Set(), typed: '',
           hint: null, panel: false, stepped: null };
}

// Takes one announcement {kind, who, column, row, score, text, keys} into the line's state.
export function takeAnnouncement(news, e) {
  news.hint = null;
  if (e.kind === 'board') {
    news.player = news.computer = null;
    news.prompts.clear();
  } else if (e.kind === 'move') {
    news.won = null;
    news[e.who] = [e.column, e.row];
  } else if (e.kind === 'win') {
    // The winning mark is the latest of its side: its cell is told with the win.
    news.won = { ...e, cell: news[e.who] };
  } else if (e.kind === 'message' || e.kind === 'question' || e.kind === 'entry') {
    news.waiting = { ...e, again: e.kind === 'entry' && news.prompts.has(e.text.trim()) };
    if (e.kind === 'entry') news.prompts.add(e.text.trim());
    news.typed = '';
  } else if (e.kind === 'answered') {
    news.waiting = null;
    news.typed = '';
  } else if (e.kind === 'panel') {
    news.panel = !!e.text;
    news.stepped = null;
  } else if (e.kind === 'colour') {
    news.stepped = e;
  }
}

// A key typed into the entry on the screen (key as a KeyboardEvent names it): echoed in the line.
export function takeTyped(news, key) {
  if (!news.waiting || news.waiting.kind !== 'entry') return false;
  if (key === 'Backspace') news.typed = news.typed.slice(0, -1);
  else if ([...key].length === 1) news.typed += key;
  else return false;
  return true;
}

// The short question that stands for an entry's meaning from its second time on a board.
function shortQuestion(text, w) {
  if (text === 'X') return w.column;
  if (text === 'Y') return w.rowAsk;
  return null;
}

// The line's text: w is the page's words in its language, texts the glossary's list of the
// game's texts with their meanings in that language ([text, meaning] pairs).
export function newsText(news, w, texts) {
  let play = '';
  if (news.won) {
    const cell = news.won.cell ? ' ' + w.at + ' ' + news.won.cell.join(',') : '';
    play = (news.won.who === 'player' ? w.youWon : w.computerWon) + cell + ', ' + w.score + ' ' +
           news.won.score[0] + ':' + news.won.score[1];
  } else if (news.player) {
    play = w.you + ' ' + news.player.join(',');
    if (news.computer) play += ' · ' + w.computer + ' ' + news.computer.join(',');
  }
  let waiting = '';
  if (news.waiting) {
    const e = news.waiting;
    const text = e.text.trim();
    const entry = (texts || []).find(([t]) => t === text);
    const meaning = entry ? entry[1] : '';
    const label = e.kind === 'message' ? w.message : e.kind === 'question' ? w.question : w.entry;
    const keys = e.kind === 'message' ? w.enterOk : e.kind === 'question' ? w.yesNo : w.typeEnter;
    const quoted = w.quote[0] + text + w.quote[1];
    const short = e.again ? shortQuestion(text, w) : null;
    if (short) {
      waiting = short;
    } else if (e.kind === 'entry') {
      // "Type the text “Tvoje Meno”: type your name and press Enter. …": the meaning says what
      // to type, without its own translation of the title in front.
      const what = meaning.replace(/^["„“][^"“”]*["“”]: /, '');
      waiting = label + ' ' + quoted + ': ' + (what || keys + '.');
    } else {
      // A message or a question adds its keys.
      waiting = label + ' ' + quoted + (meaning ? ' — ' + meaning : '') + ' ' + keys + '.';
    }
    if (news.typed) waiting += ' ' + w.typed + ': ' + news.typed;
  } else if (news.panel) {
    // The options panel with its keys, and the colour stepped last by its name.
    waiting = w.optionsOpen;
    if (news.stepped) {
      waiting += ' ' + (news.stepped.who === 'player' ? w.colourX : w.colourO) + ': ' +
                 (w.colours[news.stepped.colour] || news.stepped.colour) + '.';
    }
  }
  return [play, waiting, news.hint].filter((s) => s).join(' · ');
}
