// SPDX-License-Identifier: MIT
// The page's files are kept for playing without the network (sw.js). page.js loads this once
// the game's first picture is on the canvas; the worker is registered when the page has loaded
// as well, so that its copying delays neither.

export function keepOffline(win) {
  if (!('serviceWorker' in win.navigator)) return;
  // Scoped to the page's own folder; sw.js itself is always asked of the host.
  const register = () => {
    win.navigator.serviceWorker.register('sw.js', { scope: './', updateViaCache: 'none' }).catch(() => {});
  };
  if (win.document.readyState === 'complete') register();
  else win.addEventListener('load', register, { once: true });
}
