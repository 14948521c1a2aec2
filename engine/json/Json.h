// JSON reading on nlohmann/json: a parse that reports bad text as a value, and reads that never throw.
//
// Objects keep their members in document order with the keys exactly as written, so callers can walk
// them and match keys their own way. A value returned by parseJson is owned by the caller.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

struct JsonParseResult {
    Json value;        // null when parsing failed
    std::string error; // "" on success
    bool ok() const { return error.empty(); }
};

// Never throws. Empty or blank text, bad syntax, trailing garbage and invalid UTF-8 are errors.
JsonParseResult parseJson(std::string_view text);

// ---- Member lookup (null when the value is not an object or has no such member) -----------------------
const Json* findMember(const Json& object, std::string_view key);
// ASCII letters compared without case; the first match in document order.
const Json* findMemberIgnoringCase(const Json& object, std::string_view key);

// ---- Typed reads: the fallback when the value is missing (null pointer) or of another type ------------
std::string stringOr(const Json* value, const std::string& fallback);
// Integers in range, and floating-point numbers with a whole value in range (200.0 counts as 200).
int64_t intOr(const Json* value, int64_t fallback);
double numberOr(const Json* value, double fallback);
bool boolOr(const Json* value, bool fallback);

} // namespace eng
