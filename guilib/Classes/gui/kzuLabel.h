// Labels of the toolkit, in the toolkit-wide font, size and colour (kzuUiGlobalData).
#pragma once

#include <string>

namespace eng {
class Label;
}

// A system-font label in the default font and size, no dimensions, left and top aligned, in the default
// colour at full alpha. (Bitmap fonts are not drawn by this engine; a ".fnt" default falls back to this.)
eng::Label* kzu_CreateLabel(const std::string& text);
