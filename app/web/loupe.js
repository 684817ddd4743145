// SPDX-License-Identifier: MIT
// The loupe: while a finger is on the picture, the cells under it, magnified, with the cell
// the tap will land on outlined. The backend calls it (Module.gomokuPage.touch) for the
// finger's down, moves and lift; which cell a point plays is the game's to say
// (Module.gomoku.cellAt), so the loupe outlines exactly the cell a tap there plays.
import { LOUPE_CSS, loupePlace } from './layout.js';

const LOUPE_SPAN = 50;  // pixels of the picture it shows each way
const OUTLINE = '#ff5';

// What the loupe shows for a point the game placed at screen pixel (x, y) with the cell it
// plays (or none): the picture's square it shows, and the outline in the loupe's own pixels
// (null without a cell), for a loupe of size device pixels.
export function loupeView(hit, size) {
  const zoom = size / LOUPE_SPAN;
  const left = hit.x - LOUPE_SPAN / 2;
  const top = hit.y - LOUPE_SPAN / 2;
  const c = hit.cell;
  return {
    source: { left, top, span: LOUPE_SPAN },
    outline: c && { x: (c.left - left) * zoom, y: (c.top - top) * zoom, size: c.size * zoom },
    cell: c ? c.column + ',' + c.row : '',
  };
}

export function createLoupe(win, loupe) {
  return function touch(kind, e, at, game) {
    if (kind === 'up') {
      loupe.hidden = true;
      return;
    }
    const ratio = win.devicePixelRatio || 1;
    const size = Math.round(LOUPE_CSS * ratio);
    if (loupe.width !== size) loupe.width = loupe.height = size;
    const view = loupeView(game.cellAt(at), size);
    const ctx = loupe.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, size, size);
    const s = view.source;
    ctx.drawImage(game.source, s.left, s.top, s.span, s.span, 0, 0, size, size);
    loupe.dataset.cell = view.cell;
    if (view.outline) {
      ctx.strokeStyle = OUTLINE;
      ctx.lineWidth = Math.max(2, Math.round(ratio * 2));
      ctx.strokeRect(view.outline.x, view.outline.y, view.outline.size, view.outline.size);
    }
    const place = loupePlace(e.clientX, e.clientY, win.innerWidth);
    loupe.style.left = place.left + 'px';
    loupe.style.top = place.top + 'px';
    loupe.hidden = false;
  };
}
