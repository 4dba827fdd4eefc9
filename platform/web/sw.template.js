// The service worker: after one visit the game starts and plays with no network.
//
// Every file of one build (the page, the code, the pack at the density its page loads, given as
// ?density= of the worker's address) is kept in one cache named after the build's version, a hash
// of all their contents. The page itself puts each file of its build into that cache as it
// arrives, so that a first visit cut short still leaves what it loaded; the worker of a first
// visit takes only what the browser holds already, and, told that the page has the whole pack,
// adds whatever the page did not fetch (the icons, say). A new build for a returning player is a
// new worker: it fetches the whole new set into a cache of its own before it takes over, then
// deletes every other cache, so the page is always served one build, never a mix of two. Requests
// are answered from the cache first; anything the cache lacks goes to the network.
'use strict';

const VERSION = '__VERSION__';
const CACHE = 'quorvane-' + VERSION;
const PACKS = '__PACKS__';
const DENSITY = new URL(self.location.href).searchParams.get('density') || '1';
const FILES = '__FILES__'.concat(PACKS[DENSITY] || PACKS['1']);

// Fills the cache with every file of the build it lacks. The page's own files are asked of the
// server afresh; the others have their content's hash in their address, so the copy an earlier
// build's cache or the browser holds is the right one, and only what changed comes over the
// network. `network` false: only the page's own files the browser's cache holds; the page puts
// the code and the pack in itself as they arrive. (Asked of the browser's cache while the page is
// still fetching them, they would wait for those downloads, and the worker would not be in until
// the whole pack is.)
async function fill(network) {
  const cache = await caches.open(CACHE);
  const have = new Set((await cache.keys()).map((r) => r.url));
  await Promise.all(FILES.map(async (url) => {
    if (have.has(new URL(url, self.location).href)) return;
    const named = url.startsWith('v/');
    if (named && !network) return;
    let response = named ? await caches.match(url) : undefined;
    if (!response && !network) {
      response = await fetch(new Request(url, {cache: 'only-if-cached', mode: 'same-origin'})).catch(() => undefined);
      if (!response || !response.ok) return;
    }
    if (!response) response = await fetch(new Request(url, {cache: named ? 'default' : 'no-cache'}));
    if (!response.ok) throw new Error(url + ': the server answered ' + response.status);
    await cache.put(url, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // A returning player's update takes the whole build first; a first visit's page is loading
    // it right now and keeps each file itself.
    const earlier = (await caches.keys()).some((name) => name !== CACHE && name.startsWith('quorvane-'));
    await fill(earlier);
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

// The page has the whole pack: the rest of the build (the icons, say) comes now.
self.addEventListener('message', (event) => {
  if (event.data === 'complete') event.waitUntil(fill(true).catch(() => {}));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page looked in the cache itself and asks the network: the request goes on as the page's.
  if (request.headers.get('X-Quorvane-Fetch') === 'network') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, whatever its query (?debug), is the page of this build.
    const hit = await cache.match(request.mode === 'navigate' ? './' : request, {ignoreVary: true});
    return hit || fetch(request);
  })());
});
