// SPDX-License-Identifier: MIT
// The announcement line under the picture: the last moves, a win, and what waits on the
// screen, from the game's announcements (Module.gomokuPage.announce), in the page's language.

export function createNews() {
  return { player: null, computer: null, won: null, waiting: null };
}

// Takes one announcement {kind, who, column, row, score, text, keys} into the line's state.
export function takeAnnouncement(news, e) {
  if (e.kind === 'board') {
    news.player = news.computer = null;
  } else if (e.kind === 'move') {
    news.won = null;
    news[e.who] = [e.column, e.row];
  } else if (e.kind === 'win') {
    news.won = e;
  } else if (e.kind === 'message' || e.kind === 'question' || e.kind === 'entry') {
    news.waiting = e;
  } else if (e.kind === 'answered') {
    news.waiting = null;
  }
}

// The line's text: w is the page's words in its language, texts the glossary's list of the
// game's texts with their meanings in that language ([text, meaning] pairs).
export function newsText(news, w, texts) {
  let play = '';
  if (news.won) {
    play = (news.won.who === 'player' ? w.youWon : w.computerWon) + ', ' + w.score + ' ' +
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
    if (e.kind === 'entry') {
      // "Type the text “Tvoje Meno”: type your name and press Enter. …": the meaning says what
      // to type, without its own translation of the title in front.
      const what = meaning.replace(/^["„“][^"“”]*["“”]: /, '');
      waiting = label + ' ' + quoted + ': ' + (what || keys + '.');
    } else {
      // A message or a question adds its keys.
      waiting = label + ' ' + quoted + (meaning ? ' — ' + meaning : '') + ' ' + keys + '.';
    }
  }
  return [play, waiting].filter((s) => s).join(' · ');
}
