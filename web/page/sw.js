// The service worker: the page, the game and its data are kept at the first visit,
// so the game opens and plays offline. Online, the network's copy wins (and
// refreshes the kept one), so a new build is taken as soon as it is served.
'use strict';
const CACHE = 'colourflight-v1';
const FILES = ['./', 'index.html', 'cf_page.js', 'cf_page.css', 'manifest.webmanifest', 'icon-192.png',
               'icon-512.png', 'colourflight.js', 'colourflight.wasm', 'colourflight.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.startsWith('/v1/')) return;  // the board's answers are never kept
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || (request.mode === 'navigate' ? caches.match('index.html') : Response.error()))));
});
