/*
 * Wraps the JSON library so that bad text and unexpected types come back as values instead of
 * exceptions. The lookups return a pointer into the caller's tree or null, and the typed reads
 * accept that null, so the two can be nested without a check between them. Such a pointer is
 * usable only while the tree lives unchanged.
 */
#include "engine/json/Json.h"

#include <cmath>
#include <limits>

namespace eng {

JsonParseResult parseJson(std::string_view text) {
    JsonParseResult result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        // The message is what marks the failure, since ok() looks at nothing but error.
        result.value = nullptr;
        result.error = failure.what();
    }
    return result;
}

const Json* findMember(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

namespace {
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Only A to Z are folded, whatever the locale; bytes of non-ASCII UTF-8 must match exactly.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
} // namespace

const Json* findMemberIgnoringCase(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (const auto& [name, value] : object.items()) {
        if (equalIgnoringAsciiCase(name, key)) {
            return &value;
        }
    }
    return nullptr;
}

std::string stringOr(const Json* value, const std::string& fallback) {
    return value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : fallback;
}

int64_t intOr(const Json* value, int64_t fallback) {
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number_integer()) {
        // 9223372036854775808 is held as unsigned and would turn negative in the conversion below,
        // so it gives the fallback.
        if (value->is_number_unsigned() &&
            value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return fallback;
        }
        return value->get<int64_t>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // 2^63 is exactly representable; anything at or above it does not fit.
        constexpr double limit = 9223372036854775808.0;
        // The range is tested before the cast, because casting a double that does not fit is
        // undefined. 200.5 fails the trunc test; -2^63 passes, 2^63 does not.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -limit && number < limit) {
            return static_cast<int64_t>(number);
        }
    }
    return fallback;
}

// Integers count as numbers too, so 3 reads as 3.0.
double numberOr(const Json* value, double fallback) {
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

bool boolOr(const Json* value, bool fallback) {
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

} // namespace eng
