// @ts-check
// Writes name.gz and name.br beside each file of the page's folder that compresses (`make web`
// runs it), for web/serve.mjs and for any static server that serves such files as they are.
//   node web/compress.mjs FOLDER
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// The kinds of file that are text or code; fonts in WOFF2 and pictures are compressed already.
export const kCompressible = new Set([
  '.html',
  '.js',
  '.css',
  '.wasm',
  '.txt',
  '.json',
  '.webmanifest',
  '.svg',
]);

/** @param {string} folder */
export function compressFolder(folder) {
  for (const name of readdirSync(folder)) {
    if (!kCompressible.has(path.extname(name))) continue;
    const file = path.join(folder, name);
    const bytes = readFileSync(file);
    writeFileSync(`${file}.gz`, gzipSync(bytes, { level: 9 }));
    writeFileSync(
      `${file}.br`,
      brotliCompressSync(bytes, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
          [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }),
    );
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/compress.mjs FOLDER');
    process.exit(1);
  }
  compressFolder(folder);
}
