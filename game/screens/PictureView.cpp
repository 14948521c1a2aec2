/*
 * Provides the window and the picture for showing an image inside a frame. The caller adds the
 * sprite to the view itself and must hold on to the image if it wants to refresh the sprite later,
 * since neither function that reads the image keeps it.
 */
#include "game/screens/PictureView.h"

#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr float kViewShare = 0.96f;
constexpr int kViewZ = -1;

} // namespace

eng::ui::ScrollView* addClippingView(eng::Node* frame, const std::string& name) {
    const eng::Size frameSize = frame->getContentSize();
    const eng::Size size(frameSize.width * kViewShare, frameSize.height * kViewShare);
    eng::ui::ScrollView* view = eng::ui::ScrollView::create(size);
    view->setTouchEnabled(false);
    view->setClippingEnabled(true);
    // The container is exactly as large as the view, so there is nothing to scroll; the view
    // serves only to cut off what sticks out.
    view->setContainerSize(size);
    view->setDirection(eng::ui::ScrollView::Direction::NONE);
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition({frameSize.width / 2, frameSize.height / 2});
    view->setName(name);
    frame->addChild(view, kViewZ);
    return view;
}

eng::Sprite* createSpriteFromImage(eng::Image* image) {
    if (image == nullptr) {
        return nullptr;
    }
    eng::Texture* texture = eng::Texture::createWithImage(image);
    return texture ? eng::Sprite::createWithTexture(texture) : nullptr;
}

void refreshSpriteFromImage(eng::Sprite* sprite, eng::Image* image) {
    if (sprite == nullptr || image == nullptr) {
        return;
    }
    if (eng::Texture* texture = eng::Texture::createWithImage(image)) {
        const eng::Size size(static_cast<float>(texture->getPixelWidth()),
                             static_cast<float>(texture->getPixelHeight()));
        sprite->setTexture(texture);
        // Shows the whole new texture, whatever part of the old one the sprite was showing.
        sprite->setPictureRect(eng::Rect(0, 0, size.width, size.height));
    }
}
