/*
 * Builds a framed preview of the level's finished image with a back and a shoot button, over a
 * dimmed background that takes the touches. Entering the scene swaps what lies beneath for a still
 * picture and leaving gives it back, so the two calls must stay paired. Shooting is passed
 * straight to the level, while back detaches the layer.
 */
#include "game/screens/CameraLayer.h"

#include "game/level/FinishedLevel.h"
#include "game/screens/PictureView.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/base/Color.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr const char* kSheet = "img/finishLayer.plist";
constexpr const char* kSheetTexture = "img/finishLayer.png";
constexpr int kFrameZ = 3;
constexpr int kButtonZ = 100;
// Above the background layer (-2), below the frame.
constexpr int kStillZ = -1;

} // namespace

CameraLayer* CameraLayer::create(FinishedLevel* level) {
    return eng::makeReleasedAtFrameEnd<CameraLayer>(level);
}

bool CameraLayer::init(FinishedLevel* level) {
    if (!BasicLayer::init()) {
        return false;
    }
    m_level = level;
    m_image = nullptr;
    m_pictureSprite = nullptr;
    m_view = nullptr;
    // Loaded before initView, which looks up the frame and both buttons in this sheet.
    eng::FrameAtlas::getInstance().addSheet(kSheet);
    initView();
    return true;
}

CameraLayer::~CameraLayer() {
    eng::FrameAtlas::getInstance().removeSheet(kSheet);
    removeTextureAndDelGLMemoryForKey(kSheetTexture);
}

void CameraLayer::initView() {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    eng::ui::NineSliceSprite* frame = nullptr;
    if (eng::AtlasFrame* picture = eng::FrameAtlas::getInstance().findFrameQuietly("tankuang_2.png")) {
        const eng::Size size = picture->getOriginalSize();
        // The unstretched corners are 16% of the picture's width, cut to whole units, and the same
        // inset serves the height. A width of 210 gives 33.6, so 33, leaving a middle 144 wide.
        const float inset = static_cast<float>(static_cast<int>(size.width * 0.16f));
        frame = eng::ui::NineSliceSprite::createWithSpriteFrame(
            picture, eng::Rect(inset, inset, size.width - 2 * inset, size.height - 2 * inset));
    }
    if (frame == nullptr) {
        frame = eng::ui::NineSliceSprite::create();
    }
    frame->setPreferredSize({0.75f * win.width, 0.6f * win.height});
    frame->setAnchorPoint({0.5f, 0.5f});
    // The middle of what the player sees, so both buttons below the frame are within reach.
    const eng::Stage& stage = eng::Stage::getInstance();
    const eng::Size visible = stage.getScreenInDesign();
    frame->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    addChild(frame, kFrameZ);

    m_view = addClippingView(frame, "rightView");
    if (m_level) {
        // Kept in a member beyond the sprite's creation, because applicationWillEnterForeground
        // refreshes the sprite from it. Without a level or an image the frame stays empty but the
        // buttons still work.
        m_image = m_level->getFinishImage();
    }
    if (m_image) {
        if ((m_pictureSprite = createSpriteFromImage(m_image.get()))) {
            m_pictureSprite->setScale(0.77f);
            m_pictureSprite->setPosition(perVec2(0.5f, 0.52f, m_view));
            m_view->addChild(m_pictureSprite);
        }
    }

    const eng::Size frameSize = frame->getContentSize();
    // Offsets from the frame's centre to its side edges and to 0.13 of its height below the bottom
    // edge. For a 600 by 480 frame that is 300 sideways and 302.4 down, 62.4 under the edge. The
    // outer anchors of the two buttons then line them up with the frame's sides.
    const eng::Vec2 below(0.5f * frameSize.width, 0.63f * frameSize.height);
    if (MySprite* back = MySprite::create("#paizhao_4.png", [this](MySprite*) {
            // The button lives in this layer: keep the layer to the end of the frame.
            eng::retainUntilFrameEnd(this);
            detach();
        })) {
        back->setAnchorPoint({0.0f, 0.5f});
        back->setPosition(frame->getPosition() - below);
        addChild(back, kButtonZ);
    }
    if (MySprite* shootButton = MySprite::create("#paizhao_3.png", [this](MySprite*) { shoot(); })) {
        shootButton->setAnchorPoint({1.0f, 0.5f});
        shootButton->setPosition(frame->getPosition() + eng::Vec2(below.x, -below.y));
        addChild(shootButton, kButtonZ);
    }

    BackgroundLayer* background = getBackgroundLayer();
    background->addSwallowTouches();
    background->setRgba(eng::Rgba(0, 0, 0, 200));
}

void CameraLayer::onEnter() {
    BasicLayer::onEnter();
    // The background layer stays: it swallows the touches. Only its dim goes into the picture.
    if (eng::ColorLayer* dim = getBackgroundLayer()->getColorLayer()) {
        // Taken here and not in init, since the still shows what lies beneath the layer, which
        // needs the layer to be in the scene.
        m_still.take(*this, *dim, kStillZ);
    }
}

void CameraLayer::onExit() {
    m_still.giveBack();
    BasicLayer::onExit();
}

void CameraLayer::shoot() {
    if (m_level) {
        m_level->cameraCallBack();
    }
}

void CameraLayer::applicationWillEnterForeground() {
    if (GameData::getInstance()->getIsWp8()) {
        refreshSpriteFromImage(m_pictureSprite, m_image.get());
    }
}
