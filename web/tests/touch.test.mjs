// @ts-check
// The page on a phone (Chromium's mobile emulation, with touch): the screen as wide as the
// phone, the key bar below it, and an edit and a save done by tapping.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { before, describe, test } from 'node:test';

import { browserSession } from './support/browser.mjs';
/** @import { EditorPage } from './support/browser.mjs' */
import { demoGame, expectedAfter, scratchDirectory } from './support/games.mjs';

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

/** @param {{ width: number, height: number }} viewport */
function phone(viewport) {
  return {
    context: { viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
  };
}

const kPortrait = { width: 390, height: 844 };
const kLandscape = { width: 844, height: 390 };

// Notes everything that reaches the program's input, from the widget or the key bar.
/** @param {EditorPage} editor */
async function noteInput(editor) {
  await editor.page.evaluate(() => {
    window.v5sent = [];
    const { host } = window.v5page;
    const push = host.pushInput.bind(host);
    host.pushInput = (text) => {
      window.v5sent.push(text);
      push(text);
    };
  });
}

// The widget's text area has the focus: a phone shows its keyboard.
/** @param {EditorPage} editor */
function screenHasFocus(editor) {
  return editor.page.evaluate(
    () => document.activeElement?.classList.contains('xterm-helper-textarea') === true,
  );
}

/** @param {EditorPage} editor */
async function takeSent(editor) {
  return editor.page.evaluate(() => window.v5sent.splice(0));
}

// The bar's keys by their names, and the key Playwright presses on a keyboard for each; where
// the widget sends Alt with that key as the key alone, what the bar sends instead, as the
// terminal build's decoder reads Alt with it.
/** @type {[string, string, string?][]} */
const kKeys = [
  ['Escape', 'Escape'],
  ['Enter', 'Enter'],
  ['Left', 'ArrowLeft'],
  ['Up', 'ArrowUp'],
  ['Down', 'ArrowDown'],
  ['Right', 'ArrowRight'],
  ['Home', 'Home'],
  ['End', 'End'],
  ['Page Up', 'PageUp', '\x1b[5;3~'],
  ['Page Down', 'PageDown', '\x1b[6;3~'],
  ['Insert', 'Insert', '\x1b[2;3~'],
  ['Delete', 'Delete'],
  ...Array.from({ length: 10 }, (_, i) =>
    /** @type {[string, string]} */ ([`F${i + 1}`, `F${i + 1}`]),
  ),
];

/**
 * @param {EditorPage} editor
 * @param {string} name
 */
function barKey(editor, name) {
  return editor.page.getByRole('button', { name, exact: true });
}

/**
 * Taps a key of the bar and waits until the program has taken it.
 * @param {EditorPage} editor
 * @param {string[]} names
 */
async function tap(editor, ...names) {
  for (const name of names) {
    await barKey(editor, name).tap();
    await editor.idle();
  }
}

describe('on a phone', () => {
  for (const [shape, viewport] of [
    ['portrait', kPortrait],
    ['landscape', kLandscape],
  ]) {
    test(`(${shape}) the screen fills the width or the height, the keys the rest`, async () => {
      const editor = await session.open(phone(/** @type {typeof kPortrait} */ (viewport)));
      await editor.openAtMenu(game);
      const screen = /** @type {import('playwright-core').ElementHandle} */ (
        await editor.page.$('#screen')
      );
      const box = /** @type {{ x: number, y: number, width: number, height: number }} */ (
        await screen.boundingBox()
      );
      const bar = /** @type {{ x: number, y: number, width: number, height: number }} */ (
        await editor.page.locator('#key-bar').boundingBox()
      );
      const { width, height } = /** @type {typeof kPortrait} */ (viewport);
      // As large as fits with rows of whole device pixels (a third of a CSS pixel here): the
      // whole width, or the height the keys leave, less at most one device pixel a row.
      const shortOfWidth = width - box.width;
      const shortOfHeight = bar.y - (box.y + box.height);
      const rowsShort = 25 / 3;
      assert.ok(
        shortOfWidth < (rowsShort * box.width) / box.height || shortOfHeight < rowsShort,
        JSON.stringify({ box, bar }),
      );
      assert.ok(box.x >= -0.5 && box.x + box.width <= width + 0.5, 'the screen is all in view');
      assert.ok(bar.y >= box.y + box.height - 0.5, 'the keys are below the screen');
      assert.ok(bar.y + bar.height <= height + 0.5, 'the keys are all in view');
      // The keys take the height the screen leaves, less the status line below them.
      const footer = /** @type {{ y: number }} */ (
        await editor.page.locator('footer').boundingBox()
      );
      assert.ok(Math.abs(bar.y + bar.height - footer.y) < 1);
      for (const [name] of kKeys) assert.ok(await barKey(editor, name).isVisible(), name);
      assert.ok(await barKey(editor, 'Alt, for the next key').isVisible());
      await editor.screenshot(`phone-${shape}.png`);
      await editor.close();
    });
  }

  test('each key of the bar sends what the keyboard sends, with Alt and without', async () => {
    const editor = await session.open(phone(kPortrait));
    await noteInput(editor);
    // Tapping the screen gives the widget the focus (and so the system keyboard).
    await editor.page.locator('#screen').tap();
    assert.equal(await screenHasFocus(editor), true);
    for (const [name, key, altOfItsOwn] of kKeys) {
      await barKey(editor, name).tap();
      await editor.page.keyboard.press(key);
      const [fromBar, fromKeyboard] = await takeSent(editor);
      assert.equal(fromBar, fromKeyboard, name);
      await barKey(editor, 'Alt, for the next key').tap();
      await barKey(editor, name).tap();
      await editor.page.keyboard.press(`Alt+${key}`);
      const [altFromBar, altFromKeyboard] = await takeSent(editor);
      assert.equal(altFromBar, altOfItsOwn ?? altFromKeyboard, `Alt+${name}`);
      assert.notEqual(altFromBar, fromBar);
    }
    // Alt holds for one key of the keyboard too, then lets go.
    await barKey(editor, 'Alt, for the next key').tap();
    await editor.page.keyboard.press('x');
    await editor.page.keyboard.press('x');
    assert.deepEqual(await takeSent(editor), ['\x1bx', 'x']);
    // The taps left the focus on the screen.
    assert.equal(await screenHasFocus(editor), true);
    await editor.close();
  });

  test('an edit and its save are done by tapping', async () => {
    const editor = await session.open(phone(kPortrait));
    const chooser = editor.page.waitForEvent('filechooser');
    await editor.page.getByRole('button', { name: 'Open saved.gam' }).tap();
    await (await chooser).setFiles(game);
    await editor.idle();
    await editor.page.locator('#screen').tap();
    // The letters and digits come from the system keyboard the tap brought up.
    await editor.type(' 2');
    await tap(editor, 'Right', 'Enter');
    await editor.type('7');
    await tap(editor, 'Enter');
    await editor.type('q6299');
    // Esc takes back what was typed at the prompt.
    await tap(editor, 'Escape');
    await editor.type('5');
    await tap(editor, 'Enter');
    await editor.type('q');
    assert.match((await editor.rows())[9], /Main {2}Menu/);
    const download = editor.page.waitForEvent('download');
    await editor.type('7');
    const saved = readFileSync(await (await download).path());
    assert.deepEqual(saved, expectedAfter(game, ['spell.17=7', 'gold=5']));
    await editor.close();
  });
});
