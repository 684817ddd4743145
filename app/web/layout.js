// SPDX-License-Identifier: MIT
// The page's layout around the picture (the picture's own place and scale are the game's:
// FitPageCanvas in platform/viewport): the help over the game, the loupe beside the finger.

// Where the help stands on a page of width x height whose controls are in the box bar
// ({left, top, width, height}): over the game, the controls left free (the Help button closes
// it). Beside the picture (a phone on its side) the controls leave it the page's whole height;
// above controls under the picture it ends at their top, unless that would leave it less than
// half the page (a phone upright, its controls right under the picture): then it takes the
// whole page, its Close button at its top.
export function helpBox(width, height, bar) {
  const beside = bar.left > 0 && bar.top <= 0 && bar.height >= height - 1;
  if (beside) return { left: 0, top: 0, width: bar.left, height };
  if (bar.top >= height / 2) return { left: 0, top: 0, width, height: bar.top };
  return { left: 0, top: 0, width, height };
}

// Places the help; where it covers the controls too, they are taken out of reach (inert) while
// it is open, so that Tab stays in the help.
export function placeHelp(win, panel, bar) {
  const barBox = bar.getBoundingClientRect();
  const box = helpBox(win.innerWidth, win.innerHeight, barBox);
  for (const side of ['left', 'top', 'width', 'height']) panel.style[side] = box[side] + 'px';
  bar.inert = box.top + box.height > barBox.top && box.left + box.width > barBox.left;
}

export const LOUPE_CSS = 150;  // the loupe's size on the page, in CSS pixels
const LOUPE_GAP = 40;  // between the loupe and the finger
const LOUPE_MARGIN = 4;  // from the page's edges

// Where the loupe stands for a finger at (x, y) on a page of width: above the finger; where
// there is no room above, beside it, on the wider side.
export function loupePlace(x, y, width) {
  const above = y - LOUPE_GAP - LOUPE_CSS;
  if (above >= LOUPE_MARGIN) {
    const left = Math.min(width - LOUPE_CSS - LOUPE_MARGIN, Math.max(LOUPE_MARGIN, x - LOUPE_CSS / 2));
    return { left, top: above };
  }
  const right = x < width / 2;
  return {
    left: right ? x + LOUPE_GAP : x - LOUPE_GAP - LOUPE_CSS,
    top: Math.max(LOUPE_MARGIN, y - LOUPE_CSS),
  };
}
