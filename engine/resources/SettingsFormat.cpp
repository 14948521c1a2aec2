/*
 * Converts a settings map to JSON text and back. encodeSettings puts entries that JSON can carry
 * faithfully into the readable "values" object, and the others, with text that is not UTF-8 or a
 * number that is not finite, into an "encoded" array whose field names give the type.
 * decodeSettings refuses a document of the wrong shape as a whole but skips single entries it
 * cannot read. It takes "encoded" last, so that part wins when a key occurs in both.
 */
#include "engine/resources/SettingsFormat.h"

#include "engine/resources/Base64.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

using json = nlohmann::json;
using Values = std::map<std::string, SettingsStore::Value>;

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF. The JSON writer rejects the rest.
bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // The lead byte fixes the length and its low bits start the code point. 0x80 to 0xBF are
        // continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards
        // would pass U+10FFFF, so none of these may lead.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; this also keeps the loop below in
        // bounds.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule out everything: E0 80 80 decodes to 0, below 0x800, ED
        // A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
        const uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool fitsPlainJson(const std::string& key, const SettingsStore::Value& value) {
    if (!isValidUtf8(key)) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return isValidUtf8(*text);
    }
    // JSON has no NaN or infinity; the library would write null, which plainFromJson drops on
    // reading.
    if (const auto* real = std::get_if<double>(&value)) {
        return std::isfinite(*real);
    }
    return true;
}

json plainValue(const SettingsStore::Value& value) {
    // Building from the held alternative keeps the kind: the double 1.0 is written as 1.0, not 1,
    // and so comes back as a double.
    return std::visit([](const auto& v) { return json(v); }, value);
}

// Expects a value that is not finite; any positive number would be named "inf".
std::string nonFiniteName(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value > 0 ? "inf" : "-inf";
}

json encodedEntry(const std::string& key, const SettingsStore::Value& value) {
    json entry = {{"key", encodeBase64(key)}};
    if (const auto* flag = std::get_if<bool>(&value)) {
        entry["bool"] = *flag;
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
        entry["int"] = *integer;
    } else if (const auto* real = std::get_if<double>(&value)) {
        // A finite number gets here when its key is what failed the plain test, so it can stay a
        // JSON number.
        entry["double"] = std::isfinite(*real) ? json(*real) : json(nonFiniteName(*real));
    } else {
        entry["string"] = encodeBase64(std::get<std::string>(value));
    }
    return entry;
}

std::optional<SettingsStore::Value> plainFromJson(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
        return value.get<int64_t>();
    // The parser stores non-negative integers as unsigned, so an ordinary 5 takes this branch.
    // 9223372036854775808, one above the int64_t maximum, is dropped rather than wrapped to a
    // negative.
    case json::value_t::number_unsigned: {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int64_t>(number);
    }
    case json::value_t::number_float:
        return value.get<double>();
    case json::value_t::string:
        return value.get<std::string>();
    default:
        return std::nullopt;
    }
}

std::optional<std::string> base64Text(const json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::optional<Bytes> bytes = decodeBase64(value.get_ref<const std::string&>());
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<SettingsStore::Value> encodedValue(const json& entry) {
    if (const auto flag = entry.find("bool"); flag != entry.end() && flag->is_boolean()) {
        return flag->get<bool>();
    }
    // is_number_integer is true for unsigned values too, so plainFromJson does the range check.
    if (const auto integer = entry.find("int"); integer != entry.end() && integer->is_number_integer()) {
        return plainFromJson(*integer);
    }
    if (const auto real = entry.find("double"); real != entry.end()) {
        // Accepts a whole number as well, so 3 under "double" is read as 3.0.
        if (real->is_number()) {
            return real->get<double>();
        }
        if (real->is_string()) {
            const std::string& name = real->get_ref<const std::string&>();
            if (name == "nan") {
                return std::numeric_limits<double>::quiet_NaN();
            }
            if (name == "inf" || name == "-inf") {
                const double infinity = std::numeric_limits<double>::infinity();
                return name == "inf" ? infinity : -infinity;
            }
        }
        return std::nullopt;
    }
    if (const auto text = entry.find("string"); text != entry.end()) {
        if (auto decoded = base64Text(*text)) {
            return std::move(*decoded);
        }
    }
    return std::nullopt;
}

} // namespace

std::string encodeSettings(const Values& values) {
    // Must start as an object: a default json is null, and with no plain entries decodeSettings
    // would then refuse the file.
    json plain = json::object();
    json encoded = json::array();
    for (const auto& [key, value] : values) {
        if (fitsPlainJson(key, value)) {
            plain[key] = plainValue(value);
        } else {
            encoded.push_back(encodedEntry(key, value));
        }
    }
    json document = {{"values", std::move(plain)}};
    if (!encoded.empty()) {
        document["encoded"] = std::move(encoded);
    }
    // dump throws on invalid UTF-8; the split above ensures that each string here is either
    // checked or Base64.
    return document.dump(2) + "\n";
}

std::optional<Values> decodeSettings(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, tested next.
    const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    // Every file the store writes has "values": an object without it (a hand-made flat file) is not
    // ours to read as empty and then overwrite.
    const auto plain = document.find("values");
    const auto encoded = document.find("encoded");
    if (plain == document.end() || !plain->is_object() ||
        (encoded != document.end() && !encoded->is_array())) {
        return std::nullopt;
    }
    Values values;
    // A null, array, object or out-of-range integer loses just its own entry.
    for (const auto& [key, value] : plain->items()) {
        if (auto parsed = plainFromJson(value)) {
            values.insert_or_assign(key, std::move(*parsed));
        }
    }
    if (encoded != document.end()) {
        for (const json& entry : *encoded) {
            // The test for "key" must come first, since operator[] on a const object requires the
            // key to exist.
            if (!entry.is_object() || !entry.contains("key")) {
                continue;
            }
            std::optional<std::string> key = base64Text(entry["key"]);
            std::optional<SettingsStore::Value> value = encodedValue(entry);
            if (key && value) {
                values.insert_or_assign(std::move(*key), std::move(*value));
            }
        }
    }
    return values;
}

} // namespace eng
