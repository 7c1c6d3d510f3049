// @ts-check
// The page with a saved.gam opened through the file input: the title picture, the screens'
// text and colours, the keys, and the save offered as a download.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { before, describe, test } from 'node:test';

import { browserSession } from './support/browser.mjs';
/** @import { EditorPage } from './support/browser.mjs' */
import {
  builtInTitlePicture,
  demoGame,
  expectedAfter,
  kCga,
  scratchDirectory,
  titlePixels,
} from './support/games.mjs';

const session = browserSession();
/** @type {string} */
let game;

before(() => {
  game = demoGame(scratchDirectory());
});

// The page at the main menu, past the title picture.
async function editorAtMenu() {
  const editor = await session.open();
  await editor.openAtMenu(game);
  return editor;
}

/** @param {EditorPage} editor */
async function saveAndDownload(editor) {
  const download = editor.page.waitForEvent('download');
  await editor.press('7');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'saved.gam');
  return readFileSync(await file.path());
}

describe('the title picture', () => {
  test('is the built-in one, pixel for pixel in CGA colours, 4:3, until a key', async () => {
    const editor = await session.open();
    await editor.openSavedGame(game);
    await editor.idle();
    assert.equal(await editor.pictureShown(), true);
    const picture = await editor.picture();
    assert.equal(picture.width, 320);
    assert.equal(picture.height, 200);
    assert.deepEqual(picture.pixels, titlePixels(builtInTitlePicture()));
    assert.ok(Math.abs(picture.box.width / picture.box.height - 4 / 3) < 0.01, 'a 4:3 box');
    await editor.screenshot('title-picture.png');

    await editor.press('Space');
    assert.equal(await editor.pictureShown(), false);
    assert.match((await editor.rows())[9], /Main {2}Menu/);
    editor.assertNoLateRequests();
    await editor.close();
  });
});

describe('the choice of files', () => {
  test('offers the folder only where the browser can open one', async () => {
    const withFolders = await session.open();
    await withFolders.page.waitForSelector('#choose:not([hidden])');
    assert.equal(await withFolders.page.isVisible('#open-folder'), true);
    await withFolders.close();
    const withoutFolders = await session.open({
      initScript: () => {
        delete window.showDirectoryPicker;
      },
    });
    await withoutFolders.page.waitForSelector('#choose:not([hidden])');
    assert.equal(await withoutFolders.page.isVisible('#open-folder'), false);
    assert.equal(await withoutFolders.page.isVisible('#open-file'), true);
    const note = /** @type {string} */ (await withoutFolders.page.textContent('#note'));
    assert.match(note, /downloads the new file/);
    await withoutFolders.close();
  });
});

describe('the main menu', () => {
  test('shows its lines in their colours on the 80 x 25 screen', async () => {
    const editor = await editorAtMenu();
    const rows = await editor.rows();
    assert.equal(rows.length, 25);
    assert.equal(rows[3].slice(26, 52), 'Vornak 5  Character Editor');
    assert.equal(rows[11].slice(20, 38), '1.  Edit Character');
    assert.equal(rows[21].slice(35, 43), 'Command:');
    const [title] = await editor.cells(4, 27, 27);
    assert.deepEqual([title.fg, title.bg], [kCga[4], kCga[1]]);
    const [heading] = await editor.cells(10, 35, 35);
    // Backgrounds count modulo 8: 15 is light grey.
    assert.deepEqual([heading.fg, heading.bg], [kCga[1], kCga[7]]);
    const [quit] = await editor.cells(19, 21, 21);
    assert.deepEqual([quit.fg, quit.bg], [kCga[6], kCga[0]]);
    assert.deepEqual(await editor.cursor(), { column: 44, row: 22 });
    editor.assertNoLateRequests();
    await editor.close();
  });
});

describe('every screen', () => {
  const screens = [
    { key: '1', row: 6, text: '2.  Health : ', fg: kCga[15], bg: kCga[0] },
    { key: '2', row: 1, text: 'Spells  List', fg: kCga[4], bg: kCga[1] },
    { key: '3', row: 1, text: 'Equiptment List', fg: kCga[4], bg: kCga[1] },
    { key: '4', row: 3, text: 'Objects List', fg: kCga[4], bg: kCga[1] },
    { key: '5', row: 2, text: 'Reagents', fg: kCga[4], bg: kCga[1] },
    { key: '6', row: 5, text: 'Miscellaneous  Items', fg: kCga[4], bg: kCga[1] },
  ];
  test('is reached from the menu, shows its heading in colour, and Q leaves it', async () => {
    const editor = await editorAtMenu();
    for (const { key, row, text, fg, bg } of screens) {
      await editor.press(key);
      const column = (await editor.rows())[row - 1].indexOf(text) + 1;
      assert.ok(column > 0, `screen ${key} shows "${text}"`);
      const cells = await editor.cells(row, column, column + text.length - 1);
      assert.ok(cells.every((cell) => cell.fg === fg && (cell.bg === bg || cell.glyph === ' ')));
      await editor.press('Q');
      assert.match((await editor.rows())[9], /Main {2}Menu/, `back from screen ${key}`);
    }
    editor.assertNoLateRequests();
    await editor.close();
  });
});

describe('quitting', () => {
  test('runs the closing screen through its pauses and ends with 0', async () => {
    const editor = await editorAtMenu();
    await editor.page.keyboard.press('8');
    assert.equal(await editor.ended(), 0);
    const rows = await editor.rows();
    assert.equal(rows[2].slice(23, 55), 'I hope you enjoyed this program!');
    // The colour effect ends in white.
    const [contact] = await editor.cells(12, 21, 21);
    assert.equal(contact.fg, kCga[15]);
    assert.match(await editor.status(), /exit code 0/);
    editor.assertNoLateRequests();
    await editor.close();
  });
});

describe('the spells list', () => {
  test('moves its bar with the cursor keys and sets every count with F1 and F2', async () => {
    const editor = await editorAtMenu();
    await editor.press('2');
    assert.match((await editor.rows())[0], /Spells {2}List/);
    /**
     * @param {number} row
     * @param {number} column
     */
    const bar = async (row, column) => (await editor.cells(row, column, column))[0];
    // The bar stands on the first spell, blue on light grey; the others are light cyan on blue.
    assert.deepEqual([(await bar(2, 6)).fg, (await bar(2, 6)).bg], [kCga[1], kCga[7]]);
    // As on DOS, the list paints the bar where the last key put it when the next key arrives:
    // Right takes it to spell 17, which shows as the 0 of Down is read.
    await editor.press('ArrowRight', 'ArrowDown');
    assert.deepEqual([(await bar(2, 6)).fg, (await bar(2, 6)).bg], [kCga[11], kCga[1]]);
    assert.deepEqual([(await bar(2, 29)).fg, (await bar(2, 29)).bg], [kCga[1], kCga[7]]);
    await editor.screenshot('spells-list.png');

    await editor.press('F1');
    await editor.type('7');
    await editor.press('Enter');
    const counts = (/** @type {string[]} */ rows) =>
      rows.slice(1, 17).flatMap((row) => [row.slice(20, 23), row.slice(43, 46), row.slice(66, 69)]);
    assert.deepEqual(counts(await editor.rows()), Array(48).fill('  7'));
    await editor.press('F2');
    assert.deepEqual(counts(await editor.rows()), Array(48).fill('  0'));
    await editor.press('F1');
    await editor.type('12');
    await editor.press('Enter', 'q');

    const expected = expectedAfter(
      game,
      Array.from({ length: 48 }, (_, i) => `spell.${i + 1}=12`),
    );
    assert.deepEqual(await saveAndDownload(editor), expected);
    editor.assertNoLateRequests();
    await editor.close();
  });
});

describe('editing and saving', () => {
  test('writes the edits of three screens and every other byte as it was', async () => {
    const editor = await editorAtMenu();
    assert.deepEqual(await saveAndDownload(editor), readFileSync(game), 'an unchanged save');

    await editor.press('1', '3');
    await editor.type('42');
    await editor.press('Enter', 'q');
    await editor.press('6', '2');
    await editor.type('1234');
    await editor.press('Enter', 'q');
    await editor.press('2', 'ArrowRight', 'Enter');
    await editor.type('7');
    await editor.press('Enter', 'q');
    const expected = expectedAfter(game, ['char1.level=42', 'gold=1234', 'spell.17=7']);
    assert.deepEqual(await saveAndDownload(editor), expected);

    // Reloading now reads what was saved.
    await editor.press('9', '6');
    assert.match((await editor.rows()).join('\n'), /1234/);
    editor.assertNoLateRequests();
    await editor.close();
  });

  test('Esc erases the typed line at once, with no key after it', async () => {
    const editor = await editorAtMenu();
    await editor.press('6', '2');
    const prompt = await editor.cursor();
    await editor.type('99');
    assert.deepEqual(await editor.cursor(), { ...prompt, column: prompt.column + 2 });
    await editor.press('Escape');
    assert.deepEqual(await editor.cursor(), prompt);
    const typed = await editor.cells(prompt.row, prompt.column, prompt.column + 1);
    assert.equal(typed.map((cell) => cell.glyph).join(''), '  ');
    await editor.type('5');
    await editor.press('Enter', 'q');
    const expected = expectedAfter(game, ['gold=5']);
    assert.deepEqual(await saveAndDownload(editor), expected);
    editor.assertNoLateRequests();
    await editor.close();
  });

  test('a dead party member blinks', async () => {
    const editor = await editorAtMenu();
    await editor.press('1', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight');
    const rows = await editor.rows();
    const row = rows.findIndex((text) => text.includes('Dead')) + 1;
    assert.ok(row > 0, 'the fifth member is dead');
    const column = rows[row - 1].indexOf('Dead') + 1;
    const cells = await editor.cells(row, column, column + 3);
    assert.ok(cells.every((cell) => cell.blink && cell.fg === kCga[4]));
    // The page covers exactly those cells with their background half of the time.
    const covers = await editor.page.$$eval('#blink-layer div', (elements) => elements.length);
    assert.equal(covers, 1);
    await editor.close();
  });
});

describe('the rows of one background colour', () => {
  for (const deviceScaleFactor of [1, 2]) {
    test(`meet without a seam at device scale ${deviceScaleFactor}`, async () => {
      const editor = await session.open({
        context: { viewport: { width: 1280, height: 800 }, deviceScaleFactor },
      });
      await editor.openAtMenu(game);
      // The equipment list: rows 2 to 17 blue, the first column a space in each.
      await editor.press('3');
      const screen = /** @type {{ x: number, y: number, width: number, height: number }} */ (
        await editor.page.locator('#screen').boundingBox()
      );
      const cellWidth = screen.width / 80;
      const cellHeight = screen.height / 25;
      // A line one pixel wide down the middle of the first column, from the middle of row 2 to
      // the middle of row 17.
      const line = {
        x: screen.x + cellWidth / 2,
        y: screen.y + 1.5 * cellHeight,
        width: 1,
        height: 15 * cellHeight,
      };
      for (let row = 2; row <= 17; row += 1) {
        const [cell] = await editor.cells(row, 1, 1);
        assert.deepEqual([cell.glyph, cell.bg], [' ', kCga[1]], `row ${row}`);
      }
      const { pixels } = await editor.screenshotPixels(line);
      const other = pixels.filter((rgb) => rgb !== kCga[1]);
      assert.deepEqual(other, [], `${other.length} of ${pixels.length} pixels are not blue`);
      await editor.close();
    });
  }
});
