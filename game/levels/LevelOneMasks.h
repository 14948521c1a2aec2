// LevelOneMasks: the foam, dirt and rinse masks of level one. Every mask is a render texture of the
// hand's size lying exactly over the hand and serves as the stencil of a clipping node (alpha threshold
// 0.1) above it:
//   dirt clip  - the dirt picture, except where the dirt mask is painted (inverted); only ever grows;
//   foam clip  - the foam texture, only where the foam mask is painted;
//   rinse clip - the rinse copy (the foam as it was when rinsing began), except where the rinse mask is
//                painted (inverted).
// A stroke draws one stamp sprite into one or two masks per frame: all painting is done by the graphics
// side, nothing per pixel on the processor. Mask coordinates start at the hand's bottom-left corner, one
// pixel per design unit.
//
// A mask never painted yet (each starts so, and the rinse mask again at every switch to rinsing) marks
// its clip's stencil empty: the foam clip then draws nothing and the dirt and rinse clips draw their
// picture unclipped, which is what the blank mask would show, without the stencil pass. The first
// stamp, a copy into the mask or a restored picture clears the mark.
//
// Ownership: the masks, textures and clips are held here (the clips are also children of the level
// layer, which owns this object and outlives it). The full foam sprite and the kept images are held here.
// A hand of zero size (missing picture) gets no render textures at all: every operation then does nothing.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace eng {
class StencilClip;
class Image;
class Node;
class RenderTexture;
class Sprite;
} // namespace eng

class Hand;

class LevelOneMasks {
public:
    // levelLayer: where the clips go; hand: whose size and position the masks take. Neither is owned.
    LevelOneMasks(eng::Node* levelLayer, Hand* hand, eng::Sprite* fullFoam);
    ~LevelOneMasks();
    LevelOneMasks(const LevelOneMasks&) = delete;
    LevelOneMasks& operator=(const LevelOneMasks&) = delete;

    // Dirt set-up. lowResource: the dirt becomes the hand's fading overlay instead of a mask.
    void initDirt(bool lowResource);
    void initFoam();
    void initRinse();
    // True: foam mode (stamps build foam). False: rinse mode (stamps wash foam and dirt).
    void switchMode(bool foamMode);
    bool isFoamMode() const { return m_foamMode; }
    // Draws the stamp, anchored as given, at a level-layer point into the masks of the current mode
    // (nothing when it lies wholly off the masks).
    void stamp(eng::Sprite* stampSprite, const eng::Vec2& anchor, const eng::Vec2& levelPoint);
    // Keeps images of the visible masks (low-resource mode, end of a stroke).
    void saveImages();
    // Rebuild the foam or rinse clip from the kept images (low-resource mode, back from the background).
    void rebuildFoam();
    void rebuildRinse();

    // Hides every clip, remembering which were shown, or shows those again (under the finish screen).
    void setHidden(bool hidden);

    // A level-layer point in mask coordinates.
    eng::Vec2 toMask(const eng::Vec2& levelPoint) const;

    eng::RenderTexture* dirtMask() const { return m_dirtMask.get(); }
    eng::StencilClip* dirtClip() const { return m_dirtClip.get(); }
    eng::RenderTexture* foamTexture() const { return m_foamTexture.get(); }
    eng::RenderTexture* foamMask() const { return m_foamMask.get(); }
    eng::StencilClip* foamClip() const { return m_foamClip.get(); }
    eng::RenderTexture* rinseCopy() const { return m_rinseCopy.get(); }
    eng::RenderTexture* rinseMask() const { return m_rinseMask.get(); }
    eng::StencilClip* rinseClip() const { return m_rinseClip.get(); }
    // Whether anything was drawn into the mask since it was made or last cleared.
    bool isDirtPainted() const { return m_dirtPainted; }
    bool isFoamPainted() const { return m_foamPainted; }
    bool isRinsePainted() const { return m_rinsePainted; }

private:
    // A transparent render texture of the hand's size at the hand's position; nullptr for a zero-size hand.
    eng::RefPtr<eng::RenderTexture> newMask() const;
    eng::RefPtr<eng::StencilClip> newClip(eng::RenderTexture* stencil, eng::Node* content, bool inverted,
                                          int zOrder) const;
    // Draws the full foam picture into the foam texture (cleared first when asked).
    void paintFullFoam(bool clear);
    // Draws a clip into a target with the clip moved so that the hand lies at the target's origin.
    void copyClipInto(eng::StencilClip* clip, eng::RenderTexture* target);
    static void keep(eng::RefPtr<eng::Image>& slot, eng::RenderTexture* source);
    // True when a picture was drawn into the target.
    static bool restore(const eng::RefPtr<eng::Image>& image, eng::RenderTexture* target,
                        const eng::Vec2& at);
    // Records whether a mask holds anything and tells its clip (nullptr clips are skipped).
    static void markPainted(bool& flag, eng::StencilClip* clip, bool painted);

    eng::Node* m_levelLayer;
    Hand* m_hand;
    eng::RefPtr<eng::Sprite> m_fullFoam;
    bool m_foamMode = true;
    bool m_hidden = false;
    // Dirt, foam, rinse clip: shown when hidden.
    bool m_shownBeforeHiding[3] = {false, false, false};
    int m_width = 0;
    int m_height = 0;
    // Whether each mask was drawn into since it was made or cleared; the kept images' flags as kept.
    bool m_dirtPainted = false;
    bool m_foamPainted = false;
    bool m_rinsePainted = false;
    // The rinse copy holds foam: the foam mask was painted when rinsing began.
    bool m_rinseCopyHasFoam = false;
    bool m_foamMaskImgPainted = false;
    bool m_rinseMaskImgPainted = false;
    bool m_rinseCopyImgHasFoam = false;

    eng::RefPtr<eng::RenderTexture> m_dirtMask;
    eng::RefPtr<eng::StencilClip> m_dirtClip;
    eng::RefPtr<eng::RenderTexture> m_foamTexture;
    eng::RefPtr<eng::RenderTexture> m_foamMask;
    eng::RefPtr<eng::StencilClip> m_foamClip;
    eng::RefPtr<eng::RenderTexture> m_rinseCopy;
    eng::RefPtr<eng::RenderTexture> m_rinseMask;
    eng::RefPtr<eng::StencilClip> m_rinseClip;

    eng::RefPtr<eng::Image> m_dirtMaskImg;
    eng::RefPtr<eng::Image> m_foamTextureImg;
    eng::RefPtr<eng::Image> m_foamMaskImg;
    eng::RefPtr<eng::Image> m_rinseCopyImg;
    eng::RefPtr<eng::Image> m_rinseMaskImg;
};
