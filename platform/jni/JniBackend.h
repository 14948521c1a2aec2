// JniBackend: calls static Java methods through JNI.
//
// - The JavaVM is given at start (JNI_OnLoad on Android, the test's own VM here) and outlives the backend;
//   the backend does not own it. A thread without a JNIEnv is attached on first use and detached when it
//   ends.
// - Classes are looked up once per class path and kept as global references (owned by the backend,
//   deleted with it), so later calls from threads whose class loader cannot see the app still work.
// - After every lookup and call a pending Java exception is logged and cleared, so one bad call never
//   poisons the next.
// - Strings go over as UTF-16 converted by the bridge itself (see Utf16.h).
// Main thread only, like the rest of the bridge.
#pragma once

#include "platform/bridge/JavaBackend.h"

#include <jni.h>

#include <map>
#include <string>

namespace bridge {

class JniBackend final : public JavaBackend {
public:
    // vm may be null: then every call finds nothing.
    explicit JniBackend(JavaVM* vm);
    ~JniBackend() override;
    JniBackend(const JniBackend&) = delete;
    JniBackend& operator=(const JniBackend&) = delete;

    std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& method,
                                         const std::string& signature,
                                         const std::vector<JavaArg>& args) override;
    bool hasStaticMethod(const std::string& classPath, const std::string& method,
                         const std::string& signature) override;

    // Looks the class up now, on a thread whose class loader sees it (JNI_OnLoad), for later calls.
    bool preloadClass(const std::string& classPath);

    JavaVM* getJavaVM() const { return _vm; }

private:
    JNIEnv* currentEnv() const;
    jclass findClass(JNIEnv* env, const std::string& classPath);
    // Null (with any exception cleared) when the class or method is missing.
    jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& method, const std::string& signature);

    JavaVM* const _vm;
    std::map<std::string, jclass> _classes; // global references
};

} // namespace bridge
