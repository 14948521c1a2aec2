/*
 * Turns typed calls into one generic call: the helper supplies the JNI signature, callStaticMethod
 * adds the stored class path and asks the backend, and resultOr reduces the answer to a plain
 * value. An empty optional stands for a missing method, and the helper decides whether to report
 * it. JNI finds a method by name and signature together, so both have to match the Java side
 * exactly.
 */
#include "platform/bridge/CJavaHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "platform/bridge/DefaultBackend.h"

namespace {
constexpr const char* kString = "Ljava/lang/String;";

// Gives the fallback for a missing method and also for a result of another type, so std::get
// cannot throw here.
template <class T>
T resultOr(const std::optional<bridge::JavaResult>& result, T fallback) {
    if (result && std::holds_alternative<T>(*result)) {
        return std::get<T>(*result);
    }
    return fallback;
}

void reportMissing(const std::string& name) {
    eng::Device::getInstance().showMessageBox("function not exist!", name);
}
} // namespace

// The backend exists from construction on, which lets callStaticMethod and getBackend dereference
// it unchecked.
CJavaHelper::CJavaHelper()
    : m_backend(bridge::makeDefaultBackend(PlatformConfig{})) {}

CJavaHelper::~CJavaHelper() = default;

void CJavaHelper::setBackend(std::unique_ptr<bridge::JavaBackend> backend) {
    // Null is replaced to keep m_backend set. The restored default is built from a default
    // PlatformConfig, not from one given earlier to CPlatformDelegate::setConfig.
    m_backend = backend ? std::move(backend) : bridge::makeDefaultBackend(PlatformConfig{});
}

std::optional<bridge::JavaResult> CJavaHelper::callStaticMethod(const std::string& name,
                                                                const std::string& signature,
                                                                const std::vector<bridge::JavaArg>& args) {
    return m_backend->callStatic(m_classPath, name, signature, args);
}

void CJavaHelper::callStaticVoidVoidFunction(const std::string& name) {
    callStaticMethod(name, "()V", {});
}

bool CJavaHelper::callStaticBoolVoidFunction(const std::string& name) {
    return resultOr(callStaticMethod(name, "()Z", {}), false);
}

std::string CJavaHelper::callStaticStringVoidFunction(const std::string& name) {
    return resultOr(callStaticMethod(name, std::string("()") + kString, {}), std::string());
}

float CJavaHelper::callStaticFloatVoidFunction(const std::string& name) {
    return resultOr(callStaticMethod(name, "()F", {}), 0.0f);
}

void CJavaHelper::callStaticVoidBoolFunction(const std::string& name, bool value) {
    callStaticMethod(name, "(Z)V", {value});
}

void CJavaHelper::callStaticVoidIntFunction(const std::string& name, int value) {
    // Only an empty optional counts as missing, so a backend has to return a filled one for a void
    // call that worked, or the box would appear.
    if (!callStaticMethod(name, "(I)V", {value})) {
        reportMissing(name);
    }
}

void CJavaHelper::callStaticVoidStringFunction(const std::string& name, const std::string& text) {
    callStaticMethod(name, std::string("(") + kString + ")V", {text});
}

void CJavaHelper::callStaticVoidString_IntFunction(const std::string& name, const std::string& text,
                                                   int value) {
    // The signature becomes "(Ljava/lang/String;I)V"; the arguments follow the same order, text
    // and then number.
    if (!callStaticMethod(name, std::string("(") + kString + "I)V", {text, value})) {
        reportMissing(name);
    }
}

void CJavaHelper::callStaticVoidString3Function(const std::string& name, const std::string& first,
                                                const std::string& second, const std::string& third) {
    callStaticMethod(name, std::string("(") + kString + kString + kString + ")V", {first, second, third});
}

std::string CJavaHelper::callStaticString_StringFunction(const std::string& name, const std::string& text) {
    const std::string signature = std::string("(") + kString + ")" + kString;
    // A missing method returns here, before the log line and the call. Lookup and call share one
    // signature string, so they cannot drift apart.
    if (!m_backend->hasStaticMethod(m_classPath, name, signature)) {
        return {};
    }
    eng::logDebug("callStaticString_StringFunction");
    return resultOr(callStaticMethod(name, signature, {text}), std::string());
}
