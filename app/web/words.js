// SPDX-License-Identifier: MIT
// The page's own words, in English and Slovak, and the choice of the page's language.

export const words = {
  en: {
    help: 'Help', close: 'Close', sound: 'Sound', nomouse: 'Play with the keyboard',
    whole: 'Whole pixels', wholeTitle: 'The picture only at whole multiples of its size',
    turn: 'Turn the phone for a bigger board.',
    keyboard: 'Keyboard', fullscreen: 'Fullscreen', other: 'Slovensky', otherLang: 'sk',
    hintMouse: 'Five in a row against the computer: click a free cell for your X. Esc ends the game. ? or F1: help.',
    hintKeys: 'Five in a row against the computer: type the column, Enter, the row, Enter. Esc ends the game. ? or F1: help.',
    hintTouch: 'Five in a row against the computer: tap a free cell for your X. Keyboard types your name.',
    canvas: 'gomoku20, the game: five in a row on a 20 by 20 board. Its texts are Slovak: ? or F1 opens the help with their meaning.',
    quote: ['“', '”'], about: 'About', rules: 'Rules', controls: 'Controls', texts: 'The texts of the game',
    keys: 'Keys', what: 'What they do', text: 'Text', meaning: 'Meaning',
    you: 'You', computer: 'Computer', youWon: 'You won', computerWon: 'The computer won',
    score: 'score', board: 'A fresh board.', message: 'Message', question: 'Question',
    entry: 'Typing', enterOk: 'Enter: OK', yesNo: 'a or Enter: ANO (yes), n or Esc: NIE (no)',
    typeEnter: 'Type, then Enter (Esc keeps the old text)',
    ended: 'The game has ended.', again: 'Play again',
    memory: 'The game ran out of memory (runtime error 203).',
    stopped: (code) => 'The game stopped (exit code ' + code + ').',
  },
  sk: {
    help: 'Pomoc', close: 'Zavrieť', sound: 'Zvuk', nomouse: 'Hrať klávesnicou',
    whole: 'Celé pixely', wholeTitle: 'Obraz len v celých násobkoch svojej veľkosti',
    turn: 'Otoč telefón a plocha bude väčšia.',
    keyboard: 'Klávesnica', fullscreen: 'Celá obrazovka', other: 'English', otherLang: 'en',
    hintMouse: 'Piškvorky proti počítaču: klikni na voľné pole pre svoje X. Esc ukončí hru. ? alebo F1: pomoc.',
    hintKeys: 'Piškvorky proti počítaču: napíš stĺpec, Enter, riadok, Enter. Esc ukončí hru. ? alebo F1: pomoc.',
    hintTouch: 'Piškvorky proti počítaču: ťukni na voľné pole pre svoje X. Klávesnica napíše meno.',
    canvas: 'gomoku20, hra: piškvorky na ploche 20 krát 20. Texty hry sú bez diakritiky: ? alebo F1 otvorí pomoc s ich významom.',
    quote: ['„', '“'], about: 'O hre', rules: 'Pravidlá', controls: 'Ovládanie', texts: 'Texty hry',
    keys: 'Klávesy', what: 'Čo robia', text: 'Text', meaning: 'Význam',
    you: 'Ty', computer: 'Počítač', youWon: 'Vyhral si', computerWon: 'Vyhral počítač',
    score: 'skóre', board: 'Nová plocha.', message: 'Správa', question: 'Otázka',
    entry: 'Písanie', enterOk: 'Enter: OK', yesNo: 'a alebo Enter: ANO (áno), n alebo Esc: NIE (nie)',
    typeEnter: 'Napíš a stlač Enter (Esc ponechá pôvodný text)',
    ended: 'Hra sa skončila.', again: 'Hrať znova',
    memory: 'Hre došla pamäť (chyba 203).',
    stopped: (code) => 'Hra sa zastavila (kód ' + code + ').',
  },
};

// ?lang=sk or ?lang=en, else the browser's first language: Slovak for sk, English otherwise.
export function chooseLanguage(asked, browserLanguages) {
  if (asked === 'sk' || asked === 'en') return asked;
  return /^sk\b/i.test(browserLanguages[0] || '') ? 'sk' : 'en';
}

// The words for the end of the game by its exit code (null while it runs).
export function endedText(w, code) {
  if (code === null || code === 0) return w.ended;
  return code === 203 ? w.memory : w.stopped(code);
}
