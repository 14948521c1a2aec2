/*
 * Bridges Emscripten's in-memory file system and the browser through inline JavaScript. Saving
 * runs asynchronously, with two flags on Module that keep syncs from overlapping. Sharing falls
 * back to a download when the browser cannot take the file.
 */
#include "engine/platform/WebPage.h"

#include <emscripten/emscripten.h>

namespace eng {

void persistPageFiles() {
    EM_ASM({
        if (Module.nailspaSyncing) {
            // Calls made during a sync fold into one more sync afterwards, so files written after
            // the running one began are still stored. Three calls during one sync cause a single
            // follow-up.
            Module.nailspaSyncAgain = true;
            return;
        }
        Module.nailspaSyncing = true;
        FS.syncfs(
            false, function(err) {
                // Cleared on failure too, so later calls can try again, and before the follow-up,
                // which would otherwise only set the again flag.
                Module.nailspaSyncing = false;
                if (err)
                    console.warn("nailspa: cannot store files", err);
                if (Module.nailspaSyncAgain) {
                    Module.nailspaSyncAgain = false;
                    _nailspa_persist_again();
                }
            });
    });
}

// C linkage gives the script a fixed name to call, and KEEPALIVE stops the linker from dropping a
// function no C++ code uses.
extern "C" EMSCRIPTEN_KEEPALIVE void nailspa_persist_again() {
    persistPageFiles();
}

bool offerDownload(const std::string& path, const std::string& fileName) {
    return EM_ASM_INT(
               {
                   try {
                       // readFile throws when the file cannot be read; the catch turns that into
                       // false.
                       const bytes = FS.readFile(UTF8ToString($0));
                       const name = UTF8ToString($1);
                       const type = name.toLowerCase().endsWith(".png") ? "image/png" : "image/jpeg";
                       const url = URL.createObjectURL(new Blob([bytes], {
                           type:
                               type
                       }));
                       const a = document.createElement("a");
                       a.href = url;
                       a.download = name;
                       document.body.appendChild(a);
                       a.click();
                       a.remove();
                       // The click only starts the download, so the blob's URL has to outlive it
                       // for a while.
                       setTimeout(
                           function() { URL.revokeObjectURL(url); }, 10000);
                       return 1;
                   } catch (e) {
                       console.warn("nailspa: cannot offer", e);
                       return 0;
                   }
               },
               path.c_str(), fileName.c_str()) != 0;
}

bool sharePicture(const std::string& path, const std::string& fileName) {
    const int shared = EM_ASM_INT(
        {
            try {
                const bytes = FS.readFile(UTF8ToString($0));
                const file = new File([bytes], UTF8ToString($1), {
                    type:
                        "image/png"
                });
                if (!navigator.canShare || !navigator.canShare({files : [file]}))
                    return 0;
                // The share sheet answers later through a promise. True therefore means it was
                // asked for, and a cancelled share is only logged, with no download offered.
                navigator.share({files : [file]}).catch(function(e) {
                    console.warn("nailspa: not shared", e);
                });
                return 1;
            } catch (e) {
                console.warn("nailspa: cannot share", e);
                return 0;
            }
        },
        path.c_str(), fileName.c_str());
    return shared != 0 || offerDownload(path, fileName);
}

} // namespace eng
