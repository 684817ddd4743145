// SPDX-License-Identifier: MIT
// The keyboard's rules: which keys are the page's (the help's, Tab, keys on the page's
// controls) and which the game's, and where the keyboard goes after a control is used.

const CONTROLS = 'button, input, select, textarea, a, #moveList, #helpPanel, #helpPanel *';

// A control of the page: keys on it are its own. The typing field is the game's.
export function isControl(target) {
  return !!target && typeof target.matches === 'function' && target.id !== 'typing' &&
         target.matches(CONTROLS);
}

// Where a key goes: 'openHelp' or 'closeHelp', the page's and kept from the game; 'readBoard'
// (F2: the board around the last move in words) or 'askCell' (F3: what stands on a typed cell),
// which the page answers and the game still gets, as it gets every extended key; 'page' (kept
// from the game, its default left to the browser) or 'game'. While the game waits for typed
// text, ? is a character of that text, and only F1 opens the help.
export function keyRoute({ key, altKey, onControl, helpOpen, typing }) {
  const fullscreen = key === 'F11' || (key === 'Enter' && altKey);
  if (key === 'F1') return helpOpen ? 'closeHelp' : 'openHelp';
  if (key === 'F2' || key === 'F3') return helpOpen ? 'page' : key === 'F2' ? 'readBoard' : 'askCell';
  if (key === '?' && !helpOpen && !typing) return 'openHelp';
  if (helpOpen) {
    if (fullscreen) return 'game';
    return key === 'Escape' ? 'closeHelp' : 'page';
  }
  if (key === 'Tab' || (onControl && !fullscreen)) return 'page';
  return 'game';
}

// Installs the page's key listener, in the capture phase so that it comes before the game's
// (on the window, behind it). page: {ended(), typing(), help, readBoard(), askCell(),
// gameKey(key)}: gameKey hears each key the game gets.
export function installKeys(win, page) {
  win.addEventListener('keydown', (e) => {
    if (page.ended()) return;
    const route = keyRoute({
      key: e.key, altKey: e.altKey, onControl: isControl(e.target), helpOpen: page.help.isOpen(),
      typing: page.typing(),
    });
    if (route === 'game') {
      if (page.gameKey) page.gameKey(e.key);
      return;
    }
    // The board read out and the cell asked about change nothing in the game: the key goes on
    // to it, so that the picture answers F2 and F3 exactly as the window's does.
    if (route === 'readBoard' || route === 'askCell') {
      if (page.gameKey) page.gameKey(e.key);
      if (route === 'readBoard') page.readBoard();
      else page.askCell();
      return;
    }
    e.stopImmediatePropagation();
    if (route === 'page') return;
    e.preventDefault();
    if (route === 'openHelp') page.help.open();
    else page.help.close();
  }, true);
}

// The control a click on target uses: a button or a switch, or the switch of a label.
export function controlOf(target) {
  if (!target || typeof target.closest !== 'function') return null;
  const c = target.closest('button, input, label');
  return c && c.tagName === 'LABEL' ? c.control : c;
}

// Whether the keyboard goes back to the game after a control was used: when the mouse or a
// finger used it (the browser shows no focus ring then) and the focus stayed on it or fell to
// the page; never when the keyboard used it (Tab, then Enter or Space: it keeps the focus), nor
// when the control sent the focus on (the Help button to the help, the Keyboard button to
// the typing field).
export function keysGoBack(control, active, body) {
  if (!control || (active !== control && active !== body && active !== null)) return false;
  return !control.matches(':focus-visible');
}

// A control used with the mouse gives the keyboard back to the game; one reached by Tab keeps it.
export function giveKeysBack(control, screen) {
  if (keysGoBack(control, control.ownerDocument.activeElement, control.ownerDocument.body)) {
    screen.focus({ preventScroll: true });
  }
}

// Every control in container gives the keyboard back to the game after the mouse or a finger
// used it, so that no click leaves the keys in a control: a name typed after a click on the
// language switch, the Enter of a message after a click on Sound reach the game.
export function returnKeysFrom(container, screen) {
  container.addEventListener('click', (e) => {
    const control = controlOf(e.target);
    if (control) giveKeysBack(control, screen);
  });
}
