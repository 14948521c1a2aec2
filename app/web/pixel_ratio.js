// Device pixels per CSS pixel for SDL's canvas: the screen's own ratio, but never more than 1.5 device
// pixels per design unit (the design is 768 x 1280, shown whole at the largest scale that fits). A tablet
// at ratio 2 or 3 would otherwise draw two to four times the pixels for a picture no child can tell apart,
// at half the frame rate (docs/page.md has the figures).
mergeInto(LibraryManager.library, {
    emscripten_get_device_pixel_ratio: function () {
        var screenRatio = (typeof devicePixelRatio === "number" && devicePixelRatio) || 1.0;
        var cssPerUnit = Math.min(window.innerWidth / 768, window.innerHeight / 1280);
        if (!(cssPerUnit > 0)) return screenRatio;
        // The page's measurements try other caps (tests/web/measure.mjs).
        var mostPerUnit = window.nailspaMostPixelsPerUnit || 1.5;
        return Math.min(screenRatio, Math.max(1.0, mostPerUnit / cssPerUnit));
    },
});
