/*
 * Builds the backend of the branch chosen at compile time and includes only that branch's header.
 */
#include "platform/bridge/DefaultBackend.h"

#if NAILSPA_PLATFORM_JNI
#include "platform/jni/JniBackend.h"
#else
#include "platform/desktop/DesktopFunctionLibrary.h"
#endif

namespace bridge {

std::unique_ptr<JavaBackend> makeDefaultBackend([[maybe_unused]] const PlatformConfig& config) {
#if NAILSPA_PLATFORM_JNI
    // This branch ignores config, hence the maybe_unused.
    return std::make_unique<JniBackend>(nullptr);
#else
    return std::make_unique<DesktopFunctionLibrary>(config);
#endif
}

} // namespace bridge
