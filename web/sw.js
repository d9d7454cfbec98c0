// The page's service worker: every file of one build, kept for offline play. Its cache is named after the
// build (the version below is a hash of the files, written by make_site.sh), so a new build installs its own
// complete set beside the old one and takes over only once no page of the old build is open: a page never
// sees a mix of two builds. Requests are answered from the build's cache, else from the network.
'use strict';
const VERSION = 'sortmatch-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // From the server itself, not the browser's HTTP cache, which may still hold an older build's copy.
  event.waitUntil(caches.open(VERSION).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== VERSION) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(VERSION);
    // The page itself, whatever its query (?test).
    const kept = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) cache.put(request, response.clone());
    return response;
  })());
});
