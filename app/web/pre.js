// Before main: the writable folder lives in IndexedDB, loaded back before the game reads its settings.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir("/persist");
    FS.mount(IDBFS, {}, "/persist");
    addRunDependency("nailspa-storage");
    FS.syncfs(true, function (err) {
        if (err) console.warn("nailspa: stored files not loaded", err);
        removeRunDependency("nailspa-storage");
    });
});
// A hidden page stores what it has at once: it may never come back.
document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module._nailspa_persist_again) Module._nailspa_persist_again();
});
