// The two notices the Java side sends back. Java may call them from any of its threads, so each only
// posts its work to the engine's main-thread queue; the facade is touched on the main thread alone.
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/bridge/CAndroidIosDelegate.h"
#include "platform/bridge/CPlatformDelegate.h"

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_cn_quilvane_toolkit_FunctionLibrary_onBannerShow(JNIEnv* /*env*/,
                                                                             jclass /*cls*/) {
    eng::Stage::getInstance().getScheduler().postToMainThread([] {
        CAndroidIosDelegate::getInstance();
        CPlatformDelegate::getInstance()->onBannerShow();
    });
}

JNIEXPORT void JNICALL Java_cn_quilvane_toolkit_FunctionLibrary_onVedioAdEnd(JNIEnv* /*env*/,
                                                                             jclass /*cls*/) {
    eng::Stage::getInstance().getScheduler().postToMainThread([] {
        CAndroidIosDelegate::getInstance();
        CPlatformDelegate::getInstance()->doVedioPlayCallBack();
    });
}

} // extern "C"
