/*
 * Reads a string table from an XML file once, in the constructor, and answers lookups from the
 * resulting map. parse finds the first element named string at whatever depth and stores the key
 * and value attributes found beneath it. An unreadable file, malformed XML or a missing table
 * leaves the map empty, so find then returns null.
 */
#include "guilib/Classes/gui/CStrinCfg.h"

#include "engine/resources/ResourceFiles.h"

#include <tinyxml2.h>

namespace {

// Depth-first, document order: the first element of that name anywhere.
const tinyxml2::XMLElement* findFirstElement(const tinyxml2::XMLNode* node, const char* name) {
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

} // namespace

CStrinCfg::CStrinCfg() {
    if (auto text = eng::ResourceFiles::getInstance().readText(m_strFile)) {
        m_strings = parse(*text);
    }
}

const std::string* CStrinCfg::find(const std::string& key) const {
    const auto it = m_strings.find(key);
    // The pointer leads into the map, so it is good only while this object and that entry exist.
    return it == m_strings.end() ? nullptr : &it->second;
}

std::map<std::string, std::string> CStrinCfg::parse(const std::string& xml) {
    std::map<std::string, std::string> entries;
    // The first argument turns on entity decoding, so a value written as A &amp; B is stored as A
    // & B.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return entries;
    }
    const tinyxml2::XMLElement* table = findFirstElement(&doc, "string");
    if (table == nullptr) {
        return entries;
    }
    for (const tinyxml2::XMLElement* e = table->FirstChildElement("item"); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        if (key == nullptr) {
            continue;
        }
        const char* value = e->Attribute("value");
        // A repeated key keeps its last value. A missing value is stored as an empty string, so
        // find still returns a pointer for that key.
        entries[key] = value ? value : "";
    }
    return entries;
}
