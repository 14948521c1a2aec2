/*
 * Gives a bridge test its own settings folder, a facade with a single owner and a captured log.
 * useWritableFolder has to run before launchFacade, so that the new facade reads its settings from
 * that folder.
 */
#include "PlatformTestSupport.h"

#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

#include <algorithm>
#include <cstdlib>

namespace platformtest {

namespace {
struct LaunchedFacade : CPlatformDelegate {};
} // namespace

void useWritableFolder(const std::filesystem::path& dir) {
    eng::ResourceFiles::getInstance().setWritableFolder(dir.string());
    eng::SettingsStore::destroyInstance();
}

eng::RefPtr<CPlatformDelegate> launchFacade() {
    auto* facade = new LaunchedFacade();
    eng::RefPtr<CPlatformDelegate> handle(facade);
    facade->release(); // the handle keeps the only reference
    return handle;
}

LogCapture::LogCapture()
    : _previous(eng::setLogSink([this](const std::string& line) { _lines.push_back(line); })) {}

LogCapture::~LogCapture() {
    // Puts the earlier sink back, so captures that overlap must end in reverse order.
    eng::setLogSink(_previous);
}

bool LogCapture::contains(const std::string& line) const {
    return std::find(_lines.begin(), _lines.end(), line) != _lines.end();
}

} // namespace platformtest
