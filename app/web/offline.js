// SPDX-License-Identifier: MIT
// The page's files are kept for playing without the network (sw.js): registered once the page
// has loaded and the game's first picture is on the screen, so that the copying does not
// delay it.

export function keepOffline(win) {
  let loaded = false;
  let pictureShown = false;
  const register = () => {
    if (loaded && pictureShown && 'serviceWorker' in win.navigator) {
      // Scoped to the page's own folder; sw.js itself is always asked of the host.
      win.navigator.serviceWorker.register('sw.js', { scope: './', updateViaCache: 'none' }).catch(() => {});
    }
  };
  win.addEventListener('load', () => {
    loaded = true;
    register();
  });
  // For Module.gomokuPage.shown: the first picture has been put on the canvas.
  return () => {
    win.requestAnimationFrame(() => win.setTimeout(() => {
      pictureShown = true;
      register();
    }, 0));
  };
}
