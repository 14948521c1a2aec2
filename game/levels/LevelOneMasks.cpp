/*
 * Paints tool strokes into hand-sized textures that serve as stencils for the dirt, foam and rinse
 * pictures. stamp draws into the foam mask in foam mode, and into the dirt and rinse masks
 * otherwise. switchMode carries the visible foam from one clip to the other, so the strokes of one
 * tool are the starting point of the next. A painted flag goes with each mask and tells its clip
 * whether the stencil is empty. saveImages and the two rebuild methods keep and restore the foam
 * and rinse surfaces.
 */
#include "game/levels/LevelOneMasks.h"

#include "game/hand/Hand.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/node/StencilClip.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

namespace {
// Stamp pixels fainter than a tenth of full alpha do not count as painted.
constexpr float kAlphaThreshold = 0.1f;
constexpr int kDirtZ = 52;
// Foam and rinse can share a level because switchMode shows one and hides the other.
constexpr int kFoamZ = 53;
} // namespace

LevelOneMasks::LevelOneMasks(eng::Node* levelLayer, Hand* hand, eng::Sprite* fullFoam)
    : m_levelLayer(levelLayer)
    , m_hand(hand)
    , m_fullFoam(fullFoam) {
    if (m_hand) {
        // Sizes are cut to whole pixels, so a width of 600.7 becomes 600; without a hand newMask
        // makes nothing.
        m_width = static_cast<int>(m_hand->getContentSize().width);
        m_height = static_cast<int>(m_hand->getContentSize().height);
    }
}

LevelOneMasks::~LevelOneMasks() = default;

// Takes away the hand's lower left corner, treating its position as its centre. For a hand of 400
// x 600 at (500, 400) the corner is (300, 100), so the level point (500, 400) becomes (200, 300).
eng::Vec2 LevelOneMasks::toMask(const eng::Vec2& levelPoint) const {
    if (m_hand == nullptr) {
        return levelPoint;
    }
    const eng::Vec2 half{m_hand->getContentSize().width / 2.0f, m_hand->getContentSize().height / 2.0f};
    return levelPoint - (m_hand->getPosition() - half);
}

eng::RefPtr<eng::RenderTexture> LevelOneMasks::newMask() const {
    // A hand without a picture has nothing to paint on; no zero-size surfaces are made.
    if (m_hand == nullptr || m_width < 1 || m_height < 1) {
        return nullptr;
    }
    eng::RefPtr<eng::RenderTexture> mask = eng::RenderTexture::create(m_width, m_height);
    if (mask) {
        mask->setPosition(m_hand->getPosition());
    }
    return mask;
}

// An inverted clip shows its content where the mask is not painted, a plain one where it is. The
// new clip joins the level layer here, so a caller replacing a clip must detach the old one.
eng::RefPtr<eng::StencilClip> LevelOneMasks::newClip(eng::RenderTexture* stencil, eng::Node* content,
                                                     bool inverted, int zOrder) const {
    eng::RefPtr<eng::StencilClip> clip = eng::StencilClip::create(stencil);
    clip->setInverted(inverted);
    clip->setMaskAlphaCutoff(kAlphaThreshold);
    if (content) {
        clip->addChild(content);
    }
    if (m_levelLayer) {
        m_levelLayer->addChild(clip.get(), zOrder);
    }
    return clip;
}

void LevelOneMasks::initDirt(bool lowResource) {
    if (m_hand == nullptr || m_dirtClip) {
        return;
    }
    eng::Sprite* dirt = createSp("img/bg/xiangzao_2.png");
    if (lowResource) {
        // Low-resource phones fade a plain overlay instead of keeping a mask.
        dirt->setPosition(perVec2Center(m_hand));
        m_hand->addZhangShou(dirt);
        return;
    }
    // Without a mask there is no clip either, and the dirt picture is not shown.
    m_dirtMask = newMask();
    if (!m_dirtMask) {
        return;
    }
    dirt->setPosition(m_hand->getPosition());
    // Inverted: the dirt shows in full at first, and stamps cut holes into it.
    m_dirtClip = newClip(m_dirtMask.get(), dirt, true, kDirtZ);
    markPainted(m_dirtPainted, m_dirtClip.get(), false);
}

// Sets the flag and the clip's empty state together. Changing one alone would let switchMode and
// saveImages pass on a wrong state.
void LevelOneMasks::markPainted(bool& flag, eng::StencilClip* clip, bool painted) {
    flag = painted;
    if (clip) {
        clip->setStencilEmpty(!painted);
    }
}

void LevelOneMasks::paintFullFoam(bool clear) {
    if (!m_foamTexture || !m_fullFoam) {
        return;
    }
    // Drawing happens in mask coordinates, so the middle is half the size: (200, 300) for a mask
    // of 400 x 600.
    m_fullFoam->setPosition(static_cast<float>(m_width) / 2.0f, static_cast<float>(m_height) / 2.0f);
    if (clear) {
        m_foamTexture->beginCleared(0, 0, 0, 0);
    } else {
        m_foamTexture->begin();
    }
    m_foamTexture->drawNode(m_fullFoam.get());
    m_foamTexture->end();
}

void LevelOneMasks::initFoam() {
    if (m_foamClip) {
        return;
    }
    m_foamTexture = newMask();
    m_foamMask = newMask();
    // Both surfaces or neither: with one missing no clip is made, and switchMode then leaves the
    // surfaces alone.
    if (!m_foamTexture || !m_foamMask) {
        m_foamTexture = nullptr;
        m_foamMask = nullptr;
        return;
    }
    paintFullFoam(false);
    // Not inverted, so the full foam picture appears just where soap has been stamped.
    m_foamClip = newClip(m_foamMask.get(), m_foamTexture.get(), false, kFoamZ);
    m_foamClip->setVisible(true);
    markPainted(m_foamPainted, m_foamClip.get(), false);
}

void LevelOneMasks::initRinse() {
    if (m_rinseClip) {
        return;
    }
    m_rinseCopy = newMask();
    m_rinseMask = newMask();
    if (!m_rinseCopy || !m_rinseMask) {
        m_rinseCopy = nullptr;
        m_rinseMask = nullptr;
        return;
    }
    m_rinseCopy->clear(0, 0, 0, 0);
    // Inverted, so the copied foam shows until a stamp rinses it away. It starts hidden because it
    // holds no foam yet.
    m_rinseClip = newClip(m_rinseMask.get(), m_rinseCopy.get(), true, kFoamZ);
    m_rinseClip->setVisible(false);
    markPainted(m_rinsePainted, m_rinseClip.get(), false);
    m_rinseCopyHasFoam = false;
}

// Moves the clip so that the hand's lower left corner falls on the texture's origin, draws it, and
// puts it back at (0, 0), where clips stand in the level. For a hand corner at (300, 100) the
// shift is (-300, -100).
void LevelOneMasks::copyClipInto(eng::StencilClip* clip, eng::RenderTexture* target) {
    const eng::Vec2 origin = toMask({0.0f, 0.0f});
    clip->setPosition(origin);
    target->beginCleared(0, 0, 0, 0);
    target->drawNode(clip);
    target->end();
    clip->setPosition(0, 0);
}

void LevelOneMasks::switchMode(bool foamMode) {
    if (foamMode == m_foamMode) {
        return;
    }
    // The mode changes even without both clips, because stamp still uses it to choose its masks.
    m_foamMode = foamMode;
    if (!m_foamClip || !m_rinseClip) {
        return;
    }
    if (foamMode) {
        // The foam left after rinsing becomes the foam mask; new soap stamps add to it.
        m_foamClip->setVisible(true);
        // Clearing first keeps half-transparent foam from being blended on top of itself.
        paintFullFoam(true);
        copyClipInto(m_rinseClip.get(), m_foamMask.get());
        markPainted(m_foamPainted, m_foamClip.get(), m_rinseCopyHasFoam);
        m_rinseClip->setVisible(false);
    } else {
        // The visible foam becomes the rinse copy, which shower and towel stamps erase.
        m_rinseClip->setVisible(true);
        copyClipInto(m_foamClip.get(), m_rinseCopy.get());
        m_rinseCopyHasFoam = m_foamPainted;
        // Beginning cleared and ending without drawing empties the mask; old rinse strokes would
        // otherwise cut holes into the new foam.
        m_rinseMask->beginCleared(0, 0, 0, 0);
        m_rinseMask->end();
        markPainted(m_rinsePainted, m_rinseClip.get(), false);
        m_foamClip->setVisible(false);
    }
}

void LevelOneMasks::setHidden(bool hidden) {
    // A second hide would record the clips as invisible, and the next show would then leave them
    // hidden.
    if (hidden == m_hidden) {
        return;
    }
    m_hidden = hidden;
    eng::StencilClip* clips[3] = {m_dirtClip.get(), m_foamClip.get(), m_rinseClip.get()};
    for (int i = 0; i < 3; ++i) {
        if (clips[i] == nullptr) {
            continue;
        }
        if (hidden) {
            m_shownBeforeHiding[i] = clips[i]->isVisible();
            clips[i]->setVisible(false);
        } else {
            clips[i]->setVisible(m_shownBeforeHiding[i]);
        }
    }
}

void LevelOneMasks::stamp(eng::Sprite* stampSprite, const eng::Vec2& anchor, const eng::Vec2& levelPoint) {
    if (stampSprite == nullptr) {
        return;
    }
    stampSprite->setAnchorPoint(anchor);
    stampSprite->setPosition(toMask(levelPoint));
    // A stamp wholly off the hand (the tool still over the tray) paints nothing.
    const eng::Rect maskArea(0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height));
    // Returning here also keeps the mask from being marked as painted when nothing was drawn.
    if (!stampSprite->getBoundsInParent().intersectsRect(maskArea)) {
        return;
    }
    auto drawInto = [stampSprite](eng::RenderTexture* mask, bool& painted, eng::StencilClip* clip) {
        if (mask) {
            mask->begin();
            mask->drawNode(stampSprite);
            mask->end();
            markPainted(painted, clip, true);
        }
    };
    if (m_foamMode) {
        drawInto(m_foamMask.get(), m_foamPainted, m_foamClip.get());
    } else {
        // One rinse stroke opens both the dirt and the foam above it. A missing dirt mask, as with
        // the plain overlay, is skipped by drawInto.
        drawInto(m_dirtMask.get(), m_dirtPainted, m_dirtClip.get());
        drawInto(m_rinseMask.get(), m_rinsePainted, m_rinseClip.get());
    }
}

void LevelOneMasks::keep(eng::RefPtr<eng::Image>& slot, eng::RenderTexture* source) {
    if (source == nullptr) {
        return;
    }
    slot = source->copyToImage();
}

// Copies the clips on show; the rebuild methods do not read the images of a hidden foam or rinse
// clip. The painted flags are saved with the images so that both describe the same moment.
void LevelOneMasks::saveImages() {
    if (m_dirtClip && m_dirtClip->isVisible()) {
        keep(m_dirtMaskImg, m_dirtMask.get());
    }
    if (m_foamClip && m_foamClip->isVisible()) {
        keep(m_foamTextureImg, m_foamTexture.get());
        keep(m_foamMaskImg, m_foamMask.get());
        m_foamMaskImgPainted = m_foamPainted;
    }
    if (m_rinseClip && m_rinseClip->isVisible()) {
        keep(m_rinseCopyImg, m_rinseCopy.get());
        keep(m_rinseMaskImg, m_rinseMask.get());
        m_rinseCopyImgHasFoam = m_rinseCopyHasFoam;
        m_rinseMaskImgPainted = m_rinsePainted;
    }
}

// Draws the saved image over the target, centred on the given point. False means nothing was
// drawn, and the callers then treat the mask as unpainted.
bool LevelOneMasks::restore(const eng::RefPtr<eng::Image>& image, eng::RenderTexture* target,
                            const eng::Vec2& at) {
    if (!image || target == nullptr) {
        return false;
    }
    eng::Texture* texture = eng::Texture::createWithImage(image.get());
    if (texture == nullptr) {
        return false;
    }
    eng::Sprite* picture = eng::Sprite::createWithTexture(texture);
    picture->setPosition(at);
    target->begin();
    target->drawNode(picture);
    target->end();
    return true;
}

void LevelOneMasks::rebuildFoam() {
    if (!m_foamClip) {
        return;
    }
    eng::RefPtr<eng::RenderTexture> texture = newMask();
    eng::RefPtr<eng::RenderTexture> mask = newMask();
    // The old surfaces and clip stay in use if the new ones cannot be made.
    if (!texture || !mask) {
        return;
    }
    const eng::Vec2 half{static_cast<float>(m_width) / 2.0f, static_cast<float>(m_height) / 2.0f};
    bool painted = false;
    // A hidden foam clip comes back blank, which is enough: switchMode repaints its texture and
    // mask on the way back to foam mode.
    if (m_foamClip->isVisible()) {
        restore(m_foamTextureImg, texture.get(), half);
        painted = restore(m_foamMaskImg, mask.get(), half) && m_foamMaskImgPainted;
    }
    m_foamClip->detach();
    m_foamTexture = texture;
    m_foamMask = mask;
    m_foamClip = newClip(m_foamMask.get(), m_foamTexture.get(), false, kFoamZ);
    m_foamClip->setVisible(m_foamMode);
    markPainted(m_foamPainted, m_foamClip.get(), painted);
}

void LevelOneMasks::rebuildRinse() {
    if (!m_rinseClip) {
        return;
    }
    eng::RefPtr<eng::RenderTexture> copy = newMask();
    eng::RefPtr<eng::RenderTexture> mask = newMask();
    if (!copy || !mask) {
        return;
    }
    const eng::Vec2 half{static_cast<float>(m_width) / 2.0f, static_cast<float>(m_height) / 2.0f};
    bool painted = false;
    bool hasFoam = false;
    if (m_rinseClip->isVisible()) {
        // The two results are kept apart: the copy can hold foam while no rinse stroke has touched
        // it yet.
        hasFoam = restore(m_rinseCopyImg, copy.get(), half) && m_rinseCopyImgHasFoam;
        painted = restore(m_rinseMaskImg, mask.get(), half) && m_rinseMaskImgPainted;
    }
    m_rinseClip->detach();
    m_rinseCopy = copy;
    m_rinseMask = mask;
    m_rinseClip = newClip(m_rinseMask.get(), m_rinseCopy.get(), true, kFoamZ);
    m_rinseClip->setVisible(!m_foamMode);
    markPainted(m_rinsePainted, m_rinseClip.get(), painted);
    // The next switch to foam mode reads this to decide whether the foam mask counts as painted.
    m_rinseCopyHasFoam = hasFoam;
}
