// CStrinCfg: the string table, key to text, read once from an XML file through the file utilities.
//
// File format: the first element named "string"; from its first child named "item" on, every sibling
// element is an entry with the attributes "key" and "value" (a later key replaces an earlier one, an
// entry without "key" is skipped, a missing "value" is empty). A missing or broken file gives an empty
// table and a log line. A second table (another language's) may stand behind it: a key the first lacks
// is looked up there. Made on first use; the start-up routine's destruction releases it.
#pragma once

#include "guilib/Classes/gui/CSingleton.h"

#include <map>
#include <set>
#include <string>

class CStrinCfg : public CSingleton<CStrinCfg> {
public:
    // The text for the key (from the fallback table when the first lacks it), or nullptr when neither
    // has one.
    const std::string* find(const std::string& key) const;
    std::size_t size() const { return m_strings.size(); }
    // True the first time it is asked about a key the first table lacks (so that is logged once).
    bool firstMissOf(const std::string& key);

    // The file read by the next construction; "config/strMap.xml" unless changed before first use.
    static void setStringFile(const std::string& path) { m_strFile = path; }
    static const std::string& getStringFile() { return m_strFile; }
    // The table behind it, read by the next construction too; none when empty (the default).
    static void setFallbackStringFile(const std::string& path) { m_fallbackFile = path; }
    static const std::string& getFallbackStringFile() { return m_fallbackFile; }

    // Entries of an XML text in the format above (exposed for the table's tests and tools).
    static std::map<std::string, std::string> parse(const std::string& xml);

private:
    friend class CSingleton<CStrinCfg>;
    CStrinCfg();

    std::map<std::string, std::string> m_strings;
    std::map<std::string, std::string> m_fallback;
    std::set<std::string> m_missed;
    static inline std::string m_strFile = "config/strMap.xml";
    static inline std::string m_fallbackFile;
};
