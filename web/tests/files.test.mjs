// @ts-check
// The page with the game's folder (the origin-private file system stands in for the folder the
// directory picker would give): the folder's title picture, saves written back into it, reloads
// that read it again, and the run-time error reports of the terminal build.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, realpathSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { browserSession, settings } from './support/browser.mjs';
import {
  builtInTitlePicture,
  demoGame,
  expectedAfter,
  scratchDirectory,
  stripedTitlePicture,
  titlePixels,
} from './support/games.mjs';
/** @import { EditorPage } from './support/browser.mjs' */

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

// Runs before the page's scripts: the directory picker gives the folder "game" of the
// origin-private file system; with `refuseSaves`, closing a writable stream there fails as a
// full disk would, after aborting it, so that the file is not replaced.
/** @param {{ refuseSaves: boolean }} options */
function stubDirectoryPicker({ refuseSaves }) {
  /**
   * The part of a folder's handle that the page uses.
   * @param {FileSystemDirectoryHandle} folder
   */
  const refusing = (folder) => ({
    name: folder.name,
    kind: 'directory',
    getFileHandle: async (
      /** @type {string} */ name,
      /** @type {FileSystemGetFileOptions | undefined} */ options,
    ) => {
      const handle = await folder.getFileHandle(name, options);
      return {
        name: handle.name,
        kind: 'file',
        getFile: () => handle.getFile(),
        createWritable: async () => {
          const writable = await handle.createWritable();
          return {
            write: (/** @type {FileSystemWriteChunkType} */ data) => writable.write(data),
            abort: () => writable.abort(),
            close: async () => {
              await writable.abort();
              throw new DOMException('The disk is full.', 'QuotaExceededError');
            },
          };
        },
      };
    },
  });
  window.showDirectoryPicker = async () => {
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('game', { create: true });
    return refuseSaves
      ? /** @type {FileSystemDirectoryHandle} */ (/** @type {unknown} */ (refusing(folder)))
      : folder;
  };
}

/**
 * @param {Record<string, Uint8Array>} files
 * @param {{ refuseSaves?: boolean }} [options]
 */
async function folderEditor(files, { refuseSaves = false } = {}) {
  const editor = await session.open({
    initScript: stubDirectoryPicker,
    initArgument: { refuseSaves },
  });
  for (const [name, bytes] of Object.entries(files)) await putInFolder(editor, name, bytes);
  await editor.openFolder();
  return editor;
}

/**
 * @param {EditorPage} editor
 * @param {string} name
 * @param {Uint8Array} bytes
 */
async function putInFolder(editor, name, bytes) {
  await editor.page.evaluate(
    async ([fileName, content]) => {
      const root = await navigator.storage.getDirectory();
      const folder = await root.getDirectoryHandle('game', { create: true });
      const handle = await folder.getFileHandle(fileName, { create: true });
      const writable = await handle.createWritable();
      await writable.write(new Uint8Array(content));
      await writable.close();
    },
    /** @type {[string, number[]]} */ ([name, Array.from(bytes)]),
  );
}

// The folder's files and their bytes.
/** @param {EditorPage} editor */
async function folderContents(editor) {
  return editor.page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('game', { create: true });
    /** @type {Record<string, number[]>} */
    const contents = {};
    for await (const [name, entry] of folder.entries()) {
      // The folder holds files only.
      const handle = /** @type {FileSystemFileHandle} */ (entry);
      contents[name] = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    }
    return contents;
  });
}

describe('the game folder', () => {
  test('shows its title picture, takes saves and reloads what it holds now', async () => {
    const picture = stripedTitlePicture();
    const editor = await folderEditor({ 'saved.gam': readFileSync(game), 'v5editor.dat': picture });
    await editor.idle();
    assert.deepEqual((await editor.picture()).pixels, titlePixels(picture));
    await editor.press('Space');
    editor.watchRequests();

    await editor.press('6', '2');
    await editor.type('1234');
    await editor.press('Enter', 'q', '7');
    const saved = expectedAfter(game, ['gold=1234']);
    assert.deepEqual(await folderContents(editor), {
      'saved.gam': Array.from(saved),
      'v5editor.dat': Array.from(picture),
    });

    // Changed behind the editor's back: "9" reads it as it is now.
    await putInFolder(editor, 'saved.gam', expectedAfter(game, ['gold=777']));
    await editor.press('9', '6');
    assert.match((await editor.rows()).join('\n'), /777/);
    editor.assertNoLateRequests();
    await editor.close();
  });

  test('without v5editor.dat shows the built-in title picture', async () => {
    const editor = await folderEditor({ 'saved.gam': readFileSync(game) });
    await editor.idle();
    assert.deepEqual((await editor.picture()).pixels, titlePixels(builtInTitlePicture()));
    await editor.close();
  });

  test('that refuses a save gets the run-time error report and keeps the old file', async () => {
    const editor = await folderEditor({ 'saved.gam': readFileSync(game) }, { refuseSaves: true });
    await editor.idle();
    await editor.press('Space', '6', '2');
    await editor.type('1234');
    await editor.press('Enter', 'q');
    await editor.page.keyboard.press('7');
    assert.equal(await editor.ended(), 101);
    // The report's line, then the words about the file on the lines below it.
    const [reportLine, ...words] = (await editor.status()).trim().split('\r\n');
    assert.equal(reportLine, 'Runtime error 101 at 0002:0007.');
    assert.equal(
      words.join(' '),
      'The disk that holds /game is full, or saved.gam would pass the file-size limit: free ' +
        'some space and start again. saved.gam is as it was; the changes since the last save ' +
        'are lost.',
    );
    const rows = await editor.rows();
    assert.ok(shows(rows, 'Runtime error 101 at 0002:0007.'));
    const reportRow = rows.findIndex((row) => row.includes('Runtime error 101 at 0002:0007.'));
    assert.ok(rows[reportRow + 1].startsWith(words[0]), rows[reportRow + 1]);
    assert.deepEqual(await folderContents(editor), { 'saved.gam': Array.from(readFileSync(game)) });
    assert.equal(await editor.page.isVisible('#reload'), true);
    await editor.close();
  });
});

// The report stands where the last screen left the cursor, as it does on the terminal.
/**
 * @param {string[]} rows
 * @param {string} text
 */
function shows(rows, text) {
  return rows.some((row) => row.includes(text));
}

// What the terminal build prints for the same files, keys typed through a pipe.
/** @param {Record<string, Uint8Array>} files */
function terminalReport(files) {
  const directory = scratchDirectory();
  for (const [name, bytes] of Object.entries(files)) {
    writeFileSync(path.join(directory, name), bytes);
  }
  const run = spawnSync(settings.editor, [], { cwd: directory, input: ' ', encoding: 'latin1' });
  return { exitCode: run.status, report: run.stdout, directory: realpathSync(directory) };
}

// The report's line, and what its words below say went wrong, up to where they say what to do;
// in the page's folder, /game, in place of `directory`.
/**
 * @param {string} report
 * @param {string} [directory]
 */
function reportParts(report, directory) {
  const [line, ...words] = report.trim().split('\r\n');
  const wrong = words.join(' ').split(': ')[0];
  return { line, wrong: directory ? wrong.replace(directory, '/game') : wrong };
}

describe('a run-time error on loading', () => {
  /** @type {{ name: string, files: Record<string, Uint8Array>, key: boolean }[]} */
  const cases = [
    { name: 'no saved.gam', files: { 'v5editor.dat': builtInTitlePicture() }, key: true },
    {
      name: 'a saved.gam too short',
      files: {
        'v5editor.dat': builtInTitlePicture(),
        'saved.gam': readFileSync(game).subarray(0, 100),
      },
      key: true,
    },
    // The program ends over the picture, before any key.
    {
      name: 'a title picture too short',
      files: {
        'v5editor.dat': builtInTitlePicture().subarray(0, 9000),
        'saved.gam': readFileSync(game),
      },
      key: false,
    },
  ];
  for (const { name, files, key } of cases) {
    test(`(${name}) shows the terminal build's report and ends with its number`, async () => {
      const expected = terminalReport(files);
      // The report's line, then the words on lines of their own.
      assert.match(expected.report, /^Runtime error \d{3} at \d{4}:\d{4}\.\r\n(.+\r\n)+$/);
      const parts = reportParts(expected.report, expected.directory);
      assert.ok(parts.wrong.startsWith('/game/'), parts.wrong);
      const editor = await folderEditor(files);
      if (key) {
        await editor.idle();
        await editor.page.keyboard.press('Space');
      }
      assert.equal(await editor.ended(), expected.exitCode);
      const shown = reportParts(await editor.status());
      assert.equal(shown.line, parts.line);
      assert.equal(shown.wrong, parts.wrong);
      assert.equal(await editor.pictureShown(), !key);
      if (key) assert.ok(shows(await editor.rows(), parts.line));
      await editor.close();
    });
  }
});

describe('a run-time error over the title picture', () => {
  test('stands over the picture, as a terminal writes it over graphics', async () => {
    const files = {
      'v5editor.dat': builtInTitlePicture().subarray(0, 16383),
      'saved.gam': readFileSync(game),
    };
    const expected = terminalReport(files);
    const [reportLine] = expected.report.split('\r\n');
    assert.equal(reportLine, 'Runtime error 100 at 0003:0002.');
    const editor = await folderEditor(files);
    assert.equal(await editor.ended(), expected.exitCode);
    assert.equal(await editor.pictureShown(), true);
    const over = editor.page.locator('#picture-text');
    // The report, then its words below it, as on the terminal.
    const shown = (await over.innerText()).replace(/\s+/g, '');
    assert.ok(shown.startsWith('Runtimeerror100at0003:0002.'), shown);
    assert.ok(shown.includes('v5editor.datholdslessthanatitlepicture'), shown);
    // The report's cells are on the screen in the terminal's grey: the picture has none.
    const box = /** @type {{ x: number, y: number, width: number, height: number }} */ (
      await over.locator('div').first().boundingBox()
    );
    const wholeReport = { ...box, width: box.width * reportLine.length };
    const { pixels } = await editor.screenshotPixels(wholeReport);
    const grey = pixels.filter((rgb) => rgb === 0xaaaaaa).length;
    assert.ok(grey > pixels.length / 20, `${grey} grey pixels of ${pixels.length}`);
    await editor.screenshot('report-over-picture.png');
    await editor.close();
  });
});
