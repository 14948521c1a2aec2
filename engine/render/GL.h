// The one place the GL headers come from. The engine targets the GLES2 feature set everywhere.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
