// SPDX-License-Identifier: MIT
// The loupe: while a finger is on the picture, the cells under it, magnified, with the cell
// the tap will land on outlined. The backend calls it (Module.gomokuPage.touch) for the
// finger's down, moves and lift.
import { LOUPE_CSS, loupePlace } from './layout.js';

const LOUPE_SPAN = 50;  // pixels of the picture it shows each way

export function createLoupe(win, loupe) {
  return function touch(kind, e, at, game) {
    if (kind === 'up') {
      loupe.hidden = true;
      return;
    }
    const x = Math.min(639, Math.max(0, Math.floor(at[0] * 640 / at[2])));
    const y = Math.min(479, Math.max(0, Math.floor(at[1] * 480 / at[3])));
    const ratio = win.devicePixelRatio || 1;
    const size = Math.round(LOUPE_CSS * ratio);
    if (loupe.width !== size) loupe.width = loupe.height = size;
    const ctx = loupe.getContext('2d');
    const zoom = size / LOUPE_SPAN;
    const left = x - LOUPE_SPAN / 2;
    const top = y - LOUPE_SPAN / 2;
    ctx.imageSmoothingEnabled = false;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, size, size);
    ctx.drawImage(game.source, left, top, LOUPE_SPAN, LOUPE_SPAN, 0, 0, size, size);
    const column = Math.floor((x - 180) / 20);
    const row = Math.floor((y - 45) / 20);
    loupe.dataset.cell = '';
    if (column >= 0 && column < 20 && row >= 0 && row < 20) {
      loupe.dataset.cell = (column + 1) + ',' + (row + 1);
      ctx.strokeStyle = '#ff5';
      ctx.lineWidth = Math.max(2, Math.round(ratio * 2));
      ctx.strokeRect((180 + 20 * column - left) * zoom, (45 + 20 * row - top) * zoom, 20 * zoom, 20 * zoom);
    }
    const place = loupePlace(e.clientX, e.clientY, win.innerWidth);
    loupe.style.left = place.left + 'px';
    loupe.style.top = place.top + 'px';
    loupe.hidden = false;
  };
}
