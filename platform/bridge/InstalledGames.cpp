/*
 * Reduces a comma-separated app list to the names of the items that contain the filter, matching
 * against the whole item, text after the ";" included.
 */
#include "platform/bridge/InstalledGames.h"

#include "guilib/Classes/gui/kzuText.h"

namespace bridge {

std::string filterInstalledGames(const std::string& installedApps, const std::string& filter) {
    std::string kept;
    for (const std::string& item : splitString(installedApps, ",")) {
        if (!filter.empty() && item.find(filter) == std::string::npos) {
            continue;
        }
        // With "Bar|;com.b" the ";" is at 4, so the first 3 characters, "Bar", are kept. Items
        // without a ";" are dropped.
        const std::size_t semicolon = item.find(';');
        if (semicolon == std::string::npos) {
            continue;
        }
        if (!kept.empty()) {
            kept += ',';
        }
        // The Java side's items end their name one character before the ";".
        kept += semicolon == 0 ? item : item.substr(0, semicolon - 1);
    }
    return kept.empty() ? "null" : kept;
}

} // namespace bridge
