// SPDX-License-Identifier: MIT
// A few elements and a document, as much of them as the page's modules use, for testing them
// without a browser: ids, tags, attributes, children, listeners, the focus and its ring.

export class FakeElement {
  constructor(doc, tag, id = '') {
    this.ownerDocument = doc;
    this.tagName = tag.toUpperCase();
    this.id = id;
    this.parentElement = null;
    this.children = [];
    this.attributes = {};
    this.style = {};
    this.dataset = {};
    this.hidden = false;
    this.textContent = '';
    this.listeners = {};
    this.rect = { left: 0, top: 0, width: 0, height: 0 };
    this.focusRing = false;  // what :focus-visible says: a focus that came by the keyboard
  }

  get firstChild() { return this.children[0]; }
  append(...nodes) {
    for (const n of nodes) {
      if (n instanceof FakeElement) n.parentElement = this;
      this.children.push(n);
    }
  }
  replaceChildren() { this.children = []; }
  setAttribute(name, value) { this.attributes[name] = String(value); }
  getAttribute(name) { return name in this.attributes ? this.attributes[name] : null; }
  addEventListener(type, listener) { (this.listeners[type] ||= []).push(listener); }
  // Dispatches an event at this element, bubbling up through its parents.
  dispatch(type, init = {}) {
    const event = { type, target: this, ...init, preventDefault() {}, stopImmediatePropagation() {} };
    for (let e = this; e; e = e.parentElement) {
      for (const listener of e.listeners[type] || []) listener.call(e, event);
    }
    return event;
  }
  focus() {
    this.ownerDocument.activeElement = this;
  }
  getBoundingClientRect() {
    const r = this.rect;
    return { ...r, right: r.left + r.width, bottom: r.top + r.height };
  }
  // Tag lists ("button, input"), ids ("#helpPanel"), descendants of an id ("#helpPanel *") and
  // :focus-visible.
  matches(selectors) {
    return selectors.split(',').map((s) => s.trim()).some((s) => {
      if (s === ':focus-visible') return this.ownerDocument.activeElement === this && this.focusRing;
      if (s.endsWith(' *')) {
        const id = s.slice(1, -2);
        for (let e = this.parentElement; e; e = e.parentElement) if (e.id === id) return true;
        return false;
      }
      if (s.startsWith('#')) return this.id === s.slice(1);
      return this.tagName === s.toUpperCase();
    });
  }
  closest(selectors) {
    for (let e = this; e; e = e.parentElement) if (e.matches(selectors)) return e;
    return null;
  }
}

export class FakeDocument {
  constructor(ids = []) {
    this.body = new FakeElement(this, 'body');
    this.documentElement = new FakeElement(this, 'html');
    this.activeElement = this.body;
    this.byId = {};
    for (const [tag, id] of ids) this.add(tag, id);
  }
  add(tag, id, parent = this.body) {
    const e = new FakeElement(this, tag, id);
    parent.append(e);
    if (id) this.byId[id] = e;
    return e;
  }
  createElement(tag) { return new FakeElement(this, tag); }
  createTextNode(text) { return { textContent: text }; }
  getElementById(id) { return this.byId[id] || null; }
}
