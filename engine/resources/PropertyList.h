// Reading XML property lists (sprite sheets, particle emitters) into plain values.
//
// Kinds: dict, array, string, integer, real, true/false, date (kept as its text) and data (base64,
// decoded to bytes). Anything malformed - bad XML, an unknown element, a key without a value, a number
// that does not parse - makes the whole list an error (nullopt, with the reason logged). Values own
// their children; the lookups below return references into the value they are given.
#pragma once

#include "engine/resources/ResourceFiles.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDict = std::map<std::string, PlistValue>;

struct PlistValue {
    std::variant<std::monostate, bool, int64_t, double, std::string, PlistArray, PlistDict, Bytes> value;

    bool isDict() const { return std::holds_alternative<PlistDict>(value); }
    bool isArray() const { return std::holds_alternative<PlistArray>(value); }
    bool isString() const { return std::holds_alternative<std::string>(value); }
    // Numbers convert between int and real; strings holding numbers convert too; otherwise fallback.
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asDouble(fallback)); }
    int64_t asInt(int64_t fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // Strings as they are, numbers printed; empty for other kinds.
    std::string asString() const;
    // Empty containers for other kinds.
    const PlistDict& asDict() const;
    const PlistArray& asArray() const;
};

// Member lookup that tolerates a missing key (returns an empty value).
const PlistValue& plistGet(const PlistDict& dict, const std::string& key);

// The top-level dictionary, or nullopt when the text is not a property list with a dict root.
std::optional<PlistDict> parsePropertyList(const std::string& xml);
// Through ResourceFiles (relative names follow the search paths).
std::optional<PlistDict> loadPropertyListFile(const std::string& filename);

} // namespace eng
