// @ts-check
// Headless Chromium driven by Playwright against the page served on 127.0.0.1, with what the
// browser tests read off the page: the terminal's cells through xterm.js's buffer API, the
// title picture's canvas, and the requests the page makes.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';

import { serve } from '../../serve.mjs';
import { launchChromium } from './chromium.mjs';
/** @import { Browser, Page, Request } from 'playwright-core' */
/** @import { IBufferCell, IBufferLine } from '@xterm/xterm' */

export const settings = {
  webDir: requireSetting('V5_WEB_DIR'),
  npmDir: requireSetting('V5_WEB_NPM'),
  artefacts: requireSetting('V5_ARTEFACTS'),
  demoSaveTool: requireSetting('V5_DEMO_SAVE'),
  v5save: requireSetting('V5_SAVE'),
  editor: requireSetting('V5_EDITOR'),
  titlePicture: requireSetting('V5_TITLE_PICTURE'),
};

/** @param {string} name */
function requireSetting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the tests run under CTest: make test)`);
  return value;
}

// The browser and the page's server for the tests of one file: started before them, ended
// after them.
/**
 * @typedef {object} OpenOptions
 * @property {(argument: any) => void} [initScript] run in the page before its own scripts
 * @property {unknown} [initArgument] what initScript is given
 * @property {import('playwright-core').BrowserContextOptions} [context] the browser's settings
 *   instead of a desktop window's (a phone's, say)
 */

/**
 * @typedef {object} BrowserSession
 * @property {Browser} [browser]
 * @property {{ server: import('node:http').Server, url: string }} [server]
 * @property {(options?: OpenOptions) => Promise<EditorPage>} open
 */

export function browserSession() {
  /** @type {BrowserSession} */
  const session = {
    open: (options) =>
      openEditor(
        /** @type {Browser} */ (session.browser),
        /** @type {{ url: string }} */ (session.server).url,
        options,
      ),
  };
  before(async () => {
    mkdirSync(settings.artefacts, { recursive: true });
    session.browser = await launchChromium(settings.npmDir);
    session.server = await serve(settings.webDir);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.server.close();
  });
  return session;
}

export const kViewport = { width: 1100, height: 760 };

// A fresh page on the editor, with `initScript` run before the page's own scripts.
/**
 * @param {Browser} browser
 * @param {string} url
 * @param {OpenOptions} [options]
 */
async function openEditor(browser, url, options = {}) {
  const { initScript, initArgument, context: contextOptions } = options;
  const context = await browser.newContext({
    viewport: kViewport,
    ...contextOptions,
    acceptDownloads: true,
  });
  const page = await context.newPage();
  /** @type {string[]} */
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  if (initScript) await page.addInitScript(initScript, initArgument);
  await page.goto(url);
  await page.waitForFunction(() => window.v5page !== undefined);
  // Counts what the terminal sends, so that a key press is known to have arrived.
  await page.evaluate(() => {
    window.v5inputs = 0;
    window.v5page.terminal.onData(() => {
      window.v5inputs += 1;
    });
  });
  return new EditorPage(page, problems);
}

export class EditorPage {
  /**
   * @param {Page} page
   * @param {string[]} problems the errors the page has thrown so far, and will throw
   */
  constructor(page, problems) {
    this.page = page;
    this.problems = problems;
    /** @type {string[]} */
    this.lateRequests = [];
  }

  // From now on every request the page makes is noted: there should be none.
  watchRequests() {
    this.page.on('request', (/** @type {Request} */ request) =>
      this.lateRequests.push(request.url()),
    );
  }

  /** @param {string} file */
  async openSavedGame(file) {
    await this.page.setInputFiles('#file-input', file);
  }

  // Opens `file` and goes past the title picture to the main menu; requests are watched from
  // there on.
  /** @param {string} file */
  async openAtMenu(file) {
    await this.openSavedGame(file);
    await this.idle();
    await this.press('Space');
    this.watchRequests();
  }

  // No request since the requests were watched, and no error in the page.
  assertNoLateRequests() {
    assert.deepEqual(this.lateRequests, [], 'requests after the page had loaded');
    assert.deepEqual(this.problems, [], 'errors in the page');
  }

  async openFolder() {
    await this.page.click('#open-folder');
  }

  // Waits until the program waits for a key with the screen drawn.
  async idle() {
    await this.page.waitForFunction(() => window.v5page.host.idle);
  }

  async ended() {
    await this.page.waitForFunction(
      () => window.v5page.host.exitCode !== undefined && window.v5page.view.pendingWrites === 0,
    );
    return this.page.evaluate(() => window.v5page.host.exitCode);
  }

  // Keys as Playwright names them ('Enter', 'F1', 'ArrowRight', 'a'), each pressed and left
  // to the program before the next.
  /** @param {string[]} keys */
  async press(...keys) {
    for (const key of keys) {
      const sent = await this.page.evaluate(() => window.v5inputs);
      await this.page.keyboard.press(key);
      await this.page.waitForFunction((count) => window.v5inputs > count, sent);
      await this.idle();
    }
  }

  /** @param {string} text */
  async type(text) {
    for (const character of text) await this.press(character);
  }

  // The 25 rows as text.
  async rows() {
    return this.page.evaluate(() => {
      const buffer = window.v5page.terminal.buffer.active;
      // The screen's 25 rows are all there.
      return Array.from({ length: 25 }, (_, row) =>
        /** @type {IBufferLine} */ (buffer.getLine(buffer.viewportY + row)).translateToString(
          false,
          0,
          80,
        ),
      );
    });
  }

  // The cells of one row (1-based, as the program counts): glyph, colours as 0xRRGGBB, blink.
  /**
   * @param {number} row
   * @param {number} [from]
   * @param {number} [to]
   */
  async cells(row, from = 1, to = 80) {
    return this.page.evaluate(
      ([rowIndex, first, last]) => {
        const buffer = window.v5page.terminal.buffer.active;
        const line = /** @type {IBufferLine} */ (buffer.getLine(buffer.viewportY + rowIndex - 1));
        const cells = [];
        for (let column = first; column <= last; column += 1) {
          const cell = /** @type {IBufferCell} */ (line.getCell(column - 1));
          cells.push({
            glyph: cell.getChars() || ' ',
            fg: cell.isFgRGB() ? cell.getFgColor() : null,
            bg: cell.isBgRGB() ? cell.getBgColor() : null,
            blink: cell.isBlink() !== 0,
          });
        }
        return cells;
      },
      [row, from, to],
    );
  }

  async cursor() {
    return this.page.evaluate(() => {
      const buffer = window.v5page.terminal.buffer.active;
      return { column: buffer.cursorX + 1, row: buffer.cursorY + 1 };
    });
  }

  async pictureShown() {
    return this.page.evaluate(() => window.v5page.view.pictureShown);
  }

  // The canvas as 0xRRGGBB values, and where it stands on the page.
  async picture() {
    return this.page.evaluate(() => {
      const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('picture'));
      const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const pixels = [];
      for (let i = 0; i < data.length; i += 4) {
        pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, pixels, box: box.toJSON() };
    });
  }

  // The status line's text (the page has one from the start).
  async status() {
    return /** @type {string} */ (await this.page.textContent('#status'));
  }

  // A screenshot of the page (or of a box of it, in CSS pixels) as 0xRRGGBB values, row by row,
  // in device pixels.
  /** @param {{ x: number, y: number, width: number, height: number }} [clip] */
  async screenshotPixels(clip) {
    const png = await this.page.screenshot(clip ? { clip } : {});
    return this.page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = /** @type {OffscreenCanvasRenderingContext2D} */ (canvas.getContext('2d'));
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const pixels = [];
      for (let i = 0; i < data.length; i += 4) {
        pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      return { width: image.width, height: image.height, pixels };
    }, png.toString('base64'));
  }

  /** @param {string} name */
  async screenshot(name) {
    await this.page.screenshot({ path: path.join(settings.artefacts, name) });
  }

  async close() {
    await this.page.context().close();
  }
}
