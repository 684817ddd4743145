// SPDX-License-Identifier: MIT
// The page's own words in every language, each language's in a file of its own (words_en.js,
// words_sk.js, words_cs.js, all with the same names), and the choice of the page's language.
import { cs } from './words_cs.js';
import { en } from './words_en.js';
import { sk } from './words_sk.js';

// In the order the language switch goes round them: English, Slovak, Czech, and English again.
export const words = { en, sk, cs };
const languages = Object.keys(words);

// The elements of the page whose text is one of the page's words, by the word's name: the
// controls set them in the page's language; until they come, index.html shows the English.
export const elementWords = {
  helpButton: 'help', soundText: 'sound', wholeText: 'whole', nomouseText: 'nomouse',
  keyboard: 'keyboard', fullscreen: 'fullscreen', again: 'again',
};

// The attributes of the page's elements that hold one of its words (a tooltip, a name read out
// in place of a text), by element and attribute; set and shown as elementWords are.
export const attributeWords = {
  helpButton: { title: 'helpKeys' }, fullscreen: { title: 'fullscreenKeys' },
  typing: { 'aria-label': 'typing' },
};

// ?lang=en, sk or cs, else the browser's first language: Slovak for sk, Czech for cs, English
// otherwise.
export function chooseLanguage(asked, browserLanguages) {
  if (Object.hasOwn(words, asked)) return asked;
  const first = browserLanguages[0] || '';
  return languages.find((lang) => new RegExp(`^${lang}\\b`, 'i').test(first)) || 'en';
}

// The language the switch goes to from lang.
export function nextLanguage(lang) {
  return languages[(languages.indexOf(lang) + 1) % languages.length];
}

// The words for the end of the game by its exit code (null while it runs).
export function endedText(w, code) {
  if (code === null || code === 0) return w.ended;
  return code === 203 ? w.memory : w.stopped(code);
}
