// SPDX-License-Identifier: MIT
// The keyboard's rules: which keys are the page's (the help's, Tab, keys on the page's
// controls) and which the game's, and where the keyboard goes after a control is used.

const CONTROLS = 'button, input, select, textarea, a, #helpPanel, #helpPanel *';

// A control of the page: keys on it are its own. The typing field is the game's.
export function isControl(target) {
  return !!target && typeof target.matches === 'function' && target.id !== 'typing' &&
         target.matches(CONTROLS);
}

// Where a key goes: 'openHelp' or 'closeHelp' (the page's, kept from the game), 'page' (kept
// from the game, its default left to the browser) or 'game'. While the game waits for typed
// text, ? is a character of that text, and only F1 opens the help.
export function keyRoute({ key, altKey, onControl, helpOpen, typing }) {
  const fullscreen = key === 'F11' || (key === 'Enter' && altKey);
  if (key === 'F1') return helpOpen ? 'closeHelp' : 'openHelp';
  if (key === '?' && !helpOpen && !typing) return 'openHelp';
  if (helpOpen) {
    if (fullscreen) return 'game';
    return key === 'Escape' ? 'closeHelp' : 'page';
  }
  if (key === 'Tab' || (onControl && !fullscreen)) return 'page';
  return 'game';
}

// Installs the page's key listener, in the capture phase so that it comes before the game's
// (on the window, behind it). page: {ended(), typing(), help}.
export function installKeys(win, page) {
  win.addEventListener('keydown', (e) => {
    if (page.ended()) return;
    const route = keyRoute({
      key: e.key, altKey: e.altKey, onControl: isControl(e.target), helpOpen: page.help.isOpen(),
      typing: page.typing(),
    });
    if (route === 'game') return;
    e.stopImmediatePropagation();
    if (route === 'openHelp' || route === 'closeHelp') {
      e.preventDefault();
      if (route === 'openHelp') page.help.open();
      else page.help.close();
    }
  }, true);
}

// A control used with the mouse gives the keyboard back to the game; one reached by Tab keeps it.
export function giveKeysBack(control, screen) {
  if (!control.matches(':focus-visible')) screen.focus({ preventScroll: true });
}
