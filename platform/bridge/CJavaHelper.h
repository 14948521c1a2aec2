// CJavaHelper: generic calls of static Java methods, one per method signature, all on one Java class
// (the stored class path). Each call takes the Java method name first.
//
// A method that cannot be found does nothing and gives the zero of its result (false, 0, ""); the int
// and string+int calls also show the native message box "function not exist!" titled with the method
// name. Owns its backend (JNI on Android, the desktop stand-in elsewhere; see JavaBackend.h).
// A CSingleton; main thread only.
#pragma once

#include "guilib/Classes/gui/CSingleton.h"
#include "platform/bridge/JavaBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CJavaHelper : public CSingleton<CJavaHelper> {
public:
    void setClassPath(const std::string& classPath) { m_classPath = classPath; }
    const std::string& getClassPath() const { return m_classPath; }

    // Replaces the backend (tests, JNI_OnLoad). Null restores the build's default.
    void setBackend(std::unique_ptr<bridge::JavaBackend> backend);
    bridge::JavaBackend& getBackend() { return *m_backend; }

    void callStaticVoidVoidFunction(const std::string& name);
    bool callStaticBoolVoidFunction(const std::string& name);
    std::string callStaticStringVoidFunction(const std::string& name);
    float callStaticFloatVoidFunction(const std::string& name);
    void callStaticVoidBoolFunction(const std::string& name, bool value);
    void callStaticVoidIntFunction(const std::string& name, int value);
    void callStaticVoidStringFunction(const std::string& name, const std::string& text);
    void callStaticVoidString_IntFunction(const std::string& name, const std::string& text, int value);
    void callStaticVoidString3Function(const std::string& name, const std::string& first,
                                       const std::string& second, const std::string& third);
    std::string callStaticString_StringFunction(const std::string& name, const std::string& text);

    // Any other signature, for callers that do their own lookup. nullopt when the method is missing.
    std::optional<bridge::JavaResult> callStaticMethod(const std::string& name, const std::string& signature,
                                                       const std::vector<bridge::JavaArg>& args);

private:
    friend class CSingleton<CJavaHelper>;
    CJavaHelper();
    ~CJavaHelper();

    std::string m_classPath;
    std::unique_ptr<bridge::JavaBackend> m_backend;
};
