// @ts-check
// The 80 x 25 screen on the page: the terminal widget, the title picture's canvas over it, and
// the layer that makes blinking text blink (the widget keeps the attribute but does not show it).
import { Terminal } from './xterm.js';
/** @import { Bytes } from './v5editor.js' */

const kColumns = 80;
const kRows = 25;
const kFont = '"V5 Console"';
const kFontSize = 20;
const kForeground = 0xaaaaaa;
const kBackground = 0x000000;

/** @param {number} rgb 0xRRGGBB */
function colourOf(rgb) {
  return `#${rgb.toString(16).padStart(6, '0')}`;
}

/**
 * The page's elements that make up the screen.
 * @typedef {object} ScreenElements
 * @property {HTMLElement} frame the space the screen is scaled to fit
 * @property {HTMLElement} screen
 * @property {HTMLElement} terminal where the widget opens
 * @property {HTMLElement} blinkLayer
 * @property {HTMLElement} pictureLayer
 * @property {HTMLCanvasElement} picture
 * @property {HTMLElement} pictureText the cells written while the picture shows, over it
 */

export class ScreenView {
  /** @param {ScreenElements} elements */
  static async create(elements) {
    // The widget measures its cells once, with the font it has then: load the font first.
    await document.fonts.load(`${kFontSize}px ${kFont}`);
    return new ScreenView(elements);
  }

  /** @param {ScreenElements} elements */
  constructor({ frame, screen, terminal, blinkLayer, pictureLayer, picture, pictureText }) {
    this.frame = frame;
    this.screen = screen;
    this.blinkLayer = blinkLayer;
    this.pictureLayer = pictureLayer;
    this.picture = picture;
    this.pictureText = pictureText;
    // The cells as they were when the picture showed: what changes after is written over it.
    /** @type {string[][]} */
    this.cellsUnderPicture = [];
    this.pendingWrites = 0;
    this.terminal = new Terminal({
      cols: kColumns,
      rows: kRows,
      fontFamily: kFont,
      fontSize: kFontSize,
      lineHeight: 1,
      scrollback: 0,
      cursorStyle: 'underline',
      cursorBlink: true,
      drawBoldTextInBrightColors: false,
      theme: {
        background: colourOf(kBackground),
        foreground: colourOf(kForeground),
        cursor: colourOf(kForeground),
      },
    });
    this.terminal.open(terminal);
    this.fit();
    new ResizeObserver(() => this.fit()).observe(frame);
    screen.addEventListener('mousedown', (event) => {
      event.preventDefault();
      this.terminal.focus();
    });
  }

  // Scales the screen to the largest size that fits, keeping its shape, with every row a whole
  // number of device pixels high and the screen moved by whole device pixels only (the frame's
  // own place is snapped to one): rows that end between two pixels leave a darker seam between
  // rows of one background colour.
  fit() {
    // The widget has its element and its screen from open() on.
    const widget = /** @type {HTMLElement} */ (this.terminal.element);
    const element = /** @type {HTMLElement} */ (widget.querySelector('.xterm-screen'));
    const width = element.offsetWidth;
    const height = element.offsetHeight;
    if (!width || !height) return;
    // The space of a touch screen's layout takes the screen's shape (page.css).
    document.documentElement.style.setProperty('--screen-shape', `${width} / ${height}`);
    this.screen.style.width = `${width}px`;
    this.screen.style.height = `${height}px`;
    const pixel = window.devicePixelRatio || 1;
    const rowHeight = (height / kRows) * pixel;
    const fits = Math.min(this.frame.clientWidth / width, this.frame.clientHeight / height);
    const scale = Math.max(1, Math.floor(fits * rowHeight)) / rowHeight;
    const left = Math.round(((this.frame.clientWidth - width * scale) / 2) * pixel) / pixel;
    this.screen.style.transform = `translate(${left}px, 0) scale(${scale})`;
  }

  // The widget's screen-reader mode: the screen's rows as text that a screen reader reads, and
  // what the program writes announced.
  /** @param {boolean} on */
  setScreenReader(on) {
    this.terminal.options.screenReaderMode = on;
  }

  /** @param {(text: string) => void} listener */
  onInput(listener) {
    this.terminal.onData(listener);
  }

  focus() {
    this.terminal.focus();
  }

  /** @param {Bytes} bytes */
  write(bytes) {
    this.pendingWrites += 1;
    this.terminal.write(bytes, () => {
      this.pendingWrites -= 1;
      this.showBlinking();
      if (this.pictureShown) this.showTextOverPicture();
    });
  }

  /**
   * @param {Uint32Array<ArrayBuffer>} pixels 0xRRGGBB values, row by row
   * @param {number} width
   * @param {number} height
   */
  showPicture(pixels, width, height) {
    this.picture.width = width;
    this.picture.height = height;
    // Null only for a canvas that has a context of another kind.
    const context = /** @type {CanvasRenderingContext2D} */ (this.picture.getContext('2d'));
    const image = context.createImageData(width, height);
    for (let i = 0; i < pixels.length; i += 1) {
      const rgb = pixels[i];
      image.data[4 * i] = rgb >>> 16;
      image.data[4 * i + 1] = (rgb >>> 8) & 0xff;
      image.data[4 * i + 2] = rgb & 0xff;
      image.data[4 * i + 3] = 0xff;
    }
    context.putImageData(image, 0, 0);
    this.pictureLayer.hidden = false;
    this.cellsUnderPicture = this.cellKeys();
    this.pictureText.replaceChildren();
  }

  hidePicture() {
    this.pictureLayer.hidden = true;
    this.pictureText.replaceChildren();
  }

  // Each cell of the screen as a string of its glyph and colours.
  cellKeys() {
    const buffer = this.terminal.buffer.active;
    const cell = buffer.getNullCell();
    return Array.from({ length: kRows }, (_, row) => {
      const line = buffer.getLine(buffer.viewportY + row);
      return Array.from({ length: kColumns }, (_cell, column) => {
        if (!line) return '';
        line.getCell(column, cell);
        const foreground = `${cell.getFgColorMode()}:${cell.getFgColor()}`;
        const background = `${cell.getBgColorMode()}:${cell.getBgColor()}`;
        return `${cell.getChars()}|${foreground}|${background}`;
      });
    });
  }

  // Text written while the picture shows stands over it, as a terminal writes over graphics:
  // every cell that changed since the picture showed, with its colours.
  showTextOverPicture() {
    const now = this.cellKeys();
    const buffer = this.terminal.buffer.active;
    const cell = buffer.getNullCell();
    const cellWidth = this.screen.offsetWidth / kColumns;
    const cellHeight = this.screen.offsetHeight / kRows;
    /** @type {HTMLElement[]} */
    const shown = [];
    for (let row = 0; row < kRows; row += 1) {
      const line = buffer.getLine(buffer.viewportY + row);
      if (!line) continue;
      for (let column = 0; column < kColumns; column += 1) {
        if (now[row][column] === this.cellsUnderPicture[row]?.[column]) continue;
        line.getCell(column, cell);
        const text = document.createElement('div');
        text.textContent = cell.getChars() || ' ';
        text.style.left = `${column * cellWidth}px`;
        text.style.top = `${row * cellHeight}px`;
        text.style.width = `${cellWidth}px`;
        text.style.height = `${cellHeight}px`;
        text.style.lineHeight = `${cellHeight}px`;
        text.style.color = colourOf(cell.isFgDefault() ? kForeground : cell.getFgColor());
        text.style.background = colourOf(cell.isBgDefault() ? kBackground : cell.getBgColor());
        shown.push(text);
      }
    }
    this.pictureText.replaceChildren(...shown);
  }

  get pictureShown() {
    return !this.pictureLayer.hidden;
  }

  // Covers every run of blinking cells with its background, half of the time.
  showBlinking() {
    const buffer = this.terminal.buffer.active;
    const cellWidth = this.screen.offsetWidth / kColumns;
    const cellHeight = this.screen.offsetHeight / kRows;
    /** @type {{ row: number, start: number, end: number, background: number }[]} */
    const runs = [];
    const cell = buffer.getNullCell();
    for (let row = 0; row < kRows; row += 1) {
      const line = buffer.getLine(buffer.viewportY + row);
      if (!line) continue;
      for (let column = 0; column < kColumns; column += 1) {
        line.getCell(column, cell);
        if (!cell.isBlink()) continue;
        const background = cell.isBgRGB() ? cell.getBgColor() : 0;
        const last = runs[runs.length - 1];
        if (last && last.row === row && last.end === column && last.background === background) {
          last.end += 1;
        } else {
          runs.push({ row, start: column, end: column + 1, background });
        }
      }
    }
    this.blinkLayer.replaceChildren(
      ...runs.map(({ row, start, end, background }) => {
        const cover = document.createElement('div');
        cover.style.left = `${start * cellWidth}px`;
        cover.style.top = `${row * cellHeight}px`;
        cover.style.width = `${(end - start) * cellWidth}px`;
        cover.style.height = `${cellHeight}px`;
        cover.style.background = colourOf(background);
        return cover;
      }),
    );
  }
}
