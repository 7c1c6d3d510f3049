// @ts-check
// The page for a user of the keyboard alone or of a screen reader: every button named, the focus
// in plain sight, and the screen's text as a screen reader reads it.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { browserSession } from './support/browser.mjs';
/** @import { EditorPage } from './support/browser.mjs' */
import { demoGame, scratchDirectory } from './support/games.mjs';

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

// The buttons of the page's accessibility tree, as lines `- button "name"`.
/** @param {EditorPage} editor */
async function buttons(editor) {
  const tree = await editor.page.locator('body').ariaSnapshot();
  return tree.split('\n').filter((line) => /^\s*- button\b/.test(line));
}

describe('every button', () => {
  const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
  /** @type {{ where: string, context?: typeof phone }[]} */
  const cases = [{ where: 'on a desktop' }, { where: 'on a phone, with the key bar', context: phone }];
  for (const { where, context } of cases) {
    test(`has a name (${where})`, async () => {
      const editor = await session.open({ context });
      await editor.page.waitForSelector('#choose:not([hidden])');
      const choosing = await buttons(editor);
      await editor.openAtMenu(game);
      // The v5save panel's buttons, opened.
      await editor.page.locator('#v5save-panel summary').click();
      const editing = await buttons(editor);
      const found = [...choosing, ...editing];
      assert.ok(found.length >= (context ? 1 + 4 + 23 : 1 + 4), found.join('\n'));
      for (const line of found) assert.match(line, /- button "[^"]+"/);
      if (context) assert.ok(found.some((line) => line.includes('"Page Down"')));
      await editor.close();
    });
  }
});

describe('the focus', () => {
  test('shows as an outline on what has it when moved with Tab', async () => {
    const editor = await session.open();
    await editor.page.waitForSelector('#choose:not([hidden])');
    await editor.page.keyboard.press('Tab');
    const focused = await editor.page.evaluate(() => {
      const element = /** @type {HTMLElement} */ (document.activeElement);
      const style = getComputedStyle(element);
      return {
        tag: element.tagName,
        style: style.outlineStyle,
        width: parseFloat(style.outlineWidth),
        colour: style.outlineColor,
      };
    });
    assert.ok(['BUTTON', 'INPUT'].includes(focused.tag), focused.tag);
    assert.equal(focused.style, 'solid');
    assert.ok(focused.width >= 2);
    assert.equal(focused.colour, 'rgb(255, 255, 85)');
    await editor.close();
  });
});

describe('the screen-reader mode', () => {
  test('gives the screen as text when chosen, and is remembered', async () => {
    const editor = await session.open();
    const option = editor.page.getByLabel('Screen reader');
    assert.equal(await option.isChecked(), false);
    await option.check();
    await editor.openAtMenu(game);
    const tree = editor.page.locator('.xterm-accessibility-tree');
    await editor.page.waitForFunction(() =>
      document.querySelector('.xterm-accessibility-tree')?.textContent?.includes('Main'),
    );
    assert.match(/** @type {string} */ (await tree.textContent()), /Edit Spells/);
    await editor.page.reload();
    await editor.page.waitForFunction(() => window.v5page !== undefined);
    assert.equal(await editor.page.getByLabel('Screen reader').isChecked(), true);
    await editor.page.getByLabel('Screen reader').uncheck();
    assert.equal(await editor.page.locator('.xterm-accessibility-tree').count(), 0);
    await editor.close();
  });
});
