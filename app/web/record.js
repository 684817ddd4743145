// SPDX-License-Identifier: MIT
// The moves of the game as the page keeps them, from the game's announcements: the numbered
// move list, the game record in the position format of gomoku tournament tools (the one
// `gomoku20 --record` writes), and the board around a cell read out as words.

export const BOARD_SIZE = 20;
// The record's first line and its footer, with CR LF line ends, as the tools' position files
// have them.
export const RECORD_HEADER = 'Piskvorky 20x20, 11:11, 0';
const LINE_END = '\r\n';
const FOOTER = ['player', 'gomoku20', '-1'];

// moves: [{who: 'player'|'computer', column, row, ms}] of the game shown; a fresh board keeps
// the finished game's moves on show until the first move of the next one.
export function createRecord() {
  return { moves: [], fresh: false, lastAt: null };
}

// Takes one announcement ({kind, who, column, row}) at nowMs (the page's clock).
export function takeForRecord(record, e, nowMs) {
  if (e.kind === 'board') {
    record.fresh = true;
    record.lastAt = nowMs;
  } else if (e.kind === 'move') {
    if (record.fresh) record.moves = [];
    record.fresh = false;
    const ms = record.lastAt === null ? 0 : Math.max(0, Math.round(nowMs - record.lastAt));
    record.moves.push({ who: e.who, column: e.column, row: e.row, ms });
    record.lastAt = nowMs;
  }
}

// The move list: one row a number, the player's X and the computer's answer (null while it is
// still to come): [{number, x: [column, row], o: [column, row] | null}].
export function moveRows(moves) {
  const rows = [];
  for (const m of moves) {
    if (m.who === 'player' || rows.length === 0 || rows[rows.length - 1].o) {
      rows.push({ number: rows.length + 1, x: null, o: null });
    }
    rows[rows.length - 1][m.who === 'player' ? 'x' : 'o'] = [m.column, m.row];
  }
  return rows;
}

// The record as text: the header, "x,y,time" a move, the footer.
export function recordText(moves) {
  const lines = [RECORD_HEADER];
  for (const m of moves) lines.push(m.column + ',' + m.row + ',' + m.ms);
  return lines.concat(FOOTER).join(LINE_END) + LINE_END;
}

// What stands on a cell: 'X', 'O', or '' for a free one.
export function markAt(moves, column, row) {
  const m = moves.find((each) => each.column === column && each.row === row);
  return m ? (m.who === 'player' ? 'X' : 'O') : '';
}

// A typed cell, "10,10" or "10 10": [column, row] on the board, or null.
export function parseCell(text) {
  const m = /^\s*(\d{1,2})\s*[, ]\s*(\d{1,2})\s*$/.exec(text || '');
  if (!m) return null;
  const cell = [Number(m[1]), Number(m[2])];
  return cell.every((n) => n >= 1 && n <= BOARD_SIZE) ? cell : null;
}

// What a cell holds, in words: "10,10: X". w: the page's words.
export function cellText(moves, cell, w) {
  if (!cell) return w.noCell;
  const mark = markAt(moves, cell[0], cell[1]);
  return cell.join(',') + ': ' + (mark || w.free);
}

// The board around the last move as text, row by row, within `reach` cells of it each way
// (cut at the board's edges): "Around O 9,9. Row 7, columns 7 to 11: free, free, X, free, free.
// …". An empty board says so.
export function boardAround(moves, w, reach = 2) {
  if (moves.length === 0) return w.emptyBoard;
  const last = moves[moves.length - 1];
  const clamp = (n) => Math.min(BOARD_SIZE, Math.max(1, n));
  const left = clamp(last.column - reach);
  const right = clamp(last.column + reach);
  const parts = [w.around + ' ' + (last.who === 'player' ? 'X' : 'O') + ' ' + last.column + ',' +
                 last.row + '.'];
  for (let row = clamp(last.row - reach); row <= clamp(last.row + reach); ++row) {
    const cells = [];
    for (let column = left; column <= right; ++column) cells.push(markAt(moves, column, row) || w.free);
    parts.push(w.row + ' ' + row + ', ' + w.columns + ' ' + left + '–' + right + ': ' +
               cells.join(', ') + '.');
  }
  return parts.join(' ');
}
