// The page's offline copy: every file of one build, in one cache named after that build. A new build
// (a new sw.js, as its list below changes) fills its own cache beside the old one, and takes over only
// once every file has come and matches its digest; until then, and if anything fails, the old build's
// cache keeps answering whole. The page never gets files of two builds.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@; // [name, SHA-256 of its bytes]
const CACHE = "nailspa-" + BUILD;
const PAGE = "nailspa.html";

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fill() {
    await caches.delete(CACHE); // what an earlier, failed try left
    const fetched = await Promise.all(
        FILES.map(async ([name, digest]) => {
            const response = await fetch(name, { cache: "no-cache" });
            if (!response.ok) throw new Error(`${name}: ${response.status}`);
            const bytes = await response.clone().arrayBuffer();
            if (hex(await crypto.subtle.digest("SHA-256", bytes)) !== digest) throw new Error(`${name} is not of build ${BUILD}`);
            return [name, response];
        }),
    );
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
}

async function dropOthers() {
    for (const name of await caches.keys()) if (name.startsWith("nailspa-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
}

async function answer(request) {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    // The folder's own address and index page open the game too.
    if (request.mode === "navigate") {
        const page = await cache.match(PAGE);
        if (page) return page;
    }
    return fetch(request);
}

self.addEventListener("install", (event) => event.waitUntil(fill()));
self.addEventListener("activate", (event) => event.waitUntil(dropOthers()));
self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
    event.respondWith(answer(event.request));
});
