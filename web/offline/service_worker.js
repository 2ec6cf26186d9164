// The page's service worker: on install it fetches every file of this build into a cache named after
// the build, and from then on answers the page from that cache, so the game starts offline. A new
// build has a new name (tools/web-offline writes it from the files' contents), which makes this
// script differ: the browser installs the new one, and it drops the caches of older builds.
"use strict";

const CACHE = "@CACHE_NAME@";
const CACHE_PREFIX = "@CACHE_PREFIX@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  // Every file or none: a build half in the cache could start a game whose parts disagree.
  // The browser's HTTP cache is bypassed so the files are this build's, not an older copy.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Queries do not name other files; a page opened at an address the cache does not hold (the
  // folder's own, say) is the index page.
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    let hit = await cache.match(request, { ignoreSearch: true });
    if (!hit && request.mode === "navigate") hit = await cache.match(new URL("./", self.location).href);
    return hit || fetch(request);
  }));
});
