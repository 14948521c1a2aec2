// The page around the game: the loading screen with its bar, the card whose tap starts the sound and asks
// for fullscreen, the fullscreen toggle, a failed load said in words, and the offline copy.
(function () {
    "use strict";
    var loading = document.getElementById("loading");
    var bar = document.getElementById("bar-fill");
    var card = document.getElementById("card");
    var failed = document.getElementById("failed");
    var toggle = document.getElementById("fullscreen");
    // What the page tells its tests and measurements: the share loaded, when the game was ready and drew
    // its first frame (ms since the page's navigation began), and its frames so far.
    var state = { share: 0, ready: false, failed: false, readyAt: null, firstFrameAt: null, frames: 0 };
    window.nailspaPage = state;

    function showShare(share) {
        state.share = Math.max(state.share, Math.min(1, share));
        bar.style.width = (100 * state.share).toFixed(1) + "%";
        bar.parentNode.setAttribute("aria-valuenow", Math.round(100 * state.share));
    }

    function fail(why) {
        if (state.ready || state.failed) return;
        state.failed = true;
        console.warn("nailspa: the page did not load:", why);
        loading.hidden = true;
        card.hidden = true;
        failed.hidden = false;
    }

    // The sound is let out and fullscreen asked for inside the tap itself: browsers allow both only then.
    function play() {
        var audio = Module.SDL2 && Module.SDL2.audioContext;
        if (audio && audio.state !== "running") audio.resume();
        askFullscreen();
        card.hidden = true;
        window.nailspaPlaying = true;
    }

    function fullscreenElement() {
        return document.fullscreenElement || document.webkitFullscreenElement || null;
    }
    function askFullscreen() {
        var root = document.documentElement;
        var ask = root.requestFullscreen || root.webkitRequestFullscreen;
        if (!ask || fullscreenElement()) return;
        var asked = ask.call(root, { navigationUI: "hide" });
        // A game held any way round stays upright where the browser lets a fullscreen page say so.
        if (asked && asked.then) {
            asked.then(function () {
                if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
            }, function () {});
        }
    }
    function leaveFullscreen() {
        var leave = document.exitFullscreen || document.webkitExitFullscreen;
        if (leave) leave.call(document);
    }
    function showToggle() {
        var can = document.fullscreenEnabled || document.webkitFullscreenEnabled;
        // An app opened from the home screen is already fullscreen without the page asking.
        var installed = window.matchMedia && matchMedia("(display-mode: fullscreen)").matches && !fullscreenElement();
        toggle.hidden = !can || installed;
        toggle.classList.toggle("on", !!fullscreenElement());
        toggle.setAttribute("aria-label", fullscreenElement() ? "Leave fullscreen" : "Fullscreen");
    }
    toggle.addEventListener("click", function (event) {
        event.stopPropagation();
        if (fullscreenElement()) leaveFullscreen();
        else askFullscreen();
    });
    document.addEventListener("fullscreenchange", showToggle);
    document.addEventListener("webkitfullscreenchange", showToggle);

    card.addEventListener("click", play);
    document.getElementById("retry").addEventListener("click", function () {
        location.reload();
    });

    // Emscripten tells how far its data file has come in words: "Downloading data... (loaded/total)".
    function setStatus(text) {
        var counts = /\((\d+)\/(\d+)\)/.exec(text || "");
        if (counts && +counts[2] > 0) showShare((0.95 * counts[1]) / counts[2]);
    }

    window.Module = {
        canvas: document.getElementById("canvas"),
        setStatus: setStatus,
        onRuntimeInitialized: function () {
            state.ready = true;
            state.readyAt = performance.now();
            showShare(1);
            loading.hidden = true;
            card.hidden = false;
            showToggle();
            window.nailspaReady = true;
            keepOffline();
        },
        onAbort: fail,
        postMainLoop: function () {
            if (state.frames++ === 0) state.firstFrameAt = performance.now();
        },
        print: function (t) {
            console.log(t);
        },
        printErr: function (t) {
            console.warn(t);
        },
    };
    // A file that never came (a lost connection, a missing file on the server) surfaces as an error
    // thrown from the loader's callbacks.
    window.addEventListener("error", function (event) {
        if (!state.ready) fail(event.message);
    });
    window.addEventListener("unhandledrejection", function (event) {
        if (!state.ready) fail(String(event.reason));
    });

    // Registered once the game runs, so copying the files for offline play never slows the first load.
    function keepOffline() {
        if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
        navigator.serviceWorker.register("sw.js").catch(function (e) {
            console.warn("nailspa: no offline copy:", e);
        });
    }
})();
