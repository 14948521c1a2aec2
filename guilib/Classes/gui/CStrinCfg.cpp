/*
 * Loads one or two XML string tables into maps at construction and answers lookups from memory
 * afterwards. Each file goes from raw text to a parsed document, to its table element, to a map of
 * entries. A failure on that way is logged by readTable and leaves that map empty, so lookups then
 * simply miss.
 */
#include "guilib/Classes/gui/CStrinCfg.h"

#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"

#include <tinyxml2.h>

#include <optional>

namespace {

// Depth-first, document order: the first element of that name anywhere.
const tinyxml2::XMLElement* findFirstElement(const tinyxml2::XMLNode* node, const char* name) {
    // An element's descendants are searched before its next sibling, so a deeply nested match in
    // an earlier branch wins over a shallow one further on.
    for (const tinyxml2::XMLElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == name) {
            return e;
        }
        if (const tinyxml2::XMLElement* inner = findFirstElement(e, name)) {
            return inner;
        }
    }
    return nullptr;
}

// The entries, or nullopt when the text is not a string table at all.
std::optional<std::map<std::string, std::string>> parseTable(const std::string& xml) {
    // Entity decoding is on, so an escaped ampersand in a value arrives as the plain character.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* table = findFirstElement(&doc, "string");
    if (table == nullptr) {
        return std::nullopt;
    }
    // A table element without entries yields an empty map, not nullopt, so readTable doesn't
    // report it as a broken file.
    std::map<std::string, std::string> entries;
    for (const tinyxml2::XMLElement* e = table->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        if (key == nullptr) {
            continue;
        }
        const char* value = e->Attribute("value");
        entries[key] = value ? value : "";
    }
    return entries;
}

// Without a table every text would show as its key: worth a line in the log.
std::map<std::string, std::string> readTable(const std::string& file) {
    const std::optional<std::string> text = eng::ResourceFiles::getInstance().readText(file);
    if (!text) {
        eng::log("string table: cannot read %s", file.c_str());
        return {};
    }
    std::optional<std::map<std::string, std::string>> entries = parseTable(*text);
    if (!entries) {
        eng::log("string table: %s is not a string table", file.c_str());
        return {};
    }
    return std::move(*entries);
}

} // namespace

CStrinCfg::CStrinCfg()
    : m_strings(readTable(m_strFile)) {
    // When both names are equal the second read is skipped, as it could add no key the first table
    // lacks.
    if (!m_fallbackFile.empty() && m_fallbackFile != m_strFile) {
        m_fallback = readTable(m_fallbackFile);
    }
}

const std::string* CStrinCfg::find(const std::string& key) const {
    // The order of the list gives the first table priority. The returned pointer leads into a map
    // that no method changes after construction, so it holds until the instance is released.
    for (const auto* table : {&m_strings, &m_fallback}) {
        if (const auto it = table->find(key); it != table->end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool CStrinCfg::firstMissOf(const std::string& key) {
    // The test order matters: a key the first table has is not recorded in m_missed. For the
    // others, insert reports true just once. A text in the fallback table doesn't count as a hit
    // here.
    return !m_strings.contains(key) && m_missed.insert(key).second;
}

std::map<std::string, std::string> CStrinCfg::parse(const std::string& xml) {
    // Unlike readTable this logs nothing, and a broken text looks the same as an empty table.
    return parseTable(xml).value_or(std::map<std::string, std::string>{});
}
