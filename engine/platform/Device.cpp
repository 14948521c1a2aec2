/*
 * Turns game requests into system calls through one object, built on first use. Messages are
 * logged and recorded, then tried on the presenter and finally on the window. Links and folders go
 * to the helpers in UrlOpener, and failures come back as a logged false.
 */
#include "engine/platform/Device.h"

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

namespace eng {

namespace {
Device* g_device = nullptr;
} // namespace

Device& Device::getInstance() {
    if (g_device == nullptr) {
        g_device = new Device();
    }
    return *g_device;
}

// References from getInstance dangle after this; the next getInstance builds a new object with
// default settings.
void Device::destroyInstance() {
    delete g_device;
    g_device = nullptr;
}

std::string Device::getLanguageCode() const {
    if (_languageOverride) {
        // The override stands in the LC_ALL place, so it outranks the environment.
        return languageCodeFromLocale(*_languageOverride, "", "");
    }
    return languageCodeFromEnvironment();
}

void Device::showMessageBox(const std::string& text, const std::string& title) {
    logDebug("message box: [%s] %s", title.c_str(), text.c_str());
    _shownMessageBoxes.push_back({text, title});
    if (_messagePresenter) {
        // A copy: the presenter may replace itself.
        const MessagePresenter presenter = _messagePresenter;
        if (presenter(text, title)) {
            return;
        }
    }
    if (_window != nullptr &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), _window) != 0) {
        log("message box: cannot show (%s)", SDL_GetError());
    }
}

bool Device::openFolder(const std::string& folder) const {
    if (!openFolderWith(_urlOpener, folder)) {
        log("openFolder: cannot show %s", folder.c_str());
        return false;
    }
    return true;
}

bool Device::openUrl(const std::string& url) const {
    // openUrlWith repeats this check; doing it first lets the log tell a refused link from an
    // opener that did not start.
    if (!isOpenableUrl(url)) {
        log("openUrl: refused a link that is not http or https");
        return false;
    }
    if (!openUrlWith(_urlOpener, url)) {
        log("openUrl: cannot start %s", _urlOpener.c_str());
        return false;
    }
    return true;
}

} // namespace eng
