// The page's service worker: on install it keeps every file of this build in a cache named after the
// build, and from then on answers the page from that cache, so the game starts offline. A new
// build has a new name (tools/web-offline writes it from the files' contents), which makes this
// script differ: the browser installs the new one, and it drops the caches of older builds.
//
// The page registers it once the game has drawn, so the files it needs are in the browser's HTTP
// cache by then: they are taken from there rather than downloaded a second time. Each one is
// checked against this build's SHA-256 of it; a copy from another build is fetched again from the
// server.
"use strict";

const CACHE = "@CACHE_NAME@";
const CACHE_PREFIX = "@CACHE_PREFIX@";
const FILES = @FILES@;  // each file of the build and the SHA-256 of its contents

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// This build's copy of a file: the HTTP cache's if it is this build's, else the server's.
async function thisBuilds(path, hash) {
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(new Request(path, { cache: mode }));
    if (!response.ok) throw new Error(path + ": status " + response.status);
    if (await sha256(await response.clone().arrayBuffer()) === hash) return response;
  }
  throw new Error(path + " is not this build's (the server has another build)");
}

self.addEventListener("install", (event) => {
  // Every file or none: a build half in the cache could start a game whose parts disagree.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const taken = new Map();  // a hash already taken: the same contents under another name ("./")
    for (const [path, hash] of Object.entries(FILES)) {
      let response = taken.get(hash);
      response = response ? response.clone() : await thisBuilds(path, hash);
      taken.set(hash, response.clone());
      await cache.put(path, response);
    }
    await self.skipWaiting();
  })());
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
