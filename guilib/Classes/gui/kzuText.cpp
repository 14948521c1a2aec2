/*
 * Splits text by a separator, looks up strings in the table, checks the device language and adds a
 * search path.
 */
#include "guilib/Classes/gui/kzuText.h"

#include "guilib/Classes/gui/CStrinCfg.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at every position without moving on, so the loop below would
    // never end.
    if (text.empty() || separator.empty()) {
        return pieces;
    }
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t found = text.find(separator, position);
        if (found == std::string::npos) {
            break;
        }
        pieces.push_back(text.substr(position, found - position));
        // For "a,b,c" the position goes 0, 2, 4; nothing is found from 4, so "c" is left out.
        position = found + separator.size();
    }
    return pieces;
}

std::string getLocalString(const std::string& key) {
    CStrinCfg* table = CStrinCfg::getInstance();
    const std::string* text = table->find(key);
    // Asked even when text was found, because a text taken from the fallback table is logged as a
    // miss too.
    if (table->firstMissOf(key)) {
        eng::log("string table: no text for %s in %s%s", key.c_str(), CStrinCfg::getStringFile().c_str(),
                 text ? ", using the fallback table's" : ", showing the key");
    }
    return text ? *text : key;
}

bool isChinese() {
    return eng::Device::getInstance().getLanguage() == eng::Language::Chinese;
}

void kzu_SetFirstSearchPath(const std::string& path) {
    eng::ResourceFiles::getInstance().addLookupFolder(path, true);
}
