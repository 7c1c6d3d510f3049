// @ts-check
// A static file server for the page, on 127.0.0.1 only: `make web-demo` runs it, the browser
// tests and the benchmark start it themselves. With a demo game, /demo/saved.gam serves it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

/** @type {Record<string, string>} */
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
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
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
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
