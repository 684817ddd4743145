// SPDX-License-Identifier: MIT
// The page's own words, in English, Slovak and Czech, and the choice of the page's language.

export const words = {
  en: {
    help: 'Help', close: 'Close', sound: 'Sound', nomouse: 'Play with the keyboard',
    whole: 'Whole pixels', wholeTitle: 'The picture only at whole multiples of its size',
    turn: 'Turn the phone for a bigger board.',
    keyboard: 'Keyboard', fullscreen: 'Fullscreen', other: 'Slovensky', otherLang: 'sk',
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
  },
  sk: {
    help: 'Pomoc', close: 'Zavrieť', sound: 'Zvuk', nomouse: 'Hrať klávesnicou',
    whole: 'Celé pixely', wholeTitle: 'Obraz len v celých násobkoch svojej veľkosti',
    turn: 'Otoč telefón a plocha bude väčšia.',
    keyboard: 'Klávesnica', fullscreen: 'Celá obrazovka', other: 'Česky', otherLang: 'cs',
    hintMouse: 'Klikni na voľné pole pre svoje X. Bez myši? Tabulátorom na „Hrať klávesnicou“. Esc: koniec. ? alebo F1: pomoc.',
    hintKeys: 'Piškvorky proti počítaču: napíš stĺpec, Enter, riadok, Enter. Esc ukončí hru. ? alebo F1: pomoc.',
    hintTouch: 'Piškvorky proti počítaču: ťukni na voľné pole pre svoje X. Tlačidlo Klávesnica otvorí klávesnicu na zadanie mena.',
    canvas: 'gomoku20, hra: piškvorky na ploche 20 krát 20. Texty hry sú bez diakritiky: ? alebo F1 otvorí pomoc s ich významom. Bez myši? Tabulátorom na „Hrať klávesnicou“.',
    quote: ['„', '“'], about: 'O hre', rules: 'Pravidlá', controls: 'Ovládanie', texts: 'Texty hry',
    keys: 'Klávesy', what: 'Čo robia', text: 'Text', meaning: 'Význam',
    you: 'Ty', computer: 'Počítač', youWon: 'Vyhral si', computerWon: 'Vyhral počítač',
    score: 'skóre', board: 'Nová plocha.', message: 'Správa', question: 'Otázka',
    entry: 'Zadaj text', enterOk: 'Enter: OK', yesNo: 'a alebo Enter: ANO (áno), n alebo Esc: NIE (nie)',
    typeEnter: 'Napíš a stlač Enter (Esc ponechá pôvodný text)',
    ended: 'Hra sa skončila.', again: 'Hrať znova',
    memory: 'Hre došla pamäť (chyba 203).',
    stopped: (code) => 'Hra sa zastavila (kód ' + code + ').',
    moves: 'Ťahy', movesNote: 'Ťahy sú stĺpec, riadok:', last: 'posledný ťah počítača',
    copy: 'Kopírovať záznam', download: 'Stiahnuť záznam', copied: 'Záznam je skopírovaný.',
    copyFailed: 'Záznam sa nedal skopírovať: použi Stiahnuť.',
    cellAsk: 'Pole (F3):', free: 'voľné', noCell: 'Také pole nie je: napíš stĺpec,riadok, oba 1 až 20.',
    emptyBoard: 'Plocha je prázdna.', around: 'Okolie', row: 'Riadok', columns: 'stĺpce',
    noMouse: 'Bez myši? Tabulátorom na „Hrať klávesnicou“.', typed: 'Napísané', at: 'na',
    column: 'Stĺpec?', rowAsk: 'Riadok?',
    optionsOpen: 'Nastavenia: h tvoje meno, c meno počítača, o farba O, x farba X, Enter OK.',
    colourO: 'Farba O', colourX: 'Farba X',
    colours: ['čierna', 'modrá', 'zelená', 'tyrkysová', 'červená', 'purpurová', 'hnedá', 'svetlosivá', 'tmavosivá',
              'svetlomodrá', 'svetlozelená', 'svetlotyrkysová', 'svetločervená', 'svetlopurpurová', 'žltá', 'biela'],
    touchRows: [
      ['Ťuknutie na pole', 'Tvoje X na to voľné pole. Inde na obraze ťuknutie funguje ako kliknutie.'],
      ['Prst na obraze', 'Lupa nad prstom ukazuje zväčšené polia pod ním a orámuje pole, na ktoré zahráš, keď prst zdvihneš: posuň ho na iné pole a zdvihni, zahráš tam.'],
      ['Tlačidlo Klávesnica', 'Otvorí klávesnicu na písanie tvojho mena alebo mena počítača. Kým hra čaká na meno, to isté urobí ťuknutie na obraz.'],
    ],
  },
  cs: {
    help: 'Nápověda', close: 'Zavřít', sound: 'Zvuk', nomouse: 'Hrát klávesnicí',
    whole: 'Celé pixely', wholeTitle: 'Obraz jen v celých násobcích své velikosti',
    turn: 'Otoč telefon a plocha bude větší.',
    keyboard: 'Klávesnice', fullscreen: 'Celá obrazovka', other: 'English', otherLang: 'en',
    hintMouse: 'Klikni na volné pole pro své X. Bez myši? Tabulátorem na „Hrát klávesnicí“. Esc: konec. ? nebo F1: nápověda.',
    hintKeys: 'Piškvorky proti počítači: napiš sloupec, Enter, řádek, Enter. Esc ukončí hru. ? nebo F1: nápověda.',
    hintTouch: 'Piškvorky proti počítači: ťukni na volné pole pro své X. Tlačítko Klávesnice otevře klávesnici pro zadání jména.',
    canvas: 'gomoku20, hra: piškvorky na ploše 20 krát 20. Texty hry jsou slovensky bez diakritiky: ? nebo F1 otevře nápovědu s jejich významem. Bez myši? Tabulátorem na „Hrát klávesnicí“.',
    quote: ['„', '“'], about: 'O hře', rules: 'Pravidla', controls: 'Ovládání', texts: 'Texty hry',
    keys: 'Klávesy', what: 'Co dělají', text: 'Text', meaning: 'Význam',
    you: 'Ty', computer: 'Počítač', youWon: 'Vyhrál jsi', computerWon: 'Vyhrál počítač',
    score: 'skóre', board: 'Nová plocha.', message: 'Zpráva', question: 'Otázka',
    entry: 'Zadej text', enterOk: 'Enter: OK', yesNo: 'a nebo Enter: ANO (ano), n nebo Esc: NIE (ne)',
    typeEnter: 'Napiš a stiskni Enter (Esc ponechá původní text)',
    ended: 'Hra skončila.', again: 'Hrát znovu',
    memory: 'Hře došla paměť (chyba 203).',
    stopped: (code) => 'Hra se zastavila (kód ' + code + ').',
    moves: 'Tahy', movesNote: 'Tahy jsou sloupec, řádek:', last: 'poslední tah počítače',
    copy: 'Kopírovat záznam', download: 'Stáhnout záznam', copied: 'Záznam je zkopírovaný.',
    copyFailed: 'Záznam se nepodařilo zkopírovat: použij Stáhnout.',
    cellAsk: 'Pole (F3):', free: 'volné', noCell: 'Takové pole není: napiš sloupec,řádek, obojí 1 až 20.',
    emptyBoard: 'Plocha je prázdná.', around: 'Okolí', row: 'Řádek', columns: 'sloupce',
    noMouse: 'Bez myši? Tabulátorem na „Hrát klávesnicí“.', typed: 'Napsáno', at: 'na',
    column: 'Sloupec?', rowAsk: 'Řádek?',
    optionsOpen: 'Nastavení: h tvoje jméno, c jméno počítače, o barva O, x barva X, Enter OK.',
    colourO: 'Barva O', colourX: 'Barva X',
    colours: ['černá', 'modrá', 'zelená', 'tyrkysová', 'červená', 'purpurová', 'hnědá', 'světle šedá', 'tmavě šedá',
              'světle modrá', 'světle zelená', 'světle tyrkysová', 'světle červená', 'světle purpurová', 'žlutá', 'bílá'],
    touchRows: [
      ['Ťuknutí na pole', 'Tvoje X na to volné pole. Jinde na obraze funguje ťuknutí jako kliknutí.'],
      ['Prst na obraze', 'Lupa nad prstem ukazuje zvětšená pole pod ním a orámuje pole, na které zahraješ, když prst zvedneš: posuň ho na jiné pole a zvedni, zahraješ tam.'],
      ['Tlačítko Klávesnice', 'Otevře klávesnici pro zadání tvého jména nebo jména počítače. Dokud hra čeká na jméno, totéž udělá ťuknutí na obraz.'],
    ],
  },
};

// ?lang=en, sk or cs, else the browser's first language: Slovak for sk, Czech for cs, English
// otherwise.
export function chooseLanguage(asked, browserLanguages) {
  if (Object.hasOwn(words, asked)) return asked;
  const first = browserLanguages[0] || '';
  if (/^sk\b/i.test(first)) return 'sk';
  return /^cs\b/i.test(first) ? 'cs' : 'en';
}

// The words for the end of the game by its exit code (null while it runs).
export function endedText(w, code) {
  if (code === null || code === 0) return w.ended;
  return code === 203 ? w.memory : w.stopped(code);
}
