// @ts-check
// What the page downloads: the compressed copies that `make web` writes beside its files, the
// server that sends them where the browser takes them, and the whole page's size on the wire.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { kCompressible } from '../compress.mjs';
import { browserSession, settings } from './support/browser.mjs';
import { demoGame, scratchDirectory } from './support/games.mjs';

const session = browserSession();

/** @type {Record<string, (bytes: Buffer) => Buffer>} */
const kDecoders = { br: brotliDecompressSync, gzip: gunzipSync };

/**
 * The raw response to a GET, undecoded.
 * @param {string} url
 * @param {string} acceptEncoding
 * @returns {Promise<{ encoding: string | undefined, body: Buffer }>}
 */
function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const sent = request(url, { headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      /** @type {Buffer[]} */
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const encoding = response.headers['content-encoding'];
        resolve({ encoding, body: Buffer.concat(chunks) });
      });
      response.on('error', reject);
    });
    sent.on('error', reject);
    sent.end();
  });
}

describe('the page folder', () => {
  test('holds a .gz and a .br of each file that compresses, each the same bytes', () => {
    const names = readdirSync(settings.webDir).filter((name) =>
      kCompressible.has(path.extname(name)),
    );
    assert.ok(names.includes('v5editor.wasm') && names.includes('index.html'));
    for (const name of names) {
      const file = path.join(settings.webDir, name);
      const bytes = readFileSync(file);
      assert.ok(existsSync(`${file}.gz`) && existsSync(`${file}.br`), name);
      assert.deepEqual(gunzipSync(readFileSync(`${file}.gz`)), bytes, `${name}.gz`);
      assert.deepEqual(brotliDecompressSync(readFileSync(`${file}.br`)), bytes, `${name}.br`);
    }
  });
});

describe('the server', () => {
  const cases = [
    { accept: 'gzip, deflate, br, zstd', encoding: 'br' },
    { accept: 'gzip', encoding: 'gzip' },
    { accept: 'identity', encoding: undefined },
  ];
  for (const { accept, encoding } of cases) {
    test(`sends ${encoding || 'the bytes as they are'} to "${accept}"`, async () => {
      const url = /** @type {{ url: string }} */ (session.server).url;
      for (const name of ['index.html', 'v5editor.wasm', 'console.woff2']) {
        const response = await get(`${url}${name}`, accept);
        const bytes = readFileSync(path.join(settings.webDir, name));
        // The font in WOFF2 is compressed already.
        const expected = name.endsWith('.woff2') ? undefined : encoding;
        assert.equal(response.encoding, expected, name);
        const decoded = expected ? kDecoders[expected](response.body) : response.body;
        assert.deepEqual(decoded, bytes, name);
      }
    });
  }
});

describe('the whole page', () => {
  test('comes to less than 300 KB on the wire, up to the title picture', async () => {
    const editor = await session.open();
    /** @type {Promise<{ url: string, size: number }>[]} */
    const sizes = [];
    // The body's size as it came over the network, compressed or not.
    editor.page.on('requestfinished', (finished) => {
      const url = finished.url();
      sizes.push(finished.sizes().then((size) => ({ url, size: size.responseBodySize })));
    });
    await editor.page.reload();
    await editor.page.waitForFunction(() => window.v5page !== undefined);
    await editor.openSavedGame(demoGame(scratchDirectory()));
    await editor.idle();
    const all = await Promise.all(sizes);
    const total = all.reduce((sum, { size }) => sum + size, 0);
    assert.ok(all.some(({ url }) => url.endsWith('v5editor.wasm')), 'the program was loaded');
    assert.ok(total < 300_000, `${total} bytes: ${JSON.stringify(all)}`);
    await editor.close();
  });
});
