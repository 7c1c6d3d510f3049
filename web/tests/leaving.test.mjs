// @ts-check
// Leaving the page (closing the tab, reloading, going elsewhere) asks first while the editor
// holds edits that saved.gam lacks, and only then.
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

// Tries to close the page as a user does; true where the page asked first (the question is
// answered "stay", and the page stays open), false where it closed.
/** @param {EditorPage} editor */
function askedOnLeaving(editor) {
  return new Promise((resolve, reject) => {
    editor.page.once('dialog', (dialog) => {
      assert.equal(dialog.type(), 'beforeunload');
      dialog.dismiss().then(() => resolve(true), reject);
    });
    editor.page.once('close', () => resolve(false));
    editor.page.close({ runBeforeUnload: true }).catch(reject);
  });
}

/** @param {EditorPage} editor */
async function save(editor) {
  const download = editor.page.waitForEvent('download');
  await editor.press('7');
  await download;
}

describe('leaving the page', () => {
  test('closes without a question while nothing is edited', async () => {
    const editor = await session.open();
    await editor.openAtMenu(game);
    // A screen looked at and left changes nothing.
    await editor.press('6', 'q');
    assert.equal(await askedOnLeaving(editor), false);
  });

  test('asks while an edit is unsaved, and no more once it is saved', async () => {
    const editor = await session.open();
    await editor.openAtMenu(game);
    await editor.press('6', '2');
    await editor.type('1234');
    await editor.press('Enter', 'q');
    assert.equal(await askedOnLeaving(editor), true);
    // The question kept the page, and the editor in it.
    assert.match((await editor.rows())[9], /Main {2}Menu/);
    await save(editor);
    assert.equal(await askedOnLeaving(editor), false);
  });

  test('asks after an edit that a reload of the file threw away, no more', async () => {
    const editor = await session.open();
    await editor.openAtMenu(game);
    await editor.press('6', '2');
    await editor.type('77');
    await editor.press('Enter', 'q');
    assert.equal(await askedOnLeaving(editor), true);
    // Loading saved.gam again puts its values back: nothing is left to lose.
    await editor.press('9');
    assert.equal(await askedOnLeaving(editor), false);
  });
});
