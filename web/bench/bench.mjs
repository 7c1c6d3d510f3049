// @ts-check
// The browser build's figures: page load to title picture, key press to updated cells, and the
// size of what the page downloads. Figures only, no verdict.
//   node web/bench/bench.mjs build/web build/v5demo-save   (make bench-web)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { serve } from '../serve.mjs';
import { launchChromium } from '../tests/support/chromium.mjs';
/** @import { Browser } from 'playwright-core' */

const [webDir, demoSaveTool] = process.argv.slice(2);
if (!webDir || !demoSaveTool || !process.env.V5_WEB_NPM) {
  console.error('usage: V5_WEB_NPM=build/web-npm node web/bench/bench.mjs WEB_DIR V5DEMO_SAVE');
  process.exit(1);
}
const runs = Number(process.env.BENCH_RUNS || 7);
const keyPresses = 40;

function sizes() {
  const files = ['v5editor.wasm', 'v5editor.js', 'xterm.js', 'xterm.css', 'console.woff2'];
  // The rest of what the page loads: its own files beside the program (not the licences, nor the
  // compressed copies).
  const page = readdirSync(webDir)
    .filter((name) => !files.includes(name) && !/\.(gz|br|txt)$/.test(name))
    .sort();
  const rows = [...files, ...page].map((name) => {
    const bytes = readFileSync(path.join(webDir, name));
    const brotli = brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length;
    return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, brotli };
  });
  return rows;
}

/** @param {number[]} values */
function statistics(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (/** @type {number} */ q) =>
    sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), min: sorted[0], p90: at(0.9), max: sorted[sorted.length - 1] };
}

// Notes when the picture appears and when each key press reaches the terminal's cells.
function instrument() {
  window.v5bench = { pictureAt: null, keyAt: null, parsed: [], painted: [] };
  new MutationObserver(() => {
    const layer = document.getElementById('picture-layer');
    if (layer && !layer.hidden && window.v5bench.pictureAt === null) {
      requestAnimationFrame(() => {
        window.v5bench.pictureAt = performance.now();
      });
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['hidden'] });
  document.addEventListener(
    'keydown',
    () => {
      window.v5bench.keyAt = performance.now();
    },
    true,
  );
}

/**
 * @param {Browser} browser
 * @param {string} url
 */
async function measure(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 760 } });
  const page = await context.newPage();
  await page.addInitScript(instrument);
  await page.goto(`${url}?demo`);
  await page.waitForFunction(() => window.v5bench.pictureAt !== null);
  const pictureAt = await page.evaluate(() => window.v5bench.pictureAt);
  const idle = () => page.waitForFunction(() => window.v5page.host.idle);
  await idle();
  await page.keyboard.press('Space');
  await idle();
  await page.evaluate(() => {
    const { terminal } = window.v5page;
    // Called only while a key press is being timed.
    const sinceKey = () => performance.now() - /** @type {number} */ (window.v5bench.keyAt);
    terminal.onWriteParsed(() => {
      if (window.v5bench.keyAt !== null) window.v5bench.parsed.push(sinceKey());
    });
    terminal.onRender(() => {
      if (window.v5bench.keyAt !== null) {
        window.v5bench.painted.push(sinceKey());
        window.v5bench.keyAt = null;
      }
    });
  });
  // The character screen: each Right or Left shows another party member.
  await page.keyboard.press('1');
  await idle();
  await page.evaluate(() => {
    window.v5bench.parsed = [];
    window.v5bench.painted = [];
  });
  for (let i = 0; i < keyPresses; i += 1) {
    const before = await page.evaluate(() => window.v5bench.painted.length);
    await page.keyboard.press(i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    await page.waitForFunction((count) => window.v5bench.painted.length > count, before);
    await idle();
  }
  const { parsed, painted } = await page.evaluate(() => window.v5bench);
  await context.close();
  return { pictureAt, parsed, painted };
}

const demoGame = path.join(mkdtempSync(path.join(tmpdir(), 'v5bench-')), 'saved.gam');
execFileSync(demoSaveTool, [demoGame]);
const { server, url } = await serve(webDir, { demoGame });
const browser = await launchChromium(process.env.V5_WEB_NPM);
/** @type {number[]} */
const loads = [];
/** @type {number[]} */
const parsed = [];
/** @type {number[]} */
const painted = [];
try {
  for (let run = 0; run < runs; run += 1) {
    const result = await measure(browser, url);
    loads.push(/** @type {number} */ (result.pictureAt));
    parsed.push(...result.parsed);
    painted.push(...result.painted);
  }
} finally {
  await browser.close();
  server.close();
}

const ms = (/** @type {number} */ value) => value.toFixed(1).padStart(8);
/**
 * @param {string} label
 * @param {number[]} values
 */
const line = (label, values) => {
  const s = statistics(values);
  console.log(`${label.padEnd(44)}${ms(s.median)}${ms(s.min)}${ms(s.p90)}${ms(s.max)}`);
};
console.log(`Headless Chromium, ${runs} page loads, ${keyPresses} key presses each (ms)`);
console.log(`${''.padEnd(44)}  median     min     p90     max`);
line('page load to title picture painted', loads);
line('key press to updated cells (write parsed)', parsed);
line('key press to updated cells painted', painted);
console.log('');
/** @typedef {{ raw: number, gzip: number, brotli: number }} Sizes */
/**
 * @param {string | number} value
 * @param {number} [width]
 */
const column = (value, width = 10) => String(value).padStart(width);
/**
 * @param {string} label
 * @param {Sizes} sizes
 * @param {string} [note]
 */
const sizeLine = (label, { raw, gzip, brotli }, note = '') =>
  console.log(`${label.padEnd(18)}${column(raw)}${column(gzip)}${column(brotli)}${note}`);
console.log(`${'file'.padEnd(18)}${column('bytes')}${column('gzip -9')}${column('brotli')}`);
const table = sizes();
for (const row of table) sizeLine(row.name, row);
/** @param {Sizes[]} rows */
const total = (rows) => ({
  raw: rows.reduce((sum, row) => sum + row.raw, 0),
  gzip: rows.reduce((sum, row) => sum + row.gzip, 0),
  brotli: rows.reduce((sum, row) => sum + row.brotli, 0),
});
const program = table.filter((row) => row.name.startsWith('v5editor.'));
sizeLine('wasm + js', total(program), '   (goal: under 1 MB compressed)');
sizeLine('whole page', total(table));
