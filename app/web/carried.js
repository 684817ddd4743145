// SPDX-License-Identifier: MIT
// The game's build that the page carries in itself (the site's build puts it there,
// app/web/make_page.mjs): its module as base64 in one element, its script as text in another,
// each naming the build in its data-build. A first visit then asks for nothing before the
// game's first picture but the page, and the module is compiled and the script run while the
// page is parsed.

// The carried build of that name in the document, or null where the page carries another or none.
export function carriedBuild(doc, build) {
  const code = doc.getElementById('gomokuModule');
  const script = doc.getElementById('gomokuScript');
  if (!code || !script || code.dataset.build !== build || script.dataset.build !== build) return null;
  return { code, script };
}

// The bytes of base64 text: by Uint8Array.fromBase64 where the browser has it (at once), else
// through atob's string of bytes.
export function base64Bytes(text, atob, bytesType = Uint8Array) {
  if (typeof bytesType.fromBase64 === 'function') return bytesType.fromBase64(text.trim());
  const chars = atob(text.trim());
  const bytes = new Uint8Array(chars.length);
  for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
  return bytes;
}

// The carried module, compiled now, on the page's thread: a module this small compiles in about
// a millisecond there, while the answer of an asynchronous compile waits for that thread, busy
// with the page's parse and first layout, for several. A browser that limits what it compiles
// at once (a RangeError) compiles it asynchronously instead. The answer is the module, or a
// promise of it; a promise rejected where the text is not base64 or its bytes no module.
export function compileCarried(carried, atob, wasm) {
  try {
    const bytes = base64Bytes(carried.code.text, atob);
    try {
      return new wasm.Module(bytes);
    } catch (e) {
      if (e instanceof RangeError) return wasm.compile(bytes);
      throw e;
    }
  } catch (e) {
    return Promise.reject(e);
  }
}

// Runs the carried script, now: a script element made in the page runs its text as it is
// added, before the next line here.
export function runCarriedScript(doc, carried) {
  const script = doc.createElement('script');
  script.text = carried.script.text;
  doc.head.appendChild(script);
}
