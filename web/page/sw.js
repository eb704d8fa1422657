// The service worker: each build's files are kept in a cache of their own, named after
// the build, at the first visit; from then on the page and the game come from it at
// once, whatever the network does. The browser looks for a new worker in the
// background; a new build's worker fills its own cache and waits until the page tells
// it to take over (the player's tap on "A new version is ready"), so a run is never
// swapped under the player. @CF_BUILD@ is the build's fingerprint (web/finish_site.cmake).
'use strict';
const BUILD = '@CF_BUILD@';
const PREFIX = 'colourflight-';
const CACHE = PREFIX + BUILD;
const FILES = [@CF_FILES@];

self.addEventListener('install', (event) => {
  // The first worker takes over at once; a later one waits for the page's word.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => (self.registration.active ? null : self.skipWaiting())));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.startsWith('/v1/')) return;  // the board's answers are never kept
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((kept) => {
      if (kept) return kept;
      if (request.mode === 'navigate') return cache.match('./').then((page) => page || fetch(request));
      return fetch(request);
    })));
});
