// The bits a drawing surface is asked for. Clipping needs the stencil, so keep it at 8.
#pragma once

namespace eng {

struct SurfaceFormat {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

} // namespace eng
