// @ts-check
// The page once loaded starts again without a network, and is an app that can be installed:
// its manifest and its service worker.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { before, describe, test } from 'node:test';

import { browserSession } from './support/browser.mjs';
import { demoGame, expectedAfter, scratchDirectory } from './support/games.mjs';

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

describe('without a network', () => {
  test('the page loaded once reloads, edits and saves', async () => {
    const editor = await session.open();
    // The worker has its copies once it is active.
    await editor.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    const context = editor.page.context();
    await context.setOffline(true);
    /** @type {string[]} */
    const failed = [];
    editor.page.on('requestfailed', (request) => failed.push(request.url()));
    await editor.page.reload();
    await editor.page.waitForFunction(() => window.v5page !== undefined);
    await editor.page.evaluate(() => {
      window.v5inputs = 0;
      window.v5page.terminal.onData(() => {
        window.v5inputs += 1;
      });
    });
    assert.equal(
      await editor.page.evaluate(() => navigator.serviceWorker.controller !== null),
      true,
      'the worker answers the page',
    );
    await editor.openAtMenu(game);
    await editor.press('6', '2');
    await editor.type('4321');
    await editor.press('Enter', 'q');
    const download = editor.page.waitForEvent('download');
    await editor.press('7');
    const saved = readFileSync(await (await download).path());
    assert.deepEqual(saved, expectedAfter(game, ['gold=4321']));
    assert.deepEqual(failed, [], 'requests that found no copy');
    await editor.close();
  });
});

describe('as an app', () => {
  test('has a manifest with a name, a start, a standalone window and an icon', async () => {
    const editor = await session.open();
    const manifest = await editor.page.evaluate(async () => {
      const link = /** @type {HTMLLinkElement} */ (document.querySelector('link[rel=manifest]'));
      const response = await fetch(link.href);
      return { status: response.status, body: await response.json() };
    });
    assert.equal(manifest.status, 200);
    assert.equal(manifest.body.name, 'v5editor');
    assert.equal(manifest.body.display, 'standalone');
    assert.equal(manifest.body.start_url, './');
    const icon = await editor.page.evaluate(async (src) => {
      const response = await fetch(src);
      return { status: response.status, type: response.headers.get('content-type') };
    }, manifest.body.icons[0].src);
    assert.deepEqual(icon, { status: 200, type: 'image/svg+xml' });
    assert.deepEqual(editor.problems, []);
    await editor.close();
  });
});
