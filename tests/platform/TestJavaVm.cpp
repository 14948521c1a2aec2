#include "TestJavaVm.h"

#include <gtest/gtest.h>

#include <string>

// The Java class's System.loadLibrary("nailspa") finds the natives in this program through this
// symbol (a library linked into the program), the same lookup by export name as on the device.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_nailspa(JavaVM* /*vm*/, void* /*reserved*/) {
    return JNI_VERSION_1_8;
}

// Sanitizer builds: the VM lives until the process ends, and what it keeps is not the bridge's to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace platformtest {

JavaVM* testJavaVM() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + NAILSPA_TEST_JAVA_CLASSES;
        // Small and quick to start: no JIT warm-up is needed for a handful of calls.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx32m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            ADD_FAILURE() << "cannot start a Java VM";
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

} // namespace platformtest
