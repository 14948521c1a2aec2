/*
 * Shows one photo of a list at a time and lets the player move through it. Arrows and swipes both
 * go through step, which checks the ends and calls show; show puts up the thumbnail, sets the
 * arrows and posts a worker job for the full picture. The index m_shown is the shared state:
 * arrows, late pictures and the gated actions all read it. Delete and share are only callbacks of
 * the owner, so the list held here never changes after init.
 */
#include "game/screens/AlbumPhotoView.h"

#include "game/shell/Audio.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/MySprite.h"

#include "platform/gate/CParentalGate.h"

#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/NineSliceSprite.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kFrame = "xiangce_kuang.png";
constexpr int kButtonZ = 10;
// Of the screen: how much of it the framed photo may take.
constexpr float kPhotoWidth = 0.7f;
constexpr float kPhotoHeight = 0.62f;
constexpr float kBorder = 14.0f;

} // namespace

AlbumPhotoView* AlbumPhotoView::create(std::vector<AlbumPhoto> photos, std::size_t shown,
                                       const Thumbnails& thumbs, Actions actions) {
    return eng::makeReleasedAtFrameEnd<AlbumPhotoView>(std::move(photos), shown, thumbs, std::move(actions));
}

bool AlbumPhotoView::init(std::vector<AlbumPhoto> photos, std::size_t shown, const Thumbnails& thumbs,
                          Actions actions) {
    // An empty list is refused, which keeps the size() - 1 in the clamp below from wrapping and
    // lets getShownPhoto index without a check.
    if (!eng::Node::init() || photos.empty()) {
        return false;
    }
    m_photos = std::move(photos);
    m_thumbs = thumbs;
    m_actions = std::move(actions);
    setName("albumPhoto");
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    // The buttons and the photo's scaling read the screen size back from the content size, so it
    // must be set before either is built.
    setContentSize(win);

    const eng::Size box(win.width * kPhotoWidth, win.height * kPhotoHeight);
    eng::ui::NineSliceSprite* frame = nullptr;
    if (eng::AtlasFrame* picture = eng::FrameAtlas::getInstance().findFrameQuietly(kFrame)) {
        const eng::Size size = picture->getOriginalSize();
        // Corners only: the sides stretch to the photo.
        const float inset = 24.0f;
        frame = eng::ui::NineSliceSprite::createWithSpriteFrame(
            picture, eng::Rect(inset, inset, size.width - 2 * inset, size.height - 2 * inset));
    }
    if (frame == nullptr) {
        frame = eng::ui::NineSliceSprite::create();
    }
    // A first size for the frame, kept while there is no picture to fit; showPicture then sizes it
    // to each photo.
    frame->setPreferredSize({box.width + 2 * kBorder, box.height + 2 * kBorder});
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(win.width / 2, win.height * 0.5f);
    addChild(frame, 1);
    m_frame = frame;

    // Buttons come before show, because show sets the arrows' visibility through m_previous and
    // m_next; in the other order both arrows would start visible, whatever the index.
    buildButtons();
    listenForSwipes();
    show(std::min(shown, m_photos.size() - 1));
    return true;
}

void AlbumPhotoView::buildButtons() {
    const eng::Size win = getContentSize();
    // Returns the button so that the two arrows can be kept; it is null when the sprite could not
    // be made, which is why placeArrows tests its pointers.
    const auto button = [this](const char* frame, const eng::Vec2& at, MySprite::Callback tapped) {
        MySprite* sprite = MySprite::create(frame, std::move(tapped));
        if (sprite) {
            sprite->setPosition(at);
            addChild(sprite, kButtonZ);
        }
        return sprite;
    };
    // The buttons are children: their callbacks reach this view plainly, never holding it.
    button("#xiangce_fanhui.png", {90, win.height - 90}, [this](MySprite*) {
        if (m_actions.close) {
            m_actions.close();
        }
    });
    m_previous = button("#xiangce_zuo.png", {70, win.height * 0.53f}, [this](MySprite*) { step(-1); });
    m_next = button("#xiangce_you.png", {win.width - 70, win.height * 0.53f}, [this](MySprite*) { step(1); });
    button("#xiangce_shanchu.png", {win.width * 0.3f, 100}, [this](MySprite* sprite) {
        // A photo is the child's work: a second tap, then the grown-up's gate.
        if (confirmSecondTap(sprite)) {
            askGrownUp(m_actions.remove);
        }
    });
    button("#xiangce_fenxiang.png", {win.width * 0.7f, 100},
           [this](MySprite*) { askGrownUp(m_actions.share); });
}

void AlbumPhotoView::askGrownUp(const std::function<void(const AlbumPhoto&)>& action) {
    // The question outlives this tap; what it then does happens only if the view is still shown.
    const eng::RefPtr<AlbumPhotoView> self(this);
    // The photo and the action are copied when the question is asked, so the answer applies to the
    // photo that was up then, even if another is shown by the time it comes. The held reference
    // keeps the view's memory valid, and the parent test drops the answer once the view has been
    // removed.
    CParentalGate::request([self, action, photo = getShownPhoto()] {
        if (action && self->getParent()) {
            action(photo);
        }
    });
}

void AlbumPhotoView::listenForSwipes() {
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        m_swipeStart = touch->getLocation();
        return true;
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        const eng::Vec2 moved = touch->getLocation() - m_swipeStart;
        // A swipe needs 90 units sideways and more than twice its vertical travel. A move of
        // (-100, 40) passes, as 100 > 80, and steps forward; (-100, 60) does not, as 100 < 120.
        if (std::abs(moved.x) >= kSwipeDistance && std::abs(moved.x) > 2 * std::abs(moved.y)) {
            // A finger moving left brings the next photo, as pages turn; a turn sounds like a tap.
            const std::size_t before = m_shown;
            step(moved.x < 0 ? 1 : -1);
            // At either end step leaves m_shown alone, so a swipe that turns nothing stays silent.
            if (m_shown != before) {
                Audio::getInstance()->playDefaultEffect();
            }
        }
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
}

void AlbumPhotoView::step(int direction) {
    // Signed arithmetic, so that a step back from photo 0 gives -1 and is refused instead of
    // wrapping to a huge index. With three photos, a step on from index 2 gives 3 and is refused
    // too.
    const long next = static_cast<long>(m_shown) + direction;
    if (next < 0 || next >= static_cast<long>(m_photos.size())) {
        return;
    }
    show(static_cast<std::size_t>(next));
}

void AlbumPhotoView::show(std::size_t index) {
    // Set first: placeArrows and loadFullPicture work from m_shown. The index must already be in
    // range, as init and step ensure.
    m_shown = index;
    setTag(m_photos[index].number);
    const auto thumb = m_thumbs.find(m_photos[index].number);
    // Thumbnails are found by photo number, not by index. Without one, the null texture still
    // clears the previous photo, so a wrong picture never stands in while the new one is decoded.
    showPicture(thumb != m_thumbs.end() ? thumb->second.get() : nullptr, false);
    placeArrows();
    loadFullPicture();
}

void AlbumPhotoView::placeArrows() {
    if (m_previous) {
        m_previous->setVisible(m_shown > 0);
    }
    if (m_next) {
        m_next->setVisible(m_shown + 1 < m_photos.size());
    }
}

void AlbumPhotoView::loadFullPicture() {
    // Decoded on the worker; shown only if the same photo is still up when it comes.
    auto picture = std::make_shared<eng::RefPtr<eng::Image>>();
    const AlbumPhoto photo = m_photos[m_shown];
    const eng::RefPtr<AlbumPhotoView> self(this);
    // The two callbacks share one slot: the worker's fills it, the second reads it. The worker's
    // gets only a copy of the path and does not touch the view. A failed decode leaves the slot
    // null and the thumbnail in place, and quick steps are sorted out by comparing photo numbers.
    eng::Stage::getInstance().getWorker().post(
        [picture, path = photo.photoPath] { *picture = PhotoAlbum::loadPicture(path); },
        [self, picture, number = photo.number] {
            if (*picture && self->getParent() && self->getShownPhoto().number == number) {
                self->showPicture(eng::Texture::createWithImage(picture->get()), true);
            }
        });
}

void AlbumPhotoView::showPicture(eng::Texture* texture, bool full) {
    if (m_picture) {
        m_picture->detach();
        m_picture = nullptr;
    }
    // Without a texture there is no full picture, whatever the caller passed.
    m_full = full && texture;
    if (texture == nullptr) {
        return;
    }
    m_picture = eng::Sprite::createWithTexture(texture);
    const eng::Size size = m_picture->getContentSize();
    const eng::Size win = getContentSize();
    // The smaller ratio makes the whole photo fit, enlarging small thumbnails too. On a 1000 by
    // 800 screen the limit is 700 by 496; a 1400 by 700 photo gets min(0.5, 0.71) = 0.5, is drawn
    // 700 by 350, and its frame becomes 728 by 378.
    const float scale =
        std::min(win.width * kPhotoWidth / size.width, win.height * kPhotoHeight / size.height);
    m_picture->setScale(scale);
    // The frame hugs the photo, whatever its shape.
    eng::ui::NineSliceSprite* frame = m_frame;
    frame->setPreferredSize({size.width * scale + 2 * kBorder, size.height * scale + 2 * kBorder});
    // Read after the resize, since the photo is centred in the frame's new size.
    const eng::Size framed = frame->getContentSize();
    m_picture->setPosition(framed.width / 2, framed.height / 2);
    m_frame->addChild(m_picture, -1);
}
