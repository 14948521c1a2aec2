// Labels of the toolkit, in the toolkit-wide font, size and colour (kzuUiGlobalData).
#pragma once

#include <string>

namespace eng {
class Label;
}

// A bitmap-font label (left aligned, scaled by size over the base size) when the default font name is
// longer than 3 characters and contains ".fnt"; otherwise a system-font label in the default font and
// size, no dimensions, left and top aligned, in the default colour at full alpha.
eng::Label* kzu_CreateLabel(const std::string& text);
