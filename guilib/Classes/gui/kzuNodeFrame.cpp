/*
 * Assembles a framed node from nine-slice pictures layered by z-order. Children added with a
 * z-order from -9 to 99 lie between the background and the border.
 */
#include "guilib/Classes/gui/kzuNodeFrame.h"

#include "guilib/Classes/gui/kzuLayout.h"
#include "guilib/Classes/gui/kzuScale9.h"

#include "engine/ui/NineSliceSprite.h"

namespace {
constexpr int kBackgroundZ = -10;
constexpr int kBorderZ = 100;
} // namespace

kzuNodeFrame* kzuNodeFrame::create(const eng::Size& size, const std::string& background,
                                   const std::string& border) {
    auto* frame = new kzuNodeFrame();
    frame->initWithFrame(size, background, border);
    frame->releaseAtFrameEnd();
    return frame;
}

bool kzuNodeFrame::initWithFrame(const eng::Size& size, const std::string& background,
                                 const std::string& border) {
    init();
    // Must precede the centring calls, which read this node's content size; with size 200 by 100
    // both pictures are centred at 100, 50.
    setContentSize(size);
    eng::ui::NineSliceSprite* back = kzu_CreateScale9Sprite(background, size);
    kzu_ToNodeCenter(back, this);
    addChild(back, kBackgroundZ);
    if (!border.empty()) {
        eng::ui::NineSliceSprite* front = kzu_CreateScale9Sprite(border, size);
        kzu_ToNodeCenter(front, this);
        addChild(front, kBorderZ);
    }
    return true;
}
