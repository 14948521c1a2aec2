// The two notices the Java side sends back. Java may call them from any of its threads, so each only
// posts its work to the main-thread queue, which reaching creates nothing (not the stage, no
// singleton); the facade is touched on the main thread alone.
#include "engine/scheduler/MainThreadQueue.h"
#include "platform/bridge/CAndroidIosDelegate.h"
#include "platform/bridge/CPlatformDelegate.h"

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_cn_quilvane_toolkit_FunctionLibrary_onBannerShow(JNIEnv* /*env*/,
                                                                             jclass /*cls*/) {
    eng::MainThreadQueue::post([] {
        CAndroidIosDelegate::getInstance();
        CPlatformDelegate::getInstance()->onBannerShow();
    });
}

JNIEXPORT void JNICALL Java_cn_quilvane_toolkit_FunctionLibrary_onVedioAdEnd(JNIEnv* /*env*/,
                                                                             jclass /*cls*/) {
    eng::MainThreadQueue::post([] {
        CAndroidIosDelegate::getInstance();
        CPlatformDelegate::getInstance()->doVedioPlayCallBack();
    });
}

} // extern "C"
