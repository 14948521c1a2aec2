// How textures hold their pixels on the GPU.
//
// Where the context offers BGRA textures (EXT_texture_format_BGRA8888), pictures are kept as BGRA: that
// is the software rasteriser's own layout, so its plain copies and premultiplied blends run on fast
// paths instead of shader code per pixel. Render targets are BGRA too where the context can draw into
// BGRA. Bytes always come in as RGBA (swapped on the way) and read-backs are RGBA either way.
// Each answer is looked up once per context.
#pragma once

#include "engine/render/GL.h"

#include <cstdint>

namespace eng {

// GL_BGRA_EXT or GL_RGBA, for pictures and for render targets of the current context.
GLenum pictureTextureLayout();
GLenum renderTargetTextureLayout();
// glTexImage2D of RGBA bytes (or none, for storage only) into the bound texture, in `layout`.
void uploadRgba(GLenum layout, int width, int height, const uint8_t* rgba);
// The same for bytes the caller drops right after: they may be put into `layout` in place (no copy).
void uploadRgbaInPlace(GLenum layout, int width, int height, uint8_t* rgba);

} // namespace eng
