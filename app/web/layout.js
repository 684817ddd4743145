// SPDX-License-Identifier: MIT
// The page's layout around the picture (the picture's own place and scale are the game's:
// FitPageCanvas in platform/viewport): the help over the game, the loupe beside the finger.

// The help panel ends above the controls under the picture.
export function fitHelp(doc, bar) {
  doc.documentElement.style.setProperty('--bar-height', bar.offsetHeight + 'px');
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
