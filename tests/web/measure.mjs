// Measures the page in headless Chromium, served by the page's own server (figures for docs/page.md):
// - a first visit on a network throttled to 10 Mbit/s and 40 ms: bytes on the wire, file by file, and
//   when the game drew its first frame (the home screen) and showed the tap-to-play card;
// - a later visit on the same network, answered by the service worker's copy;
// - frames a second on the level selection of a tablet (820 x 1180 at pixel ratio 2) at several caps
//   of the drawing buffer, and how sharp each is against the screen's own pixels.
// Usage: node tests/web/measure.mjs PAGE_DIR [OUT_DIR]; prints Markdown tables and writes measure.json.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import * as h from "./helpers.mjs";

const pageDir = resolve(process.argv[2] ?? "build-web/app");
const outDir = resolve(process.argv[3] ?? "out/web/measure");
mkdirSync(outDir, { recursive: true });
const ROUNDS = Number(process.env.MEASURE_ROUNDS ?? 3);
const NETWORK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const seconds = (ms) => (ms / 1000).toFixed(2);

async function throttle(page) {
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
    await cdp.send("Network.emulateNetworkConditions", NETWORK);
    const files = new Map();
    cdp.on("Network.responseReceived", (e) => files.set(e.requestId, { url: e.response.url, bytes: 0, fromWorker: e.response.fromServiceWorker }));
    cdp.on("Network.loadingFinished", (e) => {
        if (files.has(e.requestId)) files.get(e.requestId).bytes = e.encodedDataLength;
    });
    return files;
}

// Navigation start to the game's first frame, from the page's own clock.
async function startTimes(page) {
    await h.waitFor(page, "window.nailspaReady === true && window.nailspaPage.firstFrameAt !== null", 90000);
    return h.peek(page, "({ ready: window.nailspaPage.readyAt, firstFrame: window.nailspaPage.firstFrameAt })");
}

async function firstAndLaterVisits(browser, server) {
    const first = [];
    const later = [];
    let files = null;
    for (let round = 0; round < ROUNDS; round++) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 480, height: 800, hasTouch: true });
        const seen = await throttle(page);
        await page.goto(server.url, { waitUntil: "domcontentloaded" });
        const t = await startTimes(page);
        await h.sleep(500);
        const wire = [...seen.values()].reduce((s, f) => s + f.bytes, 0);
        first.push({ firstFrame: t.firstFrame, wire });
        files ??= [...seen.values()].filter((f) => f.url.startsWith("http")).map((f) => ({ name: new URL(f.url).pathname.slice(1), bytes: f.bytes }));
        // The offline copy is made once the game runs; a later visit is answered from it.
        await h.waitFor(page, "navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(r => !!r.active)", 60000);
        await h.sleep(1000);
        for (let again = 0; again < ROUNDS; again++) {
            seen.clear();
            await page.reload({ waitUntil: "domcontentloaded" });
            const t2 = await startTimes(page);
            const fromNetwork = [...seen.values()].filter((f) => !f.fromWorker).reduce((s, f) => s + f.bytes, 0);
            later.push({ firstFrame: t2.firstFrame, fromNetwork });
        }
        await context.close();
    }
    return { first, later, files };
}

// Sharpness: the mean squared step between neighbouring pixels of a shot at the screen's own resolution.
// A buffer drawn smaller and stretched spreads each edge over more pixels in smaller steps: the same
// total step, but less of its square.
function sharpness(png, r) {
    let sum = 0;
    let n = 0;
    for (let y = Math.floor(r.y0 * png.height); y < Math.floor(r.y1 * png.height) - 1; y++)
        for (let x = Math.floor(r.x0 * png.width); x < Math.floor(r.x1 * png.width) - 1; x++) {
            const i = (y * png.width + x) * 4;
            const right = i + 4;
            const down = i + png.width * 4;
            for (let c = 0; c < 3; c++) sum += (png.data[i + c] - png.data[right + c]) ** 2 + (png.data[i + c] - png.data[down + c]) ** 2;
            n++;
        }
    return sum / n;
}

async function frameRates(browser, server) {
    const device = { width: 820, height: 1180, ratio: 2 };
    const rows = [];
    // 0.9 leaves the buffer at the page's own size, 2.2 at the screen's.
    for (const cap of [0.9, 1.25, 1.5, 2.2]) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: device.width, height: device.height, deviceScaleFactor: device.ratio, hasTouch: true, isMobile: true });
        await page.evaluateOnNewDocument((c) => {
            window.nailspaMostPixelsPerUnit = c;
        }, cap);
        await page.goto(server.url);
        await h.waitForGame(page, 1000);
        await h.tapCard(page);
        await h.sleep(1000);
        await h.touchTap(page, h.designToPage(device.width, device.height)([384, 1050]));
        await h.sleep(2500);
        const buffer = await h.peek(page, `[document.getElementById("canvas").width, document.getElementById("canvas").height]`);
        const f0 = await h.peek(page, "window.nailspaPage.frames");
        const t0 = Date.now();
        await h.sleep(5000);
        const fps = ((await h.peek(page, "window.nailspaPage.frames")) - f0) / ((Date.now() - t0) / 1000);
        const png = await h.shot(page, outDir, `levels_cap_${cap}`);
        rows.push({ cap, buffer, pixels: buffer[0] * buffer[1], fps, sharpness: sharpness(png, h.designRegion(device.width, device.height, 60, 20, 708, 1260)) });
        await context.close();
    }
    const best = Math.max(...rows.map((r) => r.sharpness));
    for (const r of rows) r.sharpnessShare = r.sharpness / best;
    return { device, rows };
}

const profile = mkdtempSync(join(tmpdir(), "nailspa-measure-"));
const server = await h.startServer(pageDir);
const browser = await h.launch(profile);
try {
    // MEASURE_ONLY=rates skips the visits.
    const visits = process.env.MEASURE_ONLY === "rates" ? { first: [], later: [], files: [] } : await firstAndLaterVisits(browser, server);
    const rates = await frameRates(browser, server);
    writeFileSync(join(outDir, "measure.json"), JSON.stringify({ chromium: await browser.version(), network: NETWORK, visits, rates }, null, 1));
    console.log(`${await browser.version()}, ${ROUNDS} rounds, medians\n`);
    if (visits.first.length) printVisits(visits);
    printRates(rates);
} finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
}

function printVisits(visits) {
    console.log("| file | bytes on the wire |\n|---|---:|");
    for (const f of visits.files) console.log(`| ${f.name} | ${f.bytes.toLocaleString("en")} |`);
    console.log(`| all (first visit) | ${median(visits.first.map((v) => v.wire)).toLocaleString("en")} |\n`);
    console.log("| visit at 10 Mbit/s, 40 ms | first frame (home screen) | from the network |\n|---|---:|---:|");
    console.log(`| first | ${seconds(median(visits.first.map((v) => v.firstFrame)))} s | ${median(visits.first.map((v) => v.wire)).toLocaleString("en")} B |`);
    console.log(`| later | ${seconds(median(visits.later.map((v) => v.firstFrame)))} s | ${median(visits.later.map((v) => v.fromNetwork)).toLocaleString("en")} B |\n`);
}

function printRates(rates) {
    console.log(`| cap (pixels a design unit) | drawing buffer on ${rates.device.width} x ${rates.device.height} at ratio ${rates.device.ratio} | frames a second | sharpness |\n|---:|---|---:|---:|`);
    for (const r of rates.rows)
        console.log(`| ${r.cap} | ${r.buffer[0]} x ${r.buffer[1]} (${(r.pixels / 1e6).toFixed(2)} Mpx) | ${r.fps.toFixed(1)} | ${(100 * r.sharpnessShare).toFixed(0)} % |`);
}
