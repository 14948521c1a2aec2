// The album in the page: photos kept in the writable folder (IndexedDB behind it) are there after a
// reload, the game reads them back newest first, and what the game itself writes there (the index it
// rebuilds) is kept over the next reload too.
// Usage: node tests/web/album_reload.mjs PAGE_DIR [SHOTS_DIR]. Chromium is $CHROMIUM or the one on PATH.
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

const W = 480;
const H = 800;
const ALBUM_BUTTON = [0.5, 1 - 0.056];
// The first two cards of the grid's top row (design 768 x 1280, origin top-left).
const FIRST_CARD = [143 / 768, 396 / 1280];
const SECOND_CARD = [384 / 768, 396 / 1280];
const ALBUM = "/persist/nailspa/album";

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

let failed = 0;
function check(name, ok, detail = "") {
    if (!ok) failed++;
    console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A solid picture, as the album's files hold them.
function solid(width, height, [r, g, b]) {
    const png = new PNG({ width, height });
    for (let i = 0; i < png.data.length; i += 4) png.data.set([r, g, b, 255], i);
    return PNG.sync.write(png).toString("base64");
}
// The mean colour around a point of a shot.
function colourAt(png, [fx, fy], d = 0.03) {
    let sum = [0, 0, 0];
    let n = 0;
    for (let y = Math.floor((fy - d) * png.height); y < (fy + d) * png.height; y++)
        for (let x = Math.floor((fx - d) * png.width); x < (fx + d) * png.width; x++, n++)
            for (let c = 0; c < 3; c++) sum[c] += png.data[(y * png.width + x) * 4 + c];
    return sum.map((v) => v / n);
}
async function shot(page, name) {
    const bytes = await page.screenshot({ type: "png" });
    writeFileSync(join(shotsDir, name + ".png"), bytes);
    return PNG.sync.read(Buffer.from(bytes));
}
async function tap(page, [fx, fy]) {
    await page.mouse.move(Math.round(fx * W), Math.round(fy * H));
    await page.mouse.down();
    await sleep(80);
    await page.mouse.up();
}
async function waitForGame(page) {
    await page.waitForFunction(() => window.nailspaReady === true, { timeout: 60000 });
    await sleep(2500);
    // The tap-to-play card takes the first tap; the game's own taps come after it.
    if (await page.evaluate(() => !document.getElementById("card")?.hidden)) {
        await tap(page, [0.5, 0.5]);
        await page.waitForFunction(() => document.getElementById("card").hidden, { timeout: 10000 });
        await sleep(500);
    }
}
// Stores what the page's files hold now, and waits for the browser to have it.
async function store(page) {
    await page.evaluate(() => Module._nailspa_persist_again());
    await sleep(1500);
}
const albumFiles = (page) =>
    page.evaluate((dir) => {
        try {
            return Module.FS.readdir(dir).filter((n) => n !== "." && n !== "..").sort();
        } catch {
            return [];
        }
    }, ALBUM);

const server = await serve(pageDir);
const profile = mkdtempSync(join(tmpdir(), "nailspa-album-"));
// The same browser as the smoke test's: no network of its own, software GL.
const args = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required", `--window-size=${W},${H}`];
if (process.getuid?.() === 0) args.push("--no-sandbox"); // Chromium refuses to start as root without it
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: W, height: H });
    await page.goto(`http://127.0.0.1:${server.address().port}/nailspa.html`);
    await waitForGame(page);

    // Two photos as the game keeps them: the older blue, the newer red; no index yet.
    const older = solid(96, 160, [40, 90, 230]);
    const newer = solid(96, 160, [230, 40, 40]);
    await page.evaluate(
        (dir, older, newer) => {
            const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
            try {
                Module.FS.mkdir(dir);
            } catch {}
            Module.FS.writeFile(`${dir}/photo_000001.png`, bytes(older));
            Module.FS.writeFile(`${dir}/photo_000001_thumb.png`, bytes(older));
            Module.FS.writeFile(`${dir}/photo_000002.png`, bytes(newer));
            Module.FS.writeFile(`${dir}/photo_000002_thumb.png`, bytes(newer));
        },
        ALBUM, older, newer);
    await store(page);

    await page.reload();
    await waitForGame(page);
    const kept = await albumFiles(page);
    check("the album's photos survived the reload", ["photo_000001.png", "photo_000002.png"].every((n) => kept.includes(n)),
          kept.join(" "));
    // The launch tidied the album and wrote its index.
    check("the launch rebuilt the missing index", kept.includes("album.json"), kept.join(" "));
    await store(page);

    await tap(page, ALBUM_BUTTON);
    await sleep(1500);
    const grid = await shot(page, "album_01_grid");
    const [r1, , b1] = colourAt(grid, FIRST_CARD);
    const [r2, , b2] = colourAt(grid, SECOND_CARD);
    check("the album shows the newer photo first", r1 > b1 + 60, `first card ${Math.round(r1)}/${Math.round(b1)}`);
    check("and the older one beside it", b2 > r2 + 60, `second card ${Math.round(r2)}/${Math.round(b2)}`);

    await page.reload();
    await waitForGame(page);
    const again = await albumFiles(page);
    check("the index the game wrote survived the next reload", again.includes("album.json"), again.join(" "));
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
console.log(failed ? `${failed} failed` : "album over a reload: all passed");
process.exit(failed ? 1 : 0);
