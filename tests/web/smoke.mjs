// Plays the web page in headless Chromium, served by the page's own server, with autoplay as browsers
// ship it:
// - the page basics (title, viewport, no touch gestures, manifest and icons, headers), the loading bar
//   and the weight of a first visit on a throttled network, a failed load said in words;
// - the tap-to-play card letting the sound out and asking for fullscreen, and the fullscreen toggle;
// - home screen, the music switch by mouse, start by touch, level one, foam by touch and by mouse, a
//   reload that keeps the music switch, the tab hidden and shown, a resized and a wide page;
// - level one played by touch to its finish screen on a tablet (820 x 1180 at pixel ratio 2) and a
//   phone (390 x 844 at ratio 3), the drawing buffer capped, hearts kept over a reload;
// - the offline copy: an active service worker, and after one visit the page plays with the server gone.
// Usage: node tests/web/smoke.mjs PAGE_DIR [SHOTS_DIR]. Chromium is $CHROMIUM or the one on PATH.
// WEB_TEST_ONLY=card,basics,road,worker,throttled,failed,tablet,phone,offline runs only those parts.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import * as h from "./helpers.mjs";

const pageDir = resolve(process.argv[2] ?? "build-web/app");
const shotsDir = resolve(process.argv[3] ?? "out/web");
mkdirSync(shotsDir, { recursive: true });
const sleep = h.sleep;

// Portrait, the game's own proportions (768 x 1280).
const W = 480;
const H = 800;
// Places in the page, as fractions of its size (origin top-left).
const MUSIC = [0.106, 1 - 0.056];
const START = [0.5, 1050 / 1280];
const LEVEL_ONE = [499 / 768, 976 / 1280];
const SOAP = [153.6 / 768, 1 - 94 / 1280];
// Touch strokes cover the fingers and the upper palm, mouse strokes the lower palm.
const HAND_TOP = { x0: 0.3, x1: 0.7, y0: 0.3, y1: 0.55 };
const HAND_LOW = { x0: 0.36, x1: 0.64, y0: 0.62, y1: 0.76 };
// The heart counter on the level selection, in design units.
const HEART_COUNT = [380, 40, 460, 92];
// A first visit on the wire, at most.
const FIRST_VISIT_BYTES = 5e6;
// How far the drawing buffer may go: device pixels per design unit.
const MOST_PIXELS_PER_UNIT = 1.5;

let passed = 0;
let failed = 0;
const began = Date.now();
const at = () => `${((Date.now() - began) / 1000).toFixed(0)} s`;
function check(name, ok, detail = "") {
    if (ok) passed++;
    else failed++;
    console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""} (${at()})`);
}
const px = ([fx, fy]) => [Math.round(fx * W), Math.round(fy * H)];
const around = ([fx, fy], d = 0.04) => ({ x0: fx - d, x1: fx + d, y0: fy - d * 0.6, y1: fy + d * 0.6 });
// The stored heart count; null while it was never stored (a new player has the game's default).
const hearts = (settings) => settings?.values?._totalHeratNum ?? null;

// Presses the soap in the tray, drags it over the hand in a zigzag, lifts.
async function stroke(page, byTouch, area, rows) {
    const path = [];
    for (let i = 0; i < rows; i++) {
        const fy = area.y0 + ((area.y1 - area.y0) * i) / Math.max(rows - 1, 1);
        path.push(i % 2 ? [area.x1, fy] : [area.x0, fy], i % 2 ? [area.x0, fy] : [area.x1, fy]);
    }
    let [x, y] = px(SOAP);
    if (byTouch) await page.touchscreen.touchStart(x, y);
    else {
        await page.mouse.move(x, y);
        await page.mouse.down();
    }
    await sleep(50);
    for (const target of path) {
        const [tx, ty] = px(target);
        const steps = Math.max(1, Math.round(Math.hypot(tx - x, ty - y) / 6));
        for (let s = 1; s <= steps; s++) {
            const sx = x + ((tx - x) * s) / steps;
            const sy = y + ((ty - y) * s) / steps;
            if (byTouch) await page.touchscreen.touchMove(sx, sy);
            else await page.mouse.move(sx, sy);
            await sleep(16);
        }
        [x, y] = [tx, ty];
    }
    if (byTouch) await page.touchscreen.touchEnd();
    else await page.mouse.up();
}

// Puts another tab in front, so this one is hidden and gets no animation frames, then brings this one
// back. The page's report of the game's away state (see the window runner) before, while hidden, and
// after a few frames shown again.
async function hideAndShow(context, page) {
    const before = await page.evaluate(() => window.nailspaAway?.changes ?? 0);
    const other = await context.newPage();
    await other.bringToFront();
    await sleep(500);
    const hidden = await page.evaluate(() => ({ state: document.visibilityState, ...window.nailspaAway }));
    await page.bringToFront();
    await sleep(800); // SDL's own hidden and shown events arrive in these frames
    const shown = await page.evaluate(() => ({ state: document.visibilityState, ...window.nailspaAway }));
    await other.close();
    return { before, hidden, shown };
}
const awayText = (r) => `hidden ${JSON.stringify(r.hidden)}, shown ${JSON.stringify(r.shown)}, ${r.before} changes before`;

// ---- The page basics -----------------------------------------------------------------------------

async function checkBasics(page, server) {
    const basics = await page.evaluate(async () => {
        const links = (rel) => Array.from(document.querySelectorAll(`link[rel~="${rel}"]`), (l) => l.href);
        const touch = (el) => getComputedStyle(el).touchAction;
        const manifestUrl = links("manifest")[0];
        const manifest = manifestUrl ? await (await fetch(manifestUrl)).json().catch(() => null) : null;
        // Every icon named by the page and its manifest, with the size it really has.
        const named = [...links("icon"), ...links("apple-touch-icon"), ...(manifest?.icons ?? []).map((i) => new URL(i.src, manifestUrl).href)];
        const icons = await Promise.all(named.map(async (src) => {
            const image = new Image();
            image.src = src;
            try {
                await image.decode();
                return { src, size: `${image.naturalWidth}x${image.naturalHeight}` };
            } catch {
                return { src, size: null };
            }
        }));
        return {
            title: document.title,
            viewport: document.querySelector('meta[name="viewport"]')?.content ?? "",
            touchAction: [touch(document.documentElement), touch(document.body), touch(document.getElementById("canvas"))],
            favicon: links("icon").length,
            touchIcon: links("apple-touch-icon").length,
            manifest,
            icons,
        };
    });
    // In the page as served: the game sets the same title once it runs, but a browser shows (and an
    // installed icon takes) the page's own before that.
    const served = /<title>([^<]*)<\/title>/.exec(await (await fetch(server.url)).text())?.[1] ?? null;
    check("the page is titled", served === "Nail Spa" && basics.title === "Nail Spa", `served ${JSON.stringify(served)}, shown ${JSON.stringify(basics.title)}`);
    check("the viewport is the device's width and cannot be zoomed",
        /width=device-width/.test(basics.viewport) && /user-scalable=no/.test(basics.viewport), basics.viewport);
    check("no touch gesture of the browser's on the page", basics.touchAction.every((t) => t === "none"), basics.touchAction.join(", "));
    const m = basics.manifest;
    const iconOf = (size, purpose) => m?.icons?.find((i) => i.sizes === size && (i.purpose ?? "any").split(" ").includes(purpose));
    check("the manifest names the game and asks for fullscreen portrait in its colours",
        m?.name === "Nail Spa" && !!m?.short_name && m?.display === "fullscreen" && m?.orientation === "portrait" &&
        /^#[0-9a-f]{6}$/i.test(m?.theme_color ?? "") && /^#[0-9a-f]{6}$/i.test(m?.background_color ?? "") && !!m?.start_url,
        JSON.stringify(m && { name: m.name, display: m.display, orientation: m.orientation, theme: m.theme_color }));
    check("the manifest has icons at 192 and 512 and a maskable one",
        !!iconOf("192x192", "any") && !!iconOf("512x512", "any") && !!m?.icons?.some((i) => (i.purpose ?? "").includes("maskable")));
    // Square, and the size a name like icon-192.png promises.
    const wrong = basics.icons.filter((i) => {
        const promised = /-(\d+)\.png$/.exec(i.src)?.[1];
        const [iw, ih] = (i.size ?? "0x1").split("x");
        return !i.size || iw !== ih || (promised && promised !== iw);
    });
    check("a favicon, a touch icon and every manifest icon load at their size",
        basics.favicon > 0 && basics.touchIcon > 0 && basics.icons.length >= 5 && wrong.length === 0,
        wrong.map((i) => `${i.src} ${i.size}`).join(", "));

    // As a browser asks for them: gzip where it shrinks the file, the right type, asked again by ETag.
    const heads = {};
    for (const name of ["nailspa.html", "nailspa.js", "nailspa.wasm", "nailspa.data", "manifest.webmanifest", "sw.js", "icon-192.png"]) {
        const res = await fetch(`${server.origin}/${name}`, { headers: { "Accept-Encoding": "gzip" } });
        await res.arrayBuffer();
        heads[name] = { type: res.headers.get("content-type"), encoding: res.headers.get("content-encoding"), cache: res.headers.get("cache-control"), etag: res.headers.get("etag") };
    }
    const types = { "nailspa.html": "text/html", "nailspa.js": "text/javascript", "nailspa.wasm": "application/wasm",
        "nailspa.data": "application/octet-stream", "manifest.webmanifest": "application/manifest+json", "sw.js": "text/javascript", "icon-192.png": "image/png" };
    const badType = Object.keys(types).filter((n) => !(heads[n].type ?? "").startsWith(types[n]));
    check("each file is served with its type", badType.length === 0, badType.map((n) => `${n}: ${heads[n].type}`).join(", "));
    const plain = ["nailspa.html", "nailspa.js", "nailspa.wasm", "nailspa.data"].filter((n) => heads[n].encoding !== "gzip");
    check("the page's files come compressed", plain.length === 0, plain.join(", "));
    const uncached = Object.keys(heads).filter((n) => !heads[n].cache || !heads[n].etag);
    check("each file says how it may be cached", uncached.length === 0, uncached.join(", "));
    const again = await fetch(`${server.origin}/nailspa.wasm`, { headers: { "Accept-Encoding": "gzip", "If-None-Match": heads["nailspa.wasm"].etag } });
    check("a file asked again unchanged is not sent again", again.status === 304, `status ${again.status}`);
}

// ---- A first visit on a throttled network ----------------------------------------------------------

// 10 Mbit/s, 40 ms: the loading screen's bar, what goes over the wire.
async function checkThrottledLoad(browser, server) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: W, height: H, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    const bytes = new Map();
    cdp.on("Network.loadingFinished", (e) => bytes.set(e.requestId, e.encodedDataLength));
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    const seen = [];
    let screen = null;
    while (!(await page.evaluate(() => window.nailspaReady === true || window.nailspaPage?.failed === true))) {
        const s = await page.evaluate(() => ({
            shown: !document.getElementById("loading").hidden,
            share: window.nailspaPage?.share ?? 0,
            width: document.getElementById("bar-fill").getBoundingClientRect().width / (document.getElementById("bar").getBoundingClientRect().width || 1),
            icon: document.querySelector("#loading img")?.naturalWidth ?? 0,
            name: document.querySelector("#loading h1")?.textContent ?? "",
        }));
        seen.push(s);
        if (!screen && s.shown && s.width > 0.2 && s.width < 0.8) screen = await h.shot(page, shotsDir, "00_loading_throttled");
        await sleep(100);
    }
    const between = seen.filter((s) => s.shown && s.width > 0.05 && s.width < 0.95);
    check("a throttled load shows the icon, the name and a bar that fills",
        between.length >= 2 && between.every((s) => s.icon > 0 && s.name === "Nail Spa") &&
        between.some((s, i) => i > 0 && s.width > between[0].width),
        `${between.length} of ${seen.length} looks part-way, widths ${seen.map((s) => s.width.toFixed(2)).join(" ")}`);
    await h.waitForGame(page, 500);
    const total = [...bytes.values()].reduce((a, b) => a + b, 0);
    check("a first visit is at most 5 MB on the wire", total > 0 && total <= FIRST_VISIT_BYTES, `${(total / 1e6).toFixed(2)} MB in ${bytes.size} requests`);
    await context.close();
}

// A page whose data file never comes says so, in a sentence, with a way to try again.
async function checkFailedLoad(browser, server) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setRequestInterception(true);
    page.on("request", (r) => (r.url().endsWith("nailspa.data") ? r.abort("connectionfailed") : r.continue()));
    await page.goto(server.url);
    const said = await page.waitForFunction(() => {
        const box = document.getElementById("failed");
        return !box.hidden && box.getBoundingClientRect().height > 0 && box.textContent;
    }, { timeout: 30000 }).then((v) => v.jsonValue(), () => null);
    await h.shot(page, shotsDir, "00_failed_load");
    check("a failed load says so in a sentence", !!said && /could not be loaded/.test(said) && !!(await page.$("#failed #retry")),
        said ? said.trim().replace(/\s+/g, " ") : "nothing said");
    await context.close();
}

// ---- The card, the sound and fullscreen ----------------------------------------------------------

// Read without a gesture of the test's own: only the card's tap may let the sound out.
async function checkCard(page) {
    await h.waitFor(page, `!document.getElementById("card").hidden`, 10000).catch(() => false);
    const before = await h.peek(page, `({ audio: window.Module?.SDL2?.audioContext?.state ?? "none",
        card: !document.getElementById("card").hidden, active: navigator.userActivation.hasBeenActive })`);
    await h.shot(page, shotsDir, "01_card");
    if (before.card) await h.tapCard(page);
    else await h.touchTap(page, [W / 2, H / 2]); // a page without the card: the first tap lands on the game
    await sleep(300);
    const after = await h.peek(page, `({ audio: window.Module?.SDL2?.audioContext?.state ?? "none",
        fullscreen: !!document.fullscreenElement, toggle: !document.getElementById("fullscreen").hidden })`);
    check("the sound waits for the first tap on the card, and runs after it",
        before.card && !before.active && before.audio === "suspended" && after.audio === "running",
        `card ${before.card ? "shown" : "missing"}, audio ${before.audio} then ${after.audio}`);
    check("the card's tap asks for fullscreen, and the toggle stays", after.fullscreen && after.toggle, JSON.stringify(after));
    const toggle = await h.middleOf(page, "#fullscreen");
    await h.touchTap(page, toggle);
    await sleep(500);
    const left = await h.peek(page, "!document.fullscreenElement");
    await h.touchTap(page, toggle);
    await sleep(500);
    const back = await h.peek(page, "!!document.fullscreenElement");
    check("the fullscreen toggle leaves and enters fullscreen", left && back, `left ${left}, back ${back}`);
    await page.evaluate(() => document.exitFullscreen?.().catch(() => {}));
    await sleep(500);
    await page.setViewport(page.viewport());
}

// ---- The road at the desktop's size ----------------------------------------------------------------

async function playHome(context, page) {
    const home = await h.shot(page, shotsDir, "01_home");
    check("home screen drawn", h.distinctColours(home, h.whole) > 40, `${h.distinctColours(home, h.whole)} colours`);

    // Away the moment the tab hides, not when it shows again; back once, not twice when SDL's late
    // events come in.
    const away = await hideAndShow(context, page);
    check("a hidden tab pauses the game and its music at once, shown again both resume once",
        away.hidden.state === "hidden" && away.hidden.away === true && away.hidden.musicPlaying === false &&
        away.hidden.changes === away.before + 1 && away.shown.state === "visible" && away.shown.away === false &&
        away.shown.musicPlaying === true && away.shown.changes === away.before + 2, awayText(away));

    await h.mouseTap(page, px(MUSIC));
    await sleep(600);
    const musicOff = await h.shot(page, shotsDir, "02_music_switched");
    check("music switch changes by mouse", h.changed(home, musicOff, around(MUSIC)) > 0.05, `${h.percent(h.changed(home, musicOff, around(MUSIC)))} of its pixels`);
    await sleep(1500); // stored within a second of the write

    await h.touchTap(page, px(START));
    await sleep(1500);
    const levels = await h.shot(page, shotsDir, "03_levels");
    check("start by touch opens the level selection", h.changed(home, levels, h.whole) > 0.3, `${h.percent(h.changed(home, levels, h.whole))} changed`);

    await h.touchTap(page, px(LEVEL_ONE));
    await sleep(2500);
    const level = await h.shot(page, shotsDir, "04_level_one");
    check("level one opens", h.changed(levels, level, h.whole) > 0.3, `${h.percent(h.changed(levels, level, h.whole))} changed`);

    // Foam is white: the part stroked gets brighter, the part not yet stroked stays as it was.
    await stroke(page, true, HAND_TOP, 4);
    await sleep(300);
    const byTouch = await h.shot(page, shotsDir, "05_foam_by_touch");
    const touchFoam = h.changed(level, byTouch, HAND_TOP);
    check("touch strokes put foam on the hand",
        touchFoam > 0.2 && h.brightness(byTouch, HAND_TOP) > h.brightness(level, HAND_TOP) + 10 && h.changed(level, byTouch, HAND_LOW) < 0.2,
        `${h.percent(touchFoam)} of the stroked part changed`);

    await stroke(page, false, HAND_LOW, 3);
    await sleep(300);
    const byMouse = await h.shot(page, shotsDir, "06_foam_by_mouse");
    const mouseFoam = h.changed(byTouch, byMouse, HAND_LOW);
    check("mouse strokes put foam on the hand", mouseFoam > 0.2 && h.brightness(byMouse, HAND_LOW) > h.brightness(byTouch, HAND_LOW) + 10,
        `${h.percent(mouseFoam)} of the stroked part changed`);

    await page.reload();
    await h.waitForGame(page, 500);
    await h.tapCard(page);
    await sleep(2000);
    const again = await h.shot(page, shotsDir, "07_home_after_reload");
    const keep = h.changed(musicOff, again, around(MUSIC));
    const back = h.changed(home, again, around(MUSIC));
    check("the music switch survived the reload", keep < 0.05 && back > 0.05, `${h.percent(keep)} off the switched shot, ${h.percent(back)} off the first`);
    const awayOff = await hideAndShow(context, page);
    check("with the music switched off, coming back from a hidden tab stays silent",
        awayOff.hidden.away === true && awayOff.shown.away === false && awayOff.shown.changes === awayOff.before + 2 &&
        awayOff.shown.musicPlaying === false, awayText(awayOff));
    // A wider window: the canvas follows at once (a screen already laid out keeps its place, as on the
    // desktop), and a page opened at that width is laid out across all of it (the design keeps its height).
    const WIDE = W + 160;
    await page.setViewport({ width: WIDE, height: H, hasTouch: true });
    await sleep(800);
    const wide = await h.shot(page, shotsDir, "08_home_resized");
    const beyond = { x0: (W + 5) / WIDE, x1: (W + 50) / WIDE, y0: 0.1, y1: 0.9 };
    check("the canvas follows a resized page", h.brightness(wide, beyond) > 40, `brightness ${h.brightness(wide, beyond).toFixed(0)} past the old width`);
    await page.reload();
    await h.waitForGame(page, 500);
    await h.tapCard(page);
    await sleep(2000);
    const wideHome = await h.shot(page, shotsDir, "09_home_opened_wide");
    const edge = { x0: 0.94, x1: 1, y0: 0.1, y1: 0.9 };
    check("a page opened wide is drawn to its edge", h.brightness(wideHome, edge) > 40 && h.distinctColours(wideHome, edge) > 8,
        `right edge brightness ${h.brightness(wideHome, edge).toFixed(0)}`);
    await page.setViewport({ width: W, height: H, hasTouch: true });
}

// ---- Level one to its finish screen on a tablet and a phone -------------------------------------------

const DEMO = h.readScript(join(h.root, "app/demo/demo.script"), "finish");

async function playLevelOne(browser, server, device, problems) {
    const { name, width, height, ratio } = device;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    h.watch(page, problems);
    await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
    await page.goto(server.url);
    await h.waitForGame(page, 1000);
    await h.tapCard(page);
    await sleep(1000);
    const start = hearts(await h.storedSettings(page));
    const shots = {};
    await h.playScript(page, DEMO, width, height, async (stage) => {
        if (stage === "levels" || stage === "level one, done" || stage === "finish")
            shots[stage] = await h.shot(page, shotsDir, `${name}_${stage.replace(/[ ,]+/g, "_")}`);
    });
    await sleep(1500); // the hearts fly into the bar and are stored
    const finish = await h.shot(page, shotsDir, `${name}_finish_settled`);
    const end = hearts(await h.storedSettings(page));
    const buffer = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    check(`${name}: level one played by touch to its finish screen`,
        Number.isInteger(end) && (start === null || end > start) && h.changed(shots["level one, done"], finish, h.whole) > 0.2,
        `hearts ${start} then ${end}; the finish screen changed ${h.percent(h.changed(shots["level one, done"], finish, h.whole))} of the level`);
    const unitsPerCss = Math.min(buffer.cssW / 768, buffer.cssH / 1280);
    const perUnit = buffer.h / buffer.cssH * unitsPerCss;
    check(`${name}: the drawing buffer is capped at ${MOST_PIXELS_PER_UNIT} pixels a design unit, and sharper than the page's own pixels`,
        perUnit <= MOST_PIXELS_PER_UNIT + 0.01 && buffer.h > buffer.cssH && buffer.h <= buffer.cssH * ratio,
        `${buffer.w} x ${buffer.h} for ${buffer.cssW} x ${buffer.cssH} at ratio ${ratio}: ${perUnit.toFixed(2)} a unit`);
    return { context, page, end, levels: shots.levels };
}

// After the finish: a reload, and the level selection shows the hearts the level earned.
async function checkHeartsKept(run, device) {
    const { page, end, levels } = run;
    const { name, width, height } = device;
    await page.reload();
    await h.waitForGame(page, 500);
    await h.tapCard(page);
    await sleep(1000);
    const stored = hearts(await h.storedSettings(page));
    const map = h.designToPage(width, height);
    await h.touchTap(page, map([384, 1050]));
    await sleep(1500);
    const after = await h.shot(page, shotsDir, `${name}_levels_after_reload`);
    const counter = h.designRegion(width, height, ...HEART_COUNT);
    check(`${name}: the hearts are kept over a reload and shown`, Number.isInteger(end) && stored === end && h.changed(levels, after, counter) > 0.03,
        `stored ${stored} (${end} before the reload), the counter changed ${h.percent(h.changed(levels, after, counter))}`);
}

// ---- The offline copy ------------------------------------------------------------------------------

async function checkServiceWorker(page) {
    const worker = await page.evaluate(async () => {
        const registration = await Promise.race([navigator.serviceWorker.ready, new Promise((ok) => setTimeout(() => ok(null), 30000))]);
        const keys = await caches.keys();
        return { state: registration?.active?.state ?? "none", controlled: !!navigator.serviceWorker.controller, caches: keys };
    });
    check("an active service worker keeps the page's files", worker.state === "activated" && worker.caches.some((k) => k.startsWith("nailspa-")),
        JSON.stringify(worker));
}

async function checkOffline(page, server) {
    // The offline copy is made once the game runs.
    await h.peek(page, "Promise.race([navigator.serviceWorker.ready, new Promise((ok) => setTimeout(ok, 30000))]).then(() => true)");
    await server.stop();
    const loaded = await page.reload({ timeout: 20000 }).then(() => h.waitForGame(page, 500, 30000)).then(() => true, () => false);
    if (loaded) await h.tapCard(page);
    await sleep(2000);
    const home = await h.shot(page, shotsDir, "10_home_offline");
    const state = await page.evaluate(() => ({ failed: !!window.nailspaPage?.failed, controlled: !!navigator.serviceWorker?.controller }));
    check("after one visit, the page plays with the network off", loaded && !state.failed && state.controlled && h.distinctColours(home, h.whole) > 40,
        `${h.distinctColours(home, h.whole)} colours, ${JSON.stringify(state)}`);
}

// ---- The run -----------------------------------------------------------------------------------------

const only = process.env.WEB_TEST_ONLY ? new Set(process.env.WEB_TEST_ONLY.split(",")) : null;
const part = (name) => !only || only.has(name);

const profile = mkdtempSync(join(tmpdir(), "nailspa-chromium-"));
let server = await h.startServer(pageDir);
const browser = await h.launch(profile, [`--window-size=${W},${H}`]);
const problems = [];
try {
    const context = browser.defaultBrowserContext();
    const page = await context.newPage();
    h.watch(page, problems);
    await page.setViewport({ width: W, height: H, hasTouch: true });
    const loadStart = Date.now();
    await page.goto(server.url);
    await h.waitForGame(page);
    console.log(`page ready ${Date.now() - loadStart} ms after load began, at ${server.url}`);
    if (part("card")) await checkCard(page);
    else await h.tapCard(page);
    if (part("basics")) await checkBasics(page, server);
    if (part("road")) await playHome(context, page);
    if (part("worker")) await checkServiceWorker(page);

    if (part("throttled")) await checkThrottledLoad(browser, server);
    if (part("failed")) await checkFailedLoad(browser, server);

    for (const device of [{ name: "tablet", width: 820, height: 1180, ratio: 2 }, { name: "phone", width: 390, height: 844, ratio: 3 }]) {
        if (!part(device.name)) continue;
        const run = await playLevelOne(browser, server, device, problems);
        if (device.name === "tablet") await checkHeartsKept(run, device);
        await run.context.close();
    }

    if (part("offline")) {
        await page.bringToFront();
        await checkOffline(page, server);
    }
    check("no page errors", problems.length === 0, problems.slice(0, 3).join(" | "));
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}
console.log(`shots in ${shotsDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
