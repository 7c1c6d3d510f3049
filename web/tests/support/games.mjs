// @ts-check
// The saved games and title pictures the browser tests work on, and the bytes they expect.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { settings } from './browser.mjs';

export function scratchDirectory() {
  return mkdtempSync(path.join(tmpdir(), 'v5web-'));
}

// The project's demo game, whose bytes the screens do not interpret are not all zero.
/** @param {string} directory */
export function demoGame(directory) {
  const file = path.join(directory, 'saved.gam');
  execFileSync(settings.demoSaveTool, [file]);
  return file;
}

// The bytes a save should write: the game changed by v5save's assignments.
/**
 * @param {string} game
 * @param {string[]} assignments
 */
export function expectedAfter(game, assignments) {
  const copy = path.join(path.dirname(game), 'expected.gam');
  writeFileSync(copy, readFileSync(game));
  execFileSync(settings.v5save, ['set', ...assignments, copy]);
  return readFileSync(copy);
}

// The sixteen CGA colours as a display shows them.
export const kCga = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// The four-colour mode's memory as pixels: even rows from 0, odd rows from 8192, 80 bytes a
// row, the leftmost pixel in the two high bits; black, green, red and brown.
const kTitleColours = [0x000000, 0x00aa00, 0xaa0000, 0xaa5500];
/** @param {Uint8Array} bytes */
export function titlePixels(bytes) {
  const pixels = [];
  for (let y = 0; y < 200; y += 1) {
    for (let x = 0; x < 320; x += 1) {
      const byte = bytes[8192 * (y % 2) + 80 * Math.floor(y / 2) + Math.floor(x / 4)];
      pixels.push(kTitleColours[(byte >> (6 - 2 * (x % 4))) & 3]);
    }
  }
  return pixels;
}

export function builtInTitlePicture() {
  return readFileSync(settings.titlePicture);
}

// A picture of its own: stripes of the four colours, different on even and odd rows.
export function stripedTitlePicture() {
  const bytes = new Uint8Array(16384);
  for (let i = 0; i < 8000; i += 1) bytes[i] = 0x1b;
  for (let i = 8192; i < 16192; i += 1) bytes[i] = 0xe4;
  return bytes;
}
