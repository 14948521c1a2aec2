// Sources of the engine's shader programs, one per ShaderKind.
#pragma once

#include "engine/render/RenderTypes.h"

namespace eng {

struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

ShaderSource builtinShaderSource(ShaderKind kind);

} // namespace eng
