// @ts-check
// The page's v5save panel gives what v5save gives on the command line, on the game the user
// opened, and an import reaches the user's saved.gam.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { browserSession, settings } from './support/browser.mjs';
import { demoGame, expectedAfter, scratchDirectory } from './support/games.mjs';
/** @import { EditorPage } from './support/browser.mjs' */

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

/** @param {string[]} line */
function v5save(...line) {
  return spawnSync(settings.v5save, line, { encoding: 'utf8' }).stdout;
}

async function editorWithPanel() {
  const editor = await session.open();
  await editor.openAtMenu(game);
  await editor.page.click('#v5save-panel summary');
  return editor;
}

/**
 * @param {EditorPage} editor
 * @param {string} button the selector of the button to press
 */
async function panelOutput(editor, button) {
  await editor.page.evaluate(() => {
    /** @type {HTMLElement} */ (document.getElementById('v5save-output')).textContent = '';
  });
  await editor.page.click(button);
  await editor.page.waitForFunction(() => document.getElementById('v5save-output')?.textContent);
  return editor.page.textContent('#v5save-output');
}

test('shows, compares and exports what v5save does', async () => {
  const editor = await editorWithPanel();
  assert.equal(await panelOutput(editor, '#v5save-show'), v5save('show', game));

  const other = expectedAfter(game, ['gold=4321', 'spell.3=0']);
  const otherFile = path.join(scratchDirectory(), 'other.gam');
  writeFileSync(otherFile, other);
  await editor.page.setInputFiles('#v5save-other', otherFile);
  await editor.page.waitForFunction(() => document.getElementById('v5save-output')?.textContent);
  assert.equal(await editor.page.textContent('#v5save-output'), v5save('diff', game, otherFile));

  const download = editor.page.waitForEvent('download');
  await editor.page.click('#v5save-export');
  const json = await download;
  assert.equal(json.suggestedFilename(), 'party.json');
  assert.equal(readFileSync(await json.path(), 'utf8'), v5save('show', '--json', game));
  editor.assertNoLateRequests();
  await editor.close();
});

test('imports JSON into saved.gam, which the editor loads with 9', async () => {
  const editor = await editorWithPanel();
  const json = JSON.parse(v5save('show', '--json', game));
  json.gold = 4321;
  const jsonFile = path.join(scratchDirectory(), 'party.json');
  writeFileSync(jsonFile, JSON.stringify(json));
  const download = editor.page.waitForEvent('download');
  await editor.page.setInputFiles('#v5save-json', jsonFile);
  const saved = await download;
  assert.equal(saved.suggestedFilename(), 'saved.gam');
  assert.deepEqual(readFileSync(await saved.path()), expectedAfter(game, ['gold=4321']));

  // The editor still has what it loaded until 9 loads the new file.
  await editor.press('9', '6');
  assert.match((await editor.rows()).join('\n'), /4321/);
  editor.assertNoLateRequests();
  await editor.close();
});

test('refuses a JSON document v5save refuses, and changes nothing', async () => {
  const editor = await editorWithPanel();
  const jsonFile = path.join(scratchDirectory(), 'bad.json');
  writeFileSync(jsonFile, '{"gold": 123456}');
  const copy = path.join(scratchDirectory(), 'saved.gam');
  writeFileSync(copy, readFileSync(game));
  const expected = spawnSync(settings.v5save, ['apply', jsonFile, copy], { encoding: 'utf8' });
  assert.notEqual(expected.status, 0);
  let downloads = 0;
  editor.page.on('download', () => {
    downloads += 1;
  });
  await editor.page.setInputFiles('#v5save-json', jsonFile);
  await editor.page.waitForFunction(() => document.getElementById('v5save-output')?.textContent);
  const output = await editor.page.textContent('#v5save-output');
  assert.equal(output, expected.stdout + expected.stderr);
  assert.equal(downloads, 0);
  await editor.close();
});

// Counts the bytes of every file the page reads, before its scripts run.
function noteReads() {
  window.v5reads = [];
  const read = Blob.prototype.arrayBuffer;
  Blob.prototype.arrayBuffer = function () {
    window.v5reads.push(this.size);
    return read.call(this);
  };
}

describe('a chosen file far larger than v5save reads', () => {
  const kTail = 3 << 20;
  const cases = [
    {
      name: 'a JSON document over 1 MB is refused as v5save refuses it',
      input: '#v5save-json',
      largestRead: (1 << 20) + 1,
      file: () => {
        const file = path.join(scratchDirectory(), 'party.json');
        writeFileSync(file, `{"gold": 4321, "note": "${'x'.repeat(kTail)}"}`);
        return file;
      },
      // v5save names the file it refuses; the page's copy has a name of its own.
      expected: (/** @type {string} */ file) => {
        const copy = path.join(scratchDirectory(), 'saved.gam');
        writeFileSync(copy, readFileSync(game));
        const run = spawnSync(settings.v5save, ['apply', file, copy], { encoding: 'utf8' });
        assert.notEqual(run.status, 0);
        return (run.stdout + run.stderr).replaceAll(file, '/v5save/import.json');
      },
    },
    {
      name: 'a game with more after it is compared by its start, as v5save compares it',
      input: '#v5save-other',
      largestRead: 4192,
      file: () => {
        const file = path.join(scratchDirectory(), 'other.gam');
        const other = expectedAfter(game, ['gold=4321']);
        writeFileSync(file, Buffer.concat([other, Buffer.alloc(kTail, 7)]));
        return file;
      },
      expected: (/** @type {string} */ file) => v5save('diff', game, file),
    },
  ];
  for (const { name, input, largestRead, file, expected } of cases) {
    test(`${name}, reading no more of it than v5save would`, async () => {
      const chosen = file();
      const editor = await session.open({ initScript: noteReads });
      await editor.openAtMenu(game);
      await editor.page.click('#v5save-panel summary');
      let downloads = 0;
      editor.page.on('download', () => {
        downloads += 1;
      });
      await editor.page.setInputFiles(input, chosen);
      await editor.page.waitForFunction(() => document.getElementById('v5save-output')?.textContent);
      assert.equal(await editor.page.textContent('#v5save-output'), expected(chosen));
      assert.equal(downloads, 0);
      const reads = await editor.page.evaluate(() => window.v5reads);
      assert.ok(reads.length > 0, 'the page noted its reads');
      assert.ok(Math.max(...reads) <= largestRead, `reads of ${reads.join(', ')} bytes`);
      editor.assertNoLateRequests();
      await editor.close();
    });
  }
});
