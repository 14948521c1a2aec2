// Android entry: the VM arrives with System.loadLibrary. The Java class is looked up here, on the
// loading thread, whose class loader sees the app's classes (a thread attached later would not).
#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/PlatformConfig.h"
#include "platform/jni/JniBackend.h"

#include <jni.h>

#include <memory>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    auto backend = std::make_unique<bridge::JniBackend>(vm);
    backend->preloadClass(PlatformConfig{}.javaClassPath);
    CJavaHelper::getInstance()->setBackend(std::move(backend));
    return JNI_VERSION_1_6;
}
