// SPDX-License-Identifier: MIT
// The page's record of the game: the move list, the record in the tournament tools' position
// format, and the board and its cells in words.
import assert from 'node:assert/strict';
import test from 'node:test';

import { boardAround, cellText, createRecord, moveRows, parseCell, recordText, takeForRecord } from '../../../app/web/record.js';
import { words } from '../../../app/web/words.js';

const move = (who, column, row) => ({ kind: 'move', who, column, row });

// A game of three X and two O, played at the given times (ms).
function game() {
  const record = createRecord();
  const events = [[{ kind: 'board' }, 0], [move('player', 10, 10), 1500], [move('computer', 9, 9), 1500],
                  [move('player', 11, 10), 4000], [move('computer', 10, 8), 4001], [move('player', 1, 20), 5000]];
  for (const [e, at] of events) takeForRecord(record, e, at);
  return record;
}

test('the move list: a number a pair, the answer still to come shown as none', () => {
  assert.deepEqual(moveRows(game().moves), [
    { number: 1, x: [10, 10], o: [9, 9] },
    { number: 2, x: [11, 10], o: [10, 8] },
    { number: 3, x: [1, 20], o: null },
  ]);
  assert.deepEqual(moveRows([]), []);
});

test('the record: header, x,y,time a move, footer, CR LF', () => {
  assert.equal(recordText(game().moves),
               'Piskvorky 20x20, 11:11, 0\r\n10,10,1500\r\n9,9,0\r\n11,10,2500\r\n10,8,1\r\n1,20,999\r\n' +
               'player\r\ngomoku20\r\n-1\r\n');
});

test('a fresh board keeps the last game on show until the next game\'s first move', () => {
  const record = game();
  takeForRecord(record, { kind: 'board' }, 6000);
  assert.equal(record.moves.length, 5);
  takeForRecord(record, move('player', 3, 3), 8000);
  assert.deepEqual(record.moves, [{ who: 'player', column: 3, row: 3, ms: 2000 }]);
});

test('cells typed and read', () => {
  const { moves } = game();
  const cases = [
    ['10,10', '10,10: X'], [' 9 9 ', '9,9: O'], ['5,5', '5,5: free'], ['20,20', '20,20: free'],
    ['21,1', words.en.noCell], ['0,3', words.en.noCell], ['a,b', words.en.noCell], ['', words.en.noCell],
  ];
  for (const [typed, said] of cases) assert.equal(cellText(moves, parseCell(typed), words.en), said, typed);
});

test('the board around the last move, cut at the board\'s edge', () => {
  const { moves } = game();
  assert.equal(boardAround(moves, words.en),
               'Around X 1,20. Row 18, columns 1–3: free, free, free. Row 19, columns 1–3: free, free, free. ' +
               'Row 20, columns 1–3: X, free, free.');
  assert.equal(boardAround(moves.slice(0, 4), words.en, 1),
               'Around O 10,8. Row 7, columns 9–11: free, free, free. Row 8, columns 9–11: free, O, free. ' +
               'Row 9, columns 9–11: O, free, free.');
  assert.equal(boardAround([], words.sk), words.sk.emptyBoard);
});
