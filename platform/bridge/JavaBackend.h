// JavaBackend: what stands behind CJavaHelper -- something that runs a static method of a Java class,
// named by class path, method name and JNI signature. On Android that is the Java side through JNI
// (platform/jni); on a desktop it is the game's own stand-in for the Java side (platform/desktop).
//
// The signatures the bridge uses take only booleans, ints and strings and give back nothing, a
// boolean, a float or a string; strings are UTF-8 on the native side.
#pragma once

#include "platform/bridge/PlatformConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

using JavaArg = std::variant<bool, int, std::string>;
// monostate for "V".
using JavaResult = std::variant<std::monostate, bool, float, std::string>;

class JavaBackend {
public:
    virtual ~JavaBackend() = default;

    // nullopt when the class has no static method of that name and signature (or the arguments do not
    // fit the signature): nothing was called. When the method ran but threw, the exception is logged
    // and cleared and the result is the zero of the return type.
    virtual std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<JavaArg>& args) = 0;

    // Whether the class has that static method; calls nothing.
    virtual bool hasStaticMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) = 0;

    // Takes the facade's new built-in values; only the desktop stand-in uses any.
    virtual void applyConfig(const PlatformConfig& /*config*/) {}

    // What "copyToPhoto" does, as a function safe on any thread, when it is plain file work that holds
    // nothing of the backend (the desktop stand-in); empty when the copy must go through the bridge on
    // the main thread (Java).
    using PictureCopy = std::function<bool(const std::string& fullPath, const std::string& fileName)>;
    virtual PictureCopy threadFreePictureCopy() const { return nullptr; }
};

} // namespace bridge
