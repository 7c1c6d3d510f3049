// @ts-check
// The keys a touch screen's keyboard lacks, as buttons below the screen: each sends what the
// terminal widget sends for that key. Alt holds for the next key, from the bar or the keyboard.

const kCsi = '\x1b[';

/**
 * A key of the bar: its label, its name for a screen reader, and what it sends without and
 * with Alt (the widget's sequences, Alt as xterm's modifier parameter 3 or an Esc before).
 * @typedef {{ label: string, name: string, plain: string, alt: string }} BarKey
 */

/**
 * @param {string} label
 * @param {string} name
 * @param {string} final the CSI sequence's last letter
 * @returns {BarKey}
 */
function cursorKey(label, name, final) {
  return { label, name, plain: `${kCsi}${final}`, alt: `${kCsi}1;3${final}` };
}

/**
 * @param {string} label
 * @param {string} name
 * @param {number} code the number before the tilde
 * @returns {BarKey}
 */
function tildeKey(label, name, code) {
  return { label, name, plain: `${kCsi}${code}~`, alt: `${kCsi}${code};3~` };
}

/**
 * F1 to F4 are SS3 P to S, and CSI 1;3 P to S with Alt.
 * @param {number} n
 * @returns {BarKey}
 */
function lowFunctionKey(n) {
  const final = 'PQRS'[n - 1];
  return { label: `F${n}`, name: `F${n}`, plain: `\x1bO${final}`, alt: `${kCsi}1;3${final}` };
}

/** @type {BarKey[]} */
export const kBarKeys = [
  { label: 'Esc', name: 'Escape', plain: '\x1b', alt: '\x1b\x1b' },
  { label: 'Enter', name: 'Enter', plain: '\r', alt: '\x1b\r' },
  cursorKey('\u2190', 'Left', 'D'),
  cursorKey('\u2191', 'Up', 'A'),
  cursorKey('\u2193', 'Down', 'B'),
  cursorKey('\u2192', 'Right', 'C'),
  cursorKey('Home', 'Home', 'H'),
  cursorKey('End', 'End', 'F'),
  tildeKey('PgUp', 'Page Up', 5),
  tildeKey('PgDn', 'Page Down', 6),
  tildeKey('Ins', 'Insert', 2),
  tildeKey('Del', 'Delete', 3),
  lowFunctionKey(1),
  lowFunctionKey(2),
  lowFunctionKey(3),
  lowFunctionKey(4),
  tildeKey('F5', 'F5', 15),
  tildeKey('F6', 'F6', 17),
  tildeKey('F7', 'F7', 18),
  tildeKey('F8', 'F8', 19),
  tildeKey('F9', 'F9', 20),
  tildeKey('F10', 'F10', 21),
];

export class KeyBar {
  /**
   * @param {HTMLElement} bar where the buttons go
   * @param {(text: string) => void} send
   */
  constructor(bar, send) {
    this.send = send;
    this.alt = this.button('Alt', 'Alt, for the next key', () => this.setAlt(!this.altHeld));
    this.alt.setAttribute('aria-pressed', 'false');
    this.altHeld = false;
    bar.replaceChildren(
      this.alt,
      ...kBarKeys.map((key) =>
        this.button(key.label, key.name, () => {
          const text = this.altHeld ? key.alt : key.plain;
          this.setAlt(false);
          this.send(text);
        }),
      ),
    );
  }

  /**
   * A button that leaves the focus where it is (on the screen, with the system keyboard up, or
   * not): its press is taken on the click.
   * @param {string} label
   * @param {string} name
   * @param {() => void} action
   */
  button(label, name, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (name !== label) button.setAttribute('aria-label', name);
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', action);
    return button;
  }

  /** @param {boolean} held */
  setAlt(held) {
    this.altHeld = held;
    this.alt.setAttribute('aria-pressed', String(held));
  }

  // What the keyboard typed, with Alt where the bar's Alt is held: an Esc before it, as the
  // widget sends Alt with a key.
  /** @param {string} text */
  modify(text) {
    if (!this.altHeld) return text;
    this.setAlt(false);
    return `\x1b${text}`;
  }
}
