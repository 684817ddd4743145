// SPDX-License-Identifier: MIT
// The page's own words in English: its controls, the line under the picture, the help's
// headings and its rows for a touch screen, the end of the program. Each language has a file
// of its own with the same names (words_sk.js, words_cs.js); words.js holds them all and the
// choice of the page's language.
export const en = {
  help: 'Help', close: 'Close', sound: 'Sound', nomouse: 'Play with the keyboard',
  whole: 'Whole pixels', wholeTitle: 'The picture only at whole multiples of its size',
  turn: 'Turn the phone for a bigger board.',
  keyboard: 'Keyboard', fullscreen: 'Fullscreen',
  // The keys of the Help and Fullscreen buttons, on their tooltips; the typing field's name.
  helpKeys: '? or F1', fullscreenKeys: 'Alt+Enter or F11', typing: 'Typing',
  // The language's own name, on the switch that goes to it.
  name: 'English',
  hintMouse: 'Click a free cell for your X. No mouse? Tab to “Play with the keyboard”. Esc: end. ? or F1: help.',
  hintKeys: 'Five in a row against the computer: type the column, Enter, the row, Enter. Esc ends the game. ? or F1: help.',
  hintTouch: 'Five in a row against the computer: tap a free cell for your X. The Keyboard button brings up the keyboard to type your name.',
  canvas: 'gomoku20, the game: five in a row on a 20 by 20 board. Its texts are Slovak: ? or F1 opens the help with their meaning. No mouse? Tab to “Play with the keyboard”.',
  quote: ['“', '”'], about: 'About', rules: 'Rules', controls: 'Controls', texts: 'The texts of the game',
  keys: 'Keys', what: 'What they do', text: 'Text', meaning: 'Meaning',
  you: 'You', computer: 'Computer', youWon: 'You won', computerWon: 'The computer won',
  score: 'score', board: 'A fresh board.', message: 'Message', question: 'Question',
  entry: 'Type the text', enterOk: 'Enter: OK', yesNo: 'a or Enter: ANO (yes), n or Esc: NIE (no)',
  typeEnter: 'Type, then Enter (Esc keeps the old text)',
  ended: 'The game has ended.', again: 'Play again',
  memory: 'The game ran out of memory (runtime error 203).',
  stopped: (code) => 'The game stopped (exit code ' + code + ').',
  moves: 'Moves', movesNote: 'Moves are column, row:', last: 'the computer\'s last move',
  copy: 'Copy the record', download: 'Download the record', copied: 'The record is copied.',
  copyFailed: 'The record could not be copied: use Download.',
  cellAsk: 'Cell (F3):', free: 'free', noCell: 'No such cell: type column,row, each 1 to 20.',
  emptyBoard: 'The board is empty.', around: 'Around', row: 'Row', columns: 'columns',
  noMouse: 'No mouse? Tab to “Play with the keyboard”.', typed: 'Typed', at: 'at',
  column: 'Column?', rowAsk: 'Row?',
  optionsOpen: 'Options: h your name, c the computer\'s name, o colour of O, x colour of X, Enter OK.',
  colourO: 'Colour of O', colourX: 'Colour of X',
  colours: ['black', 'blue', 'green', 'cyan', 'red', 'magenta', 'brown', 'light grey', 'dark grey', 'light blue',
            'light green', 'light cyan', 'light red', 'light magenta', 'yellow', 'white'],
  // The help's rows for a touch screen, after the glossary's controls.
  touchRows: [
    ['Tap a cell', 'Your X on that free cell. Everywhere else on the picture a tap works as a click.'],
    ['Finger on the picture', 'The loupe above the finger shows the cells under it, magnified, the cell a lift plays outlined: slide to another cell, lift to play it.'],
    ['Keyboard button', 'Brings up the keyboard to type your name or the computer\'s. While the game waits for a name, a tap on the picture does the same.'],
  ],
};
