// SPDX-License-Identifier: MIT
// The line under the picture in each language: the moves, a win with its score, and what
// waits on the screen with its meaning and its keys, from the game's announcements.
import assert from 'node:assert/strict';
import test from 'node:test';

import { createNews, newsText, takeAnnouncement, takeTyped } from '../../../app/web/news.js';
import { chooseLanguage, nextLanguage, words } from '../../../app/web/words.js';

// A few texts of the glossary with their meanings, as glossary.js gives them.
const texts = {
  en: [['Tvoje Meno', '"Your name": type your name and press Enter.'], ['KONIEC', '"The end": end the game?']],
  sk: [['Tvoje Meno', '„Tvoje meno“: napíš svoje meno a stlač Enter.'], ['KONIEC', '„Koniec“: ukončiť hru?']],
  cs: [['Tvoje Meno', '„Tvoje jméno“: napiš své jméno a stiskni Enter.'], ['KONIEC', '„Konec“: ukončit hru?']],
};

const move = (who, column, row) => ({ kind: 'move', who, column, row });
const waiting = (kind, text) => ({ kind, text });

// Each case: the announcements in order, then the line in English, Slovak and Czech.
const cases = [
  { what: 'nothing yet', events: [], en: '', sk: '', cs: '' },
  { what: 'the name prompt, with what to type and no keys', events: [waiting('entry', ' Tvoje Meno ')],
    en: 'Type the text “Tvoje Meno”: type your name and press Enter.',
    sk: 'Zadaj text „Tvoje Meno“: napíš svoje meno a stlač Enter.',
    cs: 'Zadej text „Tvoje Meno“: napiš své jméno a stiskni Enter.' },
  { what: 'an entry the glossary does not know says its keys', events: [waiting('entry', 'Meno CPU')],
    en: 'Type the text “Meno CPU”: Type, then Enter (Esc keeps the old text).',
    sk: 'Zadaj text „Meno CPU“: Napíš a stlač Enter (Esc ponechá pôvodný text).',
    cs: 'Zadej text „Meno CPU“: Napiš a stiskni Enter (Esc ponechá původní text).' },
  { what: 'the player\'s move, then the computer\'s', events: [move('player', 10, 10), move('computer', 9, 9)],
    en: 'You 10,10 · Computer 9,9', sk: 'Ty 10,10 · Počítač 9,9', cs: 'Ty 10,10 · Počítač 9,9' },
  { what: 'a win with its score and its message',
    events: [move('player', 1, 1), { kind: 'win', who: 'computer', score: [0, 1] }, waiting('message', 'Nic moc')],
    en: 'The computer won, score 0:1 · Message “Nic moc” Enter: OK.',
    sk: 'Vyhral počítač, skóre 0:1 · Správa „Nic moc“ Enter: OK.',
    cs: 'Vyhrál počítač, skóre 0:1 · Zpráva „Nic moc“ Enter: OK.' },
  { what: 'the computer\'s win says its winning cell',
    events: [move('player', 1, 9), move('computer', 5, 2), { kind: 'win', who: 'computer', score: [0, 1] }],
    en: 'The computer won at 5,2, score 0:1', sk: 'Vyhral počítač na 5,2, skóre 0:1',
    cs: 'Vyhrál počítač na 5,2, skóre 0:1' },
  { what: 'the long prompt once a board, then the short question',
    events: [waiting('entry', 'X'), { kind: 'answered' }, waiting('entry', 'Y'), { kind: 'answered' },
             move('player', 3, 4), move('computer', 4, 4), waiting('entry', 'X')],
    en: 'You 3,4 · Computer 4,4 · Column?', sk: 'Ty 3,4 · Počítač 4,4 · Stĺpec?', cs: 'Ty 3,4 · Počítač 4,4 · Sloupec?' },
  { what: 'the options panel with its keys, then a colour stepped in it',
    events: [{ kind: 'panel', text: 'OPTIONS', keys: 'h c o x Enter=OK' }, { kind: 'colour', who: 'computer', colour: 12 }],
    en: 'Options: h your name, c the computer\'s name, o colour of O, x colour of X, Enter OK. Colour of O: light red.',
    sk: 'Nastavenia: h tvoje meno, c meno počítača, o farba O, x farba X, Enter OK. Farba O: svetločervená.',
    cs: 'Nastavení: h tvoje jméno, c jméno počítače, o barva O, x barva X, Enter OK. Barva O: světle červená.' },
  { what: 'the panel closed', events: [{ kind: 'panel', text: 'OPTIONS' }, { kind: 'colour', who: 'player', colour: 3 },
                                       { kind: 'panel', text: '' }],
    en: '', sk: '', cs: '' },
  { what: 'a fresh board asks the long way again', events: [waiting('entry', 'X'), { kind: 'board' }, waiting('entry', 'X')],
    en: 'Type the text “X”: Type, then Enter (Esc keeps the old text).',
    sk: 'Zadaj text „X“: Napíš a stlač Enter (Esc ponechá pôvodný text).',
    cs: 'Zadej text „X“: Napiš a stiskni Enter (Esc ponechá původní text).' },
  { what: 'the player\'s win', events: [{ kind: 'win', who: 'player', score: [3, 2] }],
    en: 'You won, score 3:2', sk: 'Vyhral si, skóre 3:2', cs: 'Vyhrál jsi, skóre 3:2' },
  { what: 'the quit question with its meaning and keys', events: [move('player', 2, 3), waiting('question', 'KONIEC')],
    en: 'You 2,3 · Question “KONIEC” — "The end": end the game? a or Enter: ANO (yes), n or Esc: NIE (no).',
    sk: 'Ty 2,3 · Otázka „KONIEC“ — „Koniec“: ukončiť hru? a alebo Enter: ANO (áno), n alebo Esc: NIE (nie).',
    cs: 'Ty 2,3 · Otázka „KONIEC“ — „Konec“: ukončit hru? a nebo Enter: ANO (ano), n nebo Esc: NIE (ne).' },
  { what: 'an answer clears what waited, a fresh board the moves',
    events: [move('player', 2, 3), waiting('question', 'KONIEC'), { kind: 'answered' }, { kind: 'board' }],
    en: '', sk: '', cs: '' },
  { what: 'a move after a win replaces the win', events: [{ kind: 'win', who: 'player', score: [1, 0] }, move('player', 4, 4)],
    en: 'You 4,4', sk: 'Ty 4,4', cs: 'Ty 4,4' },
];

test('the line in each language', () => {
  for (const c of cases) {
    const news = createNews();
    for (const e of c.events) takeAnnouncement(news, e);
    for (const lang of ['en', 'sk', 'cs']) assert.equal(newsText(news, words[lang], texts[lang]), c[lang], `${c.what} (${lang})`);
  }
});

test('what is typed into an entry is echoed, and only there', () => {
  const news = createNews();
  assert.equal(takeTyped(news, '1'), false);
  takeAnnouncement(news, waiting('entry', 'X'));
  for (const key of ['1', '2', 'Backspace', '0', 'Shift']) takeTyped(news, key);
  assert.equal(newsText(news, words.en, []), 'Type the text “X”: Type, then Enter (Esc keeps the old text). Typed: 10');
  takeAnnouncement(news, { kind: 'answered' });
  assert.equal(newsText(news, words.en, []), '');
});

test('before the glossary arrives the line says the keys', () => {
  const news = createNews();
  takeAnnouncement(news, waiting('question', 'KONIEC'));
  assert.equal(newsText(news, words.en, undefined), 'Question “KONIEC” a or Enter: ANO (yes), n or Esc: NIE (no).');
});

test('every language has the words English has, and the switch goes round them all', () => {
  for (const lang of ['sk', 'cs']) {
    assert.deepEqual(Object.keys(words[lang]).sort(), Object.keys(words.en).sort(), lang);
    assert.equal(words[lang].touchRows.length, words.en.touchRows.length, lang);
  }
  // The switch names the next language in that language's own words.
  const seen = [];
  for (let lang = 'en'; !seen.includes(lang); lang = nextLanguage(lang)) seen.push(lang);
  assert.deepEqual(seen.map((lang) => `${lang} ${words[lang].name}`), ['en English', 'sk Slovensky', 'cs Česky']);
});

test('the page\'s language: asked for, else the browser\'s first', () => {
  assert.equal(chooseLanguage('cs', ['en-GB']), 'cs');
  assert.equal(chooseLanguage('de', ['sk-SK', 'en']), 'sk');
  assert.equal(chooseLanguage(null, ['cs-CZ']), 'cs');
  assert.equal(chooseLanguage(null, ['en-US', 'cs']), 'en');
  assert.equal(chooseLanguage(null, []), 'en');
});
