// SPDX-License-Identifier: MIT
// Writes the site's index.html from the page's source: without its comments (the source keeps
// them), and with what it marks to be carried filled in from the files of a folder, so that a
// first visit asks for nothing else before the game's first picture:
//   <script src="NAME" data-inline></script>          the script NAME, in the page
//   <script ... data-inline-base64="NAME"></script>   the bytes of NAME in base64, as its text
//   <script ... data-inline-text="NAME"></script>     the text of NAME, as its text
// A carried text that would end its element early (</script) or change how the rest of it is
// read (<!--) fails the build, as does a mark left unfilled. The page is all ASCII, so that the
// browser keeps it as one-byte text as it reads and parses it (a single character beyond ASCII
// makes it two bytes a character, the carried build's 90 KB with it): such a character in the
// markup becomes its character reference (“ is &#x201c;); in a style or a carried text, where
// a reference is not read as one, it fails the build.
//   node make_page.mjs SOURCE OUT FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export function makePage(source, read) {
  const problems = [];
  const carry = (name, text) => {
    if (/<\/script|<!--/i.test(text)) problems.push(`${name} holds </script or <!--`);
    if (/[^\0-\x7f]/.test(text)) problems.push(`${name} holds a character beyond ASCII`);
    return text;
  };
  let page = source
    .replace(/\n[ \t]*<!--(?:[^-]|-[^-])*-->/g, '')
    .replace(/\n[ \t]*\/\*(?:[^*]|\*+[^*/])*\*+\//g, '');
  page = page.split(/(<(style|script)\b[^>]*>[^]*?<\/\2>)/i).map((part, i) => {
    if (i % 3 === 2) return '';
    if (i % 3 === 0) return part.replace(/[^\0-\x7f]/gu, (c) => `&#x${c.codePointAt(0).toString(16)};`);
    if (/[^\0-\x7f]/.test(part)) problems.push(`a ${part.match(/<(\w+)/)[1]} holds a character beyond ASCII`);
    return part;
  }).join('');
  page = page
    .replace(/<script src="([\w][\w.-]*)" data-inline><\/script>/g,
             (all, name) => `<script>${carry(name, read(name).toString('utf8').trimEnd())}</script>`)
    .replace(/<script([^>]*?)\s+data-inline-base64="([\w][\w.-]*)"([^>]*)><\/script>/g,
             (all, before, name, after) => `<script${before}${after}>${read(name).toString('base64')}</script>`)
    .replace(/<script([^>]*?)\s+data-inline-text="([\w][\w.-]*)"([^>]*)><\/script>/g,
             (all, before, name, after) =>
               `<script${before}${after}>${carry(name, read(name).toString('utf8').trimEnd())}</script>`);
  const left = page.match(/<script[^>]*\sdata-inline[^>]*>/);
  if (left) problems.push(`a mark the build does not fill: ${left[0]}`);
  return { page, problems };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [sourceFile, outFile, folder] = process.argv.slice(2);
  if (process.argv.length !== 5 || !fs.statSync(folder, { throwIfNoEntry: false })?.isDirectory()) {
    console.error('usage: node make_page.mjs SOURCE OUT FOLDER (FOLDER: the files to carry)');
    process.exit(2);
  }
  const { page, problems } = makePage(fs.readFileSync(sourceFile, 'utf8'),
                                      (name) => fs.readFileSync(path.join(folder, name)));
  if (problems.length > 0) {
    console.error(`make_page.mjs: ${sourceFile}: ${problems.join('; ')}`);
    process.exit(1);
  }
  fs.writeFileSync(outFile, page);
}
