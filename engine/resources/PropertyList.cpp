/*
 * Parses XML property lists into a tree of PlistValue and converts its values leniently
 * afterwards. Loading is strict: loadPropertyListFile passes the text to parsePropertyList, whose
 * PlistReader descends through readDict and readValue, and the first bad element makes the whole
 * result nullopt. Reading the finished tree does not fail: the conversions give a fallback or an
 * empty result when the kind does not fit, and plistGet does the same for a missing key, so
 * lookups can be chained without checks.
 */
#include "engine/resources/PropertyList.h"

#include "engine/base/Log.h"
#include "engine/resources/Base64.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <tinyxml2.h>

namespace eng {

namespace {

// tinyxml2 refuses deeper documents itself; this keeps our own recursion bounded regardless.
constexpr int kMaxNesting = 128;

// std::from_chars skips no leading whitespace, and the document is parsed with whitespace
// preserved, so numbers have to be trimmed before parsing.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be one number: " +42 " gives 42, while "12px", "1.0", empty text and values
// beyond int64 give nullopt.
std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Takes decimal and exponent forms, so "1.5e3" gives 1500, and always with a dot whatever the
// locale. Text too large for a double, such as "1e999", is an error rather than infinity.
std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// GetText returns null for an element without text, so <string></string> reads as "". The view
// points into the XML document and must not outlive it.
std::string_view elementText(const tinyxml2::XMLElement& element) {
    const char* text = element.GetText();
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Holds the reason for the first failure. Callers that see nullopt from a nested value pass it up
// without calling fail again, so the innermost reason is the one that gets logged.
class PlistReader {
public:
    std::optional<PlistValue> readValue(const tinyxml2::XMLElement& element, int depth) {
        // readDict has no check of its own: apart from the root at depth 0 it is reached only
        // through here, and each nested value adds one.
        if (depth > kMaxNesting) {
            return fail("nesting too deep");
        }
        const std::string_view kind = element.Name();
        if (kind == "dict") {
            return readDict(element, depth);
        }
        if (kind == "array") {
            PlistArray items;
            for (auto* child = element.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                std::optional<PlistValue> item = readValue(*child, depth + 1);
                if (!item) {
                    return std::nullopt;
                }
                items.push_back(std::move(*item));
            }
            return PlistValue{std::move(items)};
        }
        if (kind == "string" || kind == "date") {
            // Dates stay as their ISO 8601 text; nothing reads them as times.
            return PlistValue{std::string(elementText(element))};
        }
        if (kind == "integer") {
            if (const auto value = parseInteger(elementText(element))) {
                return PlistValue{*value};
            }
            return fail("bad integer");
        }
        if (kind == "real") {
            if (const auto value = parseReal(elementText(element))) {
                return PlistValue{*value};
            }
            return fail("bad real");
        }
        if (kind == "true" || kind == "false") {
            // The element name is the value; any content is ignored.
            return PlistValue{kind == "true"};
        }
        if (kind == "data") {
            if (auto bytes = decodeBase64(elementText(element))) {
                return PlistValue{std::move(*bytes)};
            }
            return fail("bad base64 data");
        }
        return fail("unknown element <" + std::string(kind) + ">");
    }

    // Children are taken two at a time, a <key> and then whatever element follows it. In
    // <key>a</key><key>b</key> the second key is read as the value of the first, and readValue
    // rejects it as an unknown element.
    std::optional<PlistValue> readDict(const tinyxml2::XMLElement& element, int depth) {
        PlistDict dict;
        for (auto* key = element.FirstChildElement(); key != nullptr;) {
            if (std::string_view(key->Name()) != "key") {
                return fail("dict entry without <key>");
            }
            const tinyxml2::XMLElement* value = key->NextSiblingElement();
            if (value == nullptr) {
                return fail("key without value");
            }
            std::optional<PlistValue> parsed = readValue(*value, depth + 1);
            if (!parsed) {
                return std::nullopt;
            }
            // When a key occurs twice, the later value replaces the earlier one.
            dict.insert_or_assign(std::string(elementText(*key)), std::move(*parsed));
            key = value->NextSiblingElement();
        }
        return PlistValue{std::move(dict)};
    }

    const std::string& error() const { return _error; }

private:
    // Returns nullopt_t so that a caller can record the reason and leave in one return statement.
    std::nullopt_t fail(std::string reason) {
        _error = std::move(reason);
        return std::nullopt;
    }

    std::string _error;
};

// A static object, so plistGet can return a reference that stays valid. It holds monostate, which
// makes the conversions give their fallback or an empty result.
const PlistValue& emptyValue() {
    static const PlistValue value;
    return value;
}

} // namespace

// ---- Value conversions --------------------------------------------------------------------------

double PlistValue::asDouble(double fallback) const {
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        // Integers beyond 2^53 may lose their low digits here; asInt reads them without this
        // detour.
        return static_cast<double>(*integer);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return parseReal(*text).value_or(fallback);
    }
    return fallback;
}

int64_t PlistValue::asInt(int64_t fallback) const {
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return *integer;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Tried before the route through double, so long integers in text keep all their digits.
        // "3.7" fails here, is parsed as a real below and gives 3.
        if (const auto parsed = parseInteger(*text)) {
            return *parsed;
        }
    }
    // NaN marks "no number", as any ordinary fallback could also be a real value. Booleans,
    // containers and unreadable text end in the caller's fallback this way.
    const double real = asDouble(std::numeric_limits<double>::quiet_NaN());
    // Truncates toward zero; NaN and values beyond int64 fall back rather than overflow.
    if (std::isnan(real) || real <= -0x1p63 || real >= 0x1p63) {
        return fallback;
    }
    return static_cast<int64_t>(real);
}

bool PlistValue::asBool(bool fallback) const {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return *integer != 0;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real != 0.0;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Only these spellings count, apart from surrounding whitespace: " YES " is true, but
        // "TRUE" and "2" give the fallback, although an integer 2 is true.
        const std::string_view word = trimmed(*text);
        if (word == "true" || word == "YES" || word == "yes" || word == "1") {
            return true;
        }
        if (word == "false" || word == "NO" || word == "no" || word == "0") {
            return false;
        }
    }
    return fallback;
}

std::string PlistValue::asString() const {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // to_chars writes the shortest text that reads back as the same double, 24 characters at
        // most, and adds no terminating NUL, so the string ends at result.ptr.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    return {};
}

// The reference is into this value, or to a shared empty dict, so it must not be used after this
// value is changed or destroyed.
const PlistDict& PlistValue::asDict() const {
    static const PlistDict empty;
    const auto* dict = std::get_if<PlistDict>(&value);
    return dict != nullptr ? *dict : empty;
}

const PlistArray& PlistValue::asArray() const {
    static const PlistArray empty;
    const auto* array = std::get_if<PlistArray>(&value);
    return array != nullptr ? *array : empty;
}

const PlistValue& plistGet(const PlistDict& dict, const std::string& key) {
    const auto entry = dict.find(key);
    return entry != dict.end() ? entry->second : emptyValue();
}

// ---- Parsing ------------------------------------------------------------------------------------

std::optional<PlistDict> parsePropertyList(const std::string& xml) {
    // Entities are decoded, and whitespace is preserved so that strings keep their spaces.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("PropertyList: malformed XML: %s", document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The <plist> wrapper is optional. An empty one leaves root null, which the next test reports.
    if (root != nullptr && std::string_view(root->Name()) == "plist") {
        root = root->FirstChildElement();
    }
    if (root == nullptr || std::string_view(root->Name()) != "dict") {
        log("PropertyList: the top level is not a dict");
        return std::nullopt;
    }
    PlistReader reader;
    std::optional<PlistValue> top = reader.readDict(*root, 0);
    if (!top) {
        log("PropertyList: %s", reader.error().c_str());
        return std::nullopt;
    }
    // Cannot throw: readDict returns either nullopt or a value holding a PlistDict.
    return std::get<PlistDict>(std::move(top->value));
}

std::optional<PlistDict> loadPropertyListFile(const std::string& filename) {
    const std::optional<std::string> text = ResourceFiles::getInstance().readText(filename);
    if (!text) {
        return std::nullopt;
    }
    std::optional<PlistDict> dict = parsePropertyList(*text);
    if (!dict) {
        // parsePropertyList has logged the reason but does not know the file name, so this adds
        // it.
        log("PropertyList: cannot read %s", filename.c_str());
    }
    return dict;
}

} // namespace eng
