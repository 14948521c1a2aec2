// What the page test and the page measurements share: the page's own server, Chromium, shots and their
// pixels, touches and clicks, and the game's demo scripts replayed in the page.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";

import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

export const root = new URL("../..", import.meta.url).pathname;
export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The design the game lays out in, and the narrowest shape it lays a screen out at.
const DESIGN_W = 768;
const DESIGN_H = 1280;
const NARROWEST = DESIGN_W / DESIGN_H;

// scripts/web.sh's server (app/web/serve.py) on a free port, or on the given one (a restart at the same
// address keeps the page's origin, and with it its stored files and offline copy).
export async function startServer(pageDir, port = 0) {
    const child = spawn("python3", [join(root, "app/web/serve.py"), pageDir, "--bind", "127.0.0.1", "--port", String(port)],
        { stdio: ["ignore", "pipe", "inherit"] });
    const firstLine = await new Promise((ok, fail) => {
        const lines = createInterface({ input: child.stdout });
        lines.once("line", ok);
        child.once("exit", (code) => fail(new Error(`the page server stopped (${code})`)));
    });
    const url = new URL(firstLine.trim());
    return {
        url: url.href,
        origin: url.origin,
        port: Number(url.port),
        stop: () => new Promise((ok) => {
            if (child.exitCode !== null || child.signalCode !== null) return ok();
            child.once("exit", ok);
            child.kill("SIGTERM");
        }),
    };
}

// Chromium from $CHROMIUM, else the first on PATH.
export function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
        } catch {}
    }
    throw new Error("no chromium on PATH (set CHROMIUM)");
}

// Headless, software GL, autoplay as browsers ship it.
export function launch(profile, extraArgs = []) {
    const args = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extraArgs];
    if (process.getuid?.() === 0) args.push("--no-sandbox"); // Chromium refuses to start as root without it
    return puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args });
}

// Collects the page's errors; `problems` is read at the end.
export function watch(page, problems) {
    page.on("pageerror", (e) => problems.push(String(e)));
    page.on("console", (m) => {
        if (m.type() === "error") problems.push(m.text());
    });
}

// Reads an expression's value in the page without counting as a user's gesture, as puppeteer's own
// evaluate does: the sound's unlock and fullscreen must come from the card's tap alone.
const sessions = new WeakMap();
export async function peek(page, expression) {
    if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
    const { result, exceptionDetails } = await sessions.get(page).send("Runtime.evaluate",
        { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
}
export async function waitFor(page, expression, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await peek(page, expression);
        if (value) return value;
        if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${expression}`);
        await sleep(100);
    }
}

export async function waitForGame(page, settle = 2500, timeout = 90000) {
    await waitFor(page, "window.nailspaReady === true", timeout);
    await sleep(settle); // the home screen's first frames
}

// ---- Shots and pixels ----------------------------------------------------------------------------

export async function shot(page, dir, name) {
    const bytes = await page.screenshot({ type: "png" });
    writeFileSync(join(dir, name + ".png"), bytes);
    return PNG.sync.read(Buffer.from(bytes));
}

// Regions are fractions of the shot (origin top-left).
export const whole = { x0: 0, x1: 1, y0: 0, y1: 1 };
function region(png, r) {
    const out = [];
    for (let y = Math.floor(r.y0 * png.height); y < Math.floor(r.y1 * png.height); y++)
        for (let x = Math.floor(r.x0 * png.width); x < Math.floor(r.x1 * png.width); x++) out.push((y * png.width + x) * 4);
    return out;
}
export function brightness(png, r) {
    const idx = region(png, r);
    return idx.reduce((s, i) => s + png.data[i] + png.data[i + 1] + png.data[i + 2], 0) / (3 * idx.length);
}
// The share of pixels that differ from another shot of the same size.
export function changed(a, b, r) {
    const idx = region(a, r);
    const n = idx.filter((i) => Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > 30).length;
    return n / idx.length;
}
export function distinctColours(png, r) {
    const seen = new Set();
    for (const i of region(png, r)) seen.add(((png.data[i] >> 4) << 8) | ((png.data[i + 1] >> 4) << 4) | (png.data[i + 2] >> 4));
    return seen.size;
}
export const percent = (share) => `${(100 * share).toFixed(1)} %`;

// ---- Where the game draws ------------------------------------------------------------------------

// Maps the game's design points (a 768 x 1280 frame, origin top-left, as the demo scripts are written) to
// page pixels for a page of w x h: screens are laid out centred at the page's shape (never narrower than
// the design's) and shown whole at the largest scale that fits.
export function designToPage(w, h) {
    const layoutW = Math.max(w / h, NARROWEST) * DESIGN_H;
    const fit = Math.min(w / layoutW, h / DESIGN_H);
    const offX = (layoutW - w / fit) / 2;
    const offY = (DESIGN_H - h / fit) / 2;
    return ([x, y]) => [(x + (layoutW - DESIGN_W) / 2 - offX) * fit, (y - offY) * fit];
}
// A design rectangle as a fraction region of the page.
export function designRegion(w, h, x0, y0, x1, y1) {
    const map = designToPage(w, h);
    const [ax, ay] = map([x0, y0]);
    const [bx, by] = map([x1, y1]);
    return { x0: ax / w, x1: bx / w, y0: ay / h, y1: by / h };
}

// ---- Touches and clicks --------------------------------------------------------------------------

export async function touchTap(page, [x, y]) {
    await page.touchscreen.touchStart(x, y);
    await sleep(80);
    await page.touchscreen.touchEnd();
}
export async function mouseTap(page, [x, y]) {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await sleep(80);
    await page.mouse.up();
}

// The middle of an element of the page, or null when it is not shown.
export async function middleOf(page, selector) {
    return peek(page, `(() => {
        const box = document.querySelector(${JSON.stringify(selector)})?.getBoundingClientRect();
        return box && box.width > 0 ? [box.x + box.width / 2, box.y + box.height / 2] : null;
    })()`);
}

// The tap-to-play card, by touch at its middle. Chromium's device emulation loses track of the page's
// touch-action when the page goes fullscreen (every touch after it starts a scroll the page cannot
// cancel), so the emulated screen is set again after the tap.
export async function tapCard(page) {
    await waitFor(page, `!document.getElementById("card").hidden`);
    await touchTap(page, await middleOf(page, "#card .play"));
    await waitFor(page, `document.getElementById("card").hidden`, 5000);
    await sleep(200);
    await page.setViewport(page.viewport());
}

// The commands of a demo script (app/demo/*.script) up to the stage named `until`, with times made
// relative to the first touch.
export function readScript(file, until) {
    const out = [];
    for (const line of readFileSync(file, "utf8").split("\n")) {
        const words = line.replace(/#.*/, "").trim().split(/\s+/);
        if (words.length < 2) continue;
        const [t, verb, ...rest] = words;
        if (verb === "stage") {
            out.push({ t: Number(t), verb, name: rest.join(" ") });
            if (rest.join(" ") === until) break;
        } else if (["down", "move", "up"].includes(verb)) out.push({ t: Number(t), verb, at: [Number(rest[0]), Number(rest[1])] });
    }
    const t0 = out.find((c) => c.verb !== "stage")?.t ?? 0;
    return out.map((c) => ({ ...c, t: c.t - t0 }));
}

// Plays the commands by touch at their times, as a finger would on a device that draws fewer frames
// than the script has moves: a move whose successor is due already is left out (the browser would have
// folded it into the next frame's), and a press, lift or stage that comes late moves everything after
// it on by as much, so the pauses the level needs between tools stay whole. onStage is called at each
// stage line.
export async function playScript(page, commands, w, h, onStage) {
    const map = designToPage(w, h);
    let base = Date.now();
    const due = (c) => base + c.t * 1000;
    for (let i = 0; i < commands.length; i++) {
        while (commands[i].verb === "move" && commands[i + 1]?.verb === "move" && due(commands[i + 1]) <= Date.now()) i++;
        const c = commands[i];
        const wait = due(c) - Date.now();
        if (wait > 0) await sleep(wait);
        else if (c.verb !== "move") base -= wait;
        if (c.verb === "stage") {
            await onStage(c.name);
            continue;
        }
        const [x, y] = map(c.at);
        if (c.verb === "down") await page.touchscreen.touchStart(x, y);
        else if (c.verb === "move") await page.touchscreen.touchMove(x, y);
        else await page.touchscreen.touchEnd();
    }
}

// ---- What the page keeps -------------------------------------------------------------------------

// The game's stored settings as the page's file system has them (IndexedDB loaded back before main).
export async function storedSettings(page) {
    return page.evaluate(() => {
        const FS = window.Module?.FS;
        if (!FS) return null;
        const find = (dir) => {
            for (const name of FS.readdir(dir)) {
                if (name === "." || name === "..") continue;
                const path = `${dir}/${name}`;
                if (FS.isDir(FS.stat(path).mode)) {
                    const found = find(path);
                    if (found) return found;
                } else if (name.endsWith(".json")) {
                    const text = FS.readFile(path, { encoding: "utf8" });
                    if (text.includes("_totalHeratNum")) return JSON.parse(text);
                }
            }
            return null;
        };
        try {
            return find("/persist");
        } catch {
            return null;
        }
    });
}
