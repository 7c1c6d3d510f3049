// @ts-check
// Keeps the page working without a network: every file the page loads is kept in the cache when
// the worker is installed and again whenever it comes over the network; a request the network
// cannot answer is answered from the cache.
/** @import { ServiceWorkerScope } from './service-worker-scope.js' */

const kCache = 'v5editor-page';
// Everything the page loads, as index.html and the program name them.
const kPageFiles = [
  './',
  'index.html',
  'page.css',
  'xterm.css',
  'page.js',
  'host.js',
  'key-bar.js',
  'screen-view.js',
  'user-files.js',
  'v5save-panel.js',
  'xterm.js',
  'v5editor.js',
  'v5editor.wasm',
  'console.woff2',
  'manifest.webmanifest',
  'icon.svg',
];

const worker = /** @type {ServiceWorkerScope} */ (/** @type {unknown} */ (self));

worker.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => cache.addAll(kPageFiles))
      .then(() => worker.skipWaiting()),
  );
});

worker.addEventListener('activate', (event) => {
  event.waitUntil(worker.clients.claim());
});

// The network first, so that a new build is seen at once; the cache where there is none.
/** @param {Request} request */
async function answer(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

worker.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== worker.location.origin) return;
  event.respondWith(answer(event.request));
});
