// The service worker: after one visit the game starts and plays with no network.
//
// Every file of one build (the page, the code, the pack at the density its page loads, given as
// ?density= of the worker's address) is kept in one cache named after the build's version, a hash
// of all their contents. A new build is a new worker: it fetches the whole
// new set into a cache of its own before it takes over, then deletes every other cache, so the
// page is always served one build, never a mix of two. Requests are answered from the cache
// first; anything the cache lacks goes to the network.
'use strict';

const VERSION = '__VERSION__';
const CACHE = 'quorvane-' + VERSION;
const PACKS = '__PACKS__';
const DENSITY = new URL(self.location.href).searchParams.get('density') || '1';
const FILES = '__FILES__'.concat(PACKS[DENSITY] || PACKS['1']);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page's own files are asked of the server afresh; the others have their content's hash
    // in their address, so the copy an earlier build's cache or the browser holds is the right
    // one, and only what changed comes over the network.
    await Promise.all(FILES.map(async (url) => {
      const named = url.startsWith('v/');
      const kept = named ? await caches.match(url) : undefined;
      const response = kept || (await fetch(new Request(url, {cache: named ? 'default' : 'no-cache'})));
      if (!response.ok) throw new Error(url + ': the server answered ' + response.status);
      await cache.put(url, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith('quorvane-')) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, whatever its query (?debug), is the page of this build.
    const hit = await cache.match(request.mode === 'navigate' ? './' : request, {ignoreVary: true});
    return hit || fetch(request);
  })());
});
