// The backend a build starts with: JNI on Android (its VM is handed over by JNI_OnLoad, which replaces
// this one), the desktop stand-in elsewhere. Chosen by NAILSPA_PLATFORM_BACKEND at configure time.
#pragma once

#include "platform/bridge/JavaBackend.h"
#include "platform/bridge/PlatformConfig.h"

#include <memory>

namespace bridge {

std::unique_ptr<JavaBackend> makeDefaultBackend(const PlatformConfig& config);

} // namespace bridge
