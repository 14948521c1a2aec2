// Plays the web page in headless Chromium: home screen, the music switch by mouse, start by touch,
// level one, foam strokes by touch and by mouse, then a reload that must keep the music switch; the tab
// hidden behind another and shown again, with the music on and with it switched off.
// Usage: node tests/web/smoke.mjs PAGE_DIR [SHOTS_DIR]. Chromium is $CHROMIUM or the one on PATH.
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";

import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

const pageDir = resolve(process.argv[2] ?? "build-web/app");
const shotsDir = resolve(process.argv[3] ?? "out/web");
mkdirSync(shotsDir, { recursive: true });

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

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

function serve(root) {
    const server = createServer((req, res) => {
        const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
        const file = join(root, path);
        if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
        createReadStream(file).pipe(res);
    });
    return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
        } catch {}
    }
    throw new Error("no chromium on PATH (set CHROMIUM)");
}

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
    if (ok) passed++;
    else failed++;
    console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

async function shot(page, name) {
    const bytes = await page.screenshot({ type: "png" });
    writeFileSync(join(shotsDir, name + ".png"), bytes);
    return PNG.sync.read(Buffer.from(bytes));
}

// Mean brightness and the share of pixels that differ from another shot, over a part of the page.
function region(png, r) {
    const out = [];
    for (let y = Math.floor(r.y0 * png.height); y < Math.floor(r.y1 * png.height); y++)
        for (let x = Math.floor(r.x0 * png.width); x < Math.floor(r.x1 * png.width); x++) out.push((y * png.width + x) * 4);
    return out;
}
function brightness(png, r) {
    const idx = region(png, r);
    return idx.reduce((s, i) => s + png.data[i] + png.data[i + 1] + png.data[i + 2], 0) / (3 * idx.length);
}
function changed(a, b, r) {
    const idx = region(a, r);
    const n = idx.filter((i) => Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > 30).length;
    return n / idx.length;
}
function distinctColours(png, r) {
    const seen = new Set();
    for (const i of region(png, r)) seen.add((png.data[i] >> 4) << 8 | (png.data[i + 1] >> 4) << 4 | (png.data[i + 2] >> 4));
    return seen.size;
}
const around = ([fx, fy], d = 0.04) => ({ x0: fx - d, x1: fx + d, y0: fy - d * 0.6, y1: fy + d * 0.6 });
const px = ([fx, fy]) => [Math.round(fx * W), Math.round(fy * H)];
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function mouseTap(page, at) {
    const [x, y] = px(at);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await sleep(80);
    await page.mouse.up();
}
async function touchTap(page, at) {
    const [x, y] = px(at);
    await page.touchscreen.touchStart(x, y);
    await sleep(80);
    await page.touchscreen.touchEnd();
}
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

async function waitForGame(page) {
    await page.waitForFunction(() => window.nailspaReady === true, { timeout: 60000 });
    await sleep(2500); // the home screen's first frames and its music
}

// Puts another tab in front, so this one is hidden and gets no animation frames, then brings this one
// back. The page's report of the game's away state (see the window runner) before, while hidden, and
// after a few frames shown again.
async function hideAndShow(browser, page) {
    const before = await page.evaluate(() => window.nailspaAway?.changes ?? 0);
    const other = await browser.newPage();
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

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/nailspa.html`;
const profile = mkdtempSync(join(tmpdir(), "nailspa-chromium-"));
const args = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required", `--window-size=${W},${H}`];
if (process.getuid?.() === 0) args.push("--no-sandbox"); // Chromium refuses to start as root without it
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args });
try {
    const page = await browser.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(String(e)));
    page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
    await page.setViewport({ width: W, height: H, hasTouch: true });
    const loadStart = Date.now();
    await page.goto(url);
    await waitForGame(page);
    console.log(`page playing ${Date.now() - loadStart} ms after load began, at ${url}`);

    const home = await shot(page, "01_home");
    const whole = { x0: 0, x1: 1, y0: 0, y1: 1 };
    check("home screen drawn", distinctColours(home, whole) > 40, `${distinctColours(home, whole)} colours`);

    // Away the moment the tab hides, not when it shows again; back once, not twice when SDL's late
    // events come in.
    const away = await hideAndShow(browser, page);
    check("a hidden tab pauses the game and its music at once, shown again both resume once",
        away.hidden.state === "hidden" && away.hidden.away === true && away.hidden.musicPlaying === false &&
        away.hidden.changes === away.before + 1 && away.shown.state === "visible" && away.shown.away === false &&
        away.shown.musicPlaying === true && away.shown.changes === away.before + 2, awayText(away));

    await mouseTap(page, MUSIC);
    await sleep(600);
    const musicOff = await shot(page, "02_music_switched");
    check("music switch changes by mouse", changed(home, musicOff, around(MUSIC)) > 0.05,
        `${(100 * changed(home, musicOff, around(MUSIC))).toFixed(1)} % of its pixels`);
    await sleep(1500); // stored within a second of the write

    await touchTap(page, START);
    await sleep(1500);
    const levels = await shot(page, "03_levels");
    check("start by touch opens the level selection", changed(home, levels, whole) > 0.3,
        `${(100 * changed(home, levels, whole)).toFixed(0)} % changed`);

    await touchTap(page, LEVEL_ONE);
    await sleep(2500);
    const level = await shot(page, "04_level_one");
    check("level one opens", changed(levels, level, whole) > 0.3, `${(100 * changed(levels, level, whole)).toFixed(0)} % changed`);

    // Foam is white: the part stroked gets brighter, the part not yet stroked stays as it was.
    await stroke(page, true, HAND_TOP, 4);
    await sleep(300);
    const byTouch = await shot(page, "05_foam_by_touch");
    const touchFoam = changed(level, byTouch, HAND_TOP);
    check("touch strokes put foam on the hand",
        touchFoam > 0.2 && brightness(byTouch, HAND_TOP) > brightness(level, HAND_TOP) + 10 && changed(level, byTouch, HAND_LOW) < 0.2,
        `${(100 * touchFoam).toFixed(1)} % of the stroked part changed`);

    await stroke(page, false, HAND_LOW, 3);
    await sleep(300);
    const byMouse = await shot(page, "06_foam_by_mouse");
    const mouseFoam = changed(byTouch, byMouse, HAND_LOW);
    check("mouse strokes put foam on the hand", mouseFoam > 0.2 && brightness(byMouse, HAND_LOW) > brightness(byTouch, HAND_LOW) + 10,
        `${(100 * mouseFoam).toFixed(1)} % of the stroked part changed`);

    await page.reload();
    await waitForGame(page);
    const again = await shot(page, "07_home_after_reload");
    const keep = changed(musicOff, again, around(MUSIC));
    const back = changed(home, again, around(MUSIC));
    check("the music switch survived the reload", keep < 0.05 && back > 0.05,
        `${(100 * keep).toFixed(1)} % off the switched shot, ${(100 * back).toFixed(1)} % off the first`);
    const awayOff = await hideAndShow(browser, page);
    check("with the music switched off, coming back from a hidden tab stays silent",
        awayOff.hidden.away === true && awayOff.shown.away === false && awayOff.shown.changes === awayOff.before + 2 &&
        awayOff.shown.musicPlaying === false, awayText(awayOff));
    // A wider window: the canvas follows at once (a screen already laid out keeps its place, as on the
    // desktop), and a page opened at that width is laid out across all of it (the design keeps its height).
    const WIDE = W + 160;
    await page.setViewport({ width: WIDE, height: H, hasTouch: true });
    await sleep(800);
    const wide = await shot(page, "08_home_resized");
    const beyond = { x0: (W + 5) / WIDE, x1: (W + 50) / WIDE, y0: 0.1, y1: 0.9 };
    check("the canvas follows a resized page", brightness(wide, beyond) > 40, `brightness ${brightness(wide, beyond).toFixed(0)} past the old width`);
    await page.reload();
    await waitForGame(page);
    const wideHome = await shot(page, "09_home_opened_wide");
    const edge = { x0: 0.94, x1: 1, y0: 0.1, y1: 0.9 };
    check("a page opened wide is drawn to its edge", brightness(wideHome, edge) > 40 && distinctColours(wideHome, edge) > 8,
        `right edge brightness ${brightness(wideHome, edge).toFixed(0)}`);
    check("no page errors", problems.length === 0, problems.slice(0, 3).join(" | "));
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
console.log(`shots in ${shotsDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
