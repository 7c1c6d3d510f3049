// @ts-check
// A static file server for the page, on 127.0.0.1 only: `make web-demo` runs it, the browser
// tests and the benchmark start it themselves. With a demo game, /demo/saved.gam serves it.
// Files go out compressed where the browser takes it: as the .br or .gz that `make web` wrote
// beside them, or else compressed here.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { kCompressible } from './compress.mjs';

/** @type {Record<string, string>} */
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.gam': 'application/octet-stream',
  '.dat': 'application/octet-stream',
};

// Resolves to { server, url }, with the port the system chose when `port` is 0.
/**
 * @param {string} root the page's folder
 * @param {{ port?: number, demoGame?: string | null }} [options]
 * @returns {Promise<{ server: import('node:http').Server, url: string }>}
 */
export async function serve(root, { port = 0, demoGame = null } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const file = fileFor(request);
      const { body, encoding } = await encoded(file, request.headers['accept-encoding'] || '');
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
        ...(encoding ? { 'Content-Encoding': encoding } : {}),
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  // The file's bytes in the best encoding the browser accepts: a compressed copy beside the
  // file that is not older than it, else the file compressed now, else as it is.
  /**
   * @param {string} file
   * @param {string} accepted the request's Accept-Encoding
   * @returns {Promise<{ body: Buffer, encoding: string | null }>}
   */
  async function encoded(file, accepted) {
    const takes = (/** @type {string} */ name) =>
      accepted.split(',').some((part) => part.trim().split(';')[0] === name);
    const original = await stat(file);
    if (!kCompressible.has(path.extname(file))) {
      return { body: await readFile(file), encoding: null };
    }
    for (const [encoding, suffix] of [
      ['br', '.br'],
      ['gzip', '.gz'],
    ]) {
      if (!takes(encoding)) continue;
      const copy = await stat(`${file}${suffix}`).catch(() => null);
      if (copy && copy.mtimeMs >= original.mtimeMs) {
        return { body: await readFile(`${file}${suffix}`), encoding };
      }
    }
    const body = await readFile(file);
    return takes('gzip') ? { body: gzipSync(body), encoding: 'gzip' } : { body, encoding: null };
  }

  // The file a request names; throws for anything else.
  /** @param {import('node:http').IncomingMessage} request */
  function fileFor(request) {
    if (request.method !== 'GET') throw new Error('only GET');
    const requested = decodeURIComponent(new URL(request.url || '/', 'http://localhost').pathname);
    if (demoGame && requested === '/demo/saved.gam') return demoGame;
    const file = path.resolve(base, `.${requested === '/' ? '/index.html' : requested}`);
    // Nothing outside the page's folder is served.
    if (!file.startsWith(base + path.sep)) throw new Error('outside the folder');
    return file;
  }
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(undefined));
  });
  // Listening on a TCP port, the server has an address with a port.
  const address = /** @type {import('node:net').AddressInfo} */ (server.address());
  return { server, url: `http://127.0.0.1:${address.port}/` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, ...options] = process.argv.slice(2);
  /** @param {string} name */
  const option = (name) => {
    const at = options.indexOf(name);
    return at >= 0 ? options[at + 1] : undefined;
  };
  if (!root) {
    console.error('usage: node web/serve.mjs FOLDER [--port N] [--demo saved.gam]');
    process.exit(1);
  }
  const demoPath = option('--demo');
  const demoGame = demoPath ? path.resolve(demoPath) : null;
  const { url } = await serve(root, { port: Number(option('--port') || 8000), demoGame });
  console.log(`Serving ${root} at ${url}${demoGame ? `?demo (the demo game)` : ''}; Ctrl-C ends.`);
}
