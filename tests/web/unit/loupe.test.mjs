// SPDX-License-Identifier: MIT
// The loupe shows what the game says a point plays: for every point on and next to the
// board's border, the outline is the answer's cell and stands around the finger, and where the
// game plays no cell (the grid's outer lines, outside) there is none.
import assert from 'node:assert/strict';
import test from 'node:test';

import { loupeView } from '../../../app/web/loupe.js';

// The game's rule, as a click takes it: strictly inside the grid of 20 cells of 20 pixels from
// (180, 45). In the page the answer comes from the game itself (Module.gomoku.cellAt).
function gameCellAt(x, y) {
  const inside = 180 < x && x < 580 && 45 < y && y < 445;
  if (!inside) return { x, y, cell: null };
  const column = Math.floor((x - 180) / 20);
  const row = Math.floor((y - 45) / 20);
  return { x, y, cell: { column: column + 1, row: row + 1, left: 180 + 20 * column, top: 45 + 20 * row, size: 20 } };
}

function borderPoints() {
  const points = [];
  for (const x of [179, 180, 181, 199, 200, 201, 579, 580, 581]) {
    for (let y = 40; y <= 450; ++y) points.push([x, y]);
  }
  for (const y of [44, 45, 46, 64, 65, 444, 445, 446]) {
    for (let x = 175; x <= 585; ++x) points.push([x, y]);
  }
  return points;
}

test('the outline is the cell the game plays, around the finger, at every border point', () => {
  for (const size of [150, 300, 450]) {  // one, two and three device pixels to a CSS pixel
    const zoom = size / 50;
    for (const [x, y] of borderPoints()) {
      const hit = gameCellAt(x, y);
      const view = loupeView(hit, size);
      assert.deepEqual(view.source, { left: x - 25, top: y - 25, span: 50 });
      if (!hit.cell) {
        assert.equal(view.outline, null, `${x},${y}`);
        assert.equal(view.cell, '');
        continue;
      }
      assert.equal(view.cell, hit.cell.column + ',' + hit.cell.row);
      // The finger's pixel, at the loupe's centre, lies inside the outline.
      const o = view.outline;
      const centre = 25 * zoom;
      assert.ok(o.x <= centre && centre < o.x + o.size && o.y <= centre && centre < o.y + o.size, `${x},${y}`);
      assert.equal(o.size, 20 * zoom);
    }
  }
});
