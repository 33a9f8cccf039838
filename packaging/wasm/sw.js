// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the pages on the device after one visit, so that a lesson goes on when the school's
// network drops. bundle.sh writes in the cache's name (from the folder's contents, so that a new
// version is a new worker whose cache replaces the old one) and the small files every page
// needs. A program (its .js and .wasm, 13 MB as they lie) is kept once its page has fetched it
// through the worker: a pupil's tablet never downloads the editor.
"use strict";
const cacheName = "sentences-@CACHE@";
const kept = [@FILES@];
// The test beside the page is kept when there is one; a site may have none.
const test = "\u0422\u0435\u0441\u0442.txt";

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll(kept);
    try {
      const response = await fetch(test, {cache: "no-cache"});
      if (response.ok)
        await cache.put(test, response);
    } catch (e) {
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("sentences-") && name !== cacheName)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin)
    return;
  if (decodeURIComponent(url.pathname).endsWith("/" + test)) {
    // The network first: the teacher may have put a new test there; the copy kept only when
    // the network fails.
    event.respondWith((async () => {
      const cache = await caches.open(cacheName);
      try {
        const response = await fetch(request);
        if (response.ok)
          await cache.put(request, response.clone());
        return response;
      } catch (e) {
        return (await cache.match(request, {ignoreSearch: true})) || Response.error();
      }
    })());
    return;
  }
  // The programs and pages from the cache: they change only with a new version. A page's link
  // may carry the test in its query, which names no other file.
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, {ignoreSearch: true});
    if (kept)
      return kept;
    const response = await fetch(request);
    if (response.ok)
      await cache.put(request, response.clone());
    return response;
  })());
});
