/*
 * Turns signature text into argument types and a result type by taking one type at a time off the
 * front, and gives nullopt at the first piece that does not fit. For example, (ZI)V gives the
 * arguments Boolean and Int and the result Void.
 */
#include "platform/jni/JniSignature.h"

namespace bridge {

namespace {
constexpr std::string_view kString = "Ljava/lang/String;";

// Reads one type at the front of text and drops it from text.
std::optional<JniType> takeType(std::string_view& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.starts_with(kString)) {
        text.remove_prefix(kString.size());
        return JniType::String;
    }
    const char code = text.front();
    text.remove_prefix(1);
    switch (code) {
    case 'V':
        return JniType::Void;
    case 'Z':
        return JniType::Boolean;
    case 'I':
        return JniType::Int;
    case 'F':
        return JniType::Float;
    default:
        return std::nullopt;
    }
}
} // namespace

std::optional<JniSignature> parseJniSignature(std::string_view signature) {
    if (!signature.starts_with('(')) {
        return std::nullopt;
    }
    signature.remove_prefix(1);
    JniSignature parsed;
    // A missing ')' also ends the loop: for "(I" the rest becomes empty after Int, takeType gives
    // nullopt and the signature is refused.
    while (!signature.starts_with(')')) {
        const auto type = takeType(signature);
        if (!type || *type == JniType::Void || *type == JniType::Float) {
            return std::nullopt;
        }
        parsed.arguments.push_back(*type);
    }
    signature.remove_prefix(1);
    const auto result = takeType(signature);
    // Text left over after the result is an error, so ()VZ is refused.
    if (!result || *result == JniType::Int || !signature.empty()) {
        return std::nullopt;
    }
    parsed.result = *result;
    return parsed;
}

} // namespace bridge
