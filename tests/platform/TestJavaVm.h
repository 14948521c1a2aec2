// The tests' Java VM: one per process (a VM cannot be created twice), started on first use with the
// tests' own FunctionLibrary class on its class path.
#pragma once

#include <jni.h>

namespace platformtest {

// Started on the calling thread (the test's main thread), which stays attached.
JavaVM* testJavaVM();

} // namespace platformtest
