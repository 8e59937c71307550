// The page's service worker: on the first visit it keeps every file of the
// site in a cache, and from then on the page is served from there, so that
// it opens and converts with no network. The build writes the version (a
// hash of the site's files) and the list of files below; a new version
// fills a cache of its own and deletes the old ones.
'use strict';
const VERSION = '@VERSION@';
const FILES = ["./", @FILES@];
const CACHE = `sorimal-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('sorimal-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The cache first (the address's ?text= does not matter: the page reads it
// itself), the network for anything the site does not hold.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))),
  );
});
