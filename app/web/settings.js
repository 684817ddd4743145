// SPDX-License-Identifier: MIT
// The page's settings: the switches kept in the browser (sound, whole pixels; nothing of the
// game is kept) and the game's command line from the page's address.

const PREFIX = 'gomoku20.';

// A store over localStorage (or any object with its getItem and setItem), which storageOf()
// gives at the first reading or writing; quiet where the browser refuses storage, whether its
// window.localStorage throws (as where the browser keeps no data for any site) or its getItem or
// setItem does.
export function createSettings(storageOf) {
  let storage = null;
  const store = () => {
    if (!storage) storage = storageOf();
    return storage;
  };
  return {
    get(name) {
      try {
        return store().getItem(PREFIX + name);
      } catch {
        return null;
      }
    },
    set(name, value) {
      try {
        store().setItem(PREFIX + name, value);
      } catch {
        // A browser that keeps nothing: the switch holds for this visit only.
      }
    },
  };
}

// The game's arguments: ?mute or the kept Sound switch off mutes it, ?nomouse plays without
// the mouse.
export function gameArguments(query, settings) {
  const args = [];
  if (query.has('mute') || settings.get('sound') === 'off') args.push('--mute');
  if (query.has('nomouse')) args.push('--no-mouse');
  return args;
}

// The page's address after its query changed: a switch without a value is written bare
// (?nomouse, not ?nomouse=).
export function searchOf(query) {
  const search = query.toString().replace(/=(&|$)/g, '$1');
  return search ? '?' + search : '';
}
