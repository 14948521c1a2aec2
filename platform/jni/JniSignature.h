// The part of JNI method signatures the bridge speaks: arguments Z, I and Ljava/lang/String;, results V,
// Z, F and Ljava/lang/String;.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace bridge {

enum class JniType { Void, Boolean, Int, Float, String };

struct JniSignature {
    std::vector<JniType> arguments;
    JniType result = JniType::Void;
};

// nullopt for a malformed signature or one with a type outside the list above.
std::optional<JniSignature> parseJniSignature(std::string_view signature);

} // namespace bridge
