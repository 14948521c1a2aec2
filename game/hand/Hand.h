// Hand: the client's hand every level works on. One sprite showing the role's hand picture, with the
// nails of one finger set as children, the short-lived care effects (sweat, lotion, dirt, wrinkles,
// cracks, hand mask, nail stains, hangnails, overgrown nails) and the pulsing tip markers.
//
// Fingers are numbered 1 to 5 from the left edge of the picture, 5 being the thumb; the shape set has a
// hidden sixth nail. The hand never handles touches: levels hit-test its sprites through the lists.
//
// Ownership: every sprite is owned by the scene graph (a child of the hand, or of the hand's parent for
// the lotion blobs); the lists and single holders point at them. Sweat drops and lotion blobs are also
// held by their lists, because a hand without a parent keeps them without adding them anywhere.
#pragma once

#include "game/shell/PropInfo.h"

#include "engine/sprites/Sprite.h"

#include <functional>
#include <string>
#include <vector>

class MySprite;  // a tappable nail of the shape set (game/shell)
class NailFlash; // a paintable nail of the shape set (game/hand)

class Hand : public eng::Sprite {
public:
    static Hand* create();
    ~Hand() override;

    virtual int getTotalSweatNum() const { return m_totalSweatNum; }
    virtual void setTotalSweatNum(int number) { m_totalSweatNum = number; }

    bool init() override;
    // The picture "img/hand/shou_%d.png" of the selected role.
    void initView();

    // ---- Finger sets (one per level, on a fresh hand) -----------------------------------------------
    void initFinger();
    void initBedFinger();
    void initShapeFinger();
    // Pictures of nail shape `type` (0 "yuan" and unknown values, 1 "fangyuan", 2 "fang", 3 "tuoyuan",
    // 4 "jian") on every nail button and paint, the hidden sixth included; each paint is refreshed.
    void updateShapeFinger(int type);
    // Taps on the shape set's nails (the hidden sixth excepted) call this with the finger number.
    void setNailTapCallback(std::function<void(int finger)> callback) {
        m_nailTapCallback = std::move(callback);
    }
    void addNailListener();
    void delNailListener();

    // ---- Queries (live lists, read-only; the position, paint and button lists are new lists) ---------
    // The hand changes its lists itself, through the operations below; callers only read them.
    const std::vector<PropInfo>& getNailInfoInfoVec() const { return m_nailInfoVec; }
    std::vector<eng::Vec2> getNailPosVec() const;
    const std::vector<PropInfo>& getNailTraumaInfoVec() const { return m_nailTraumaInfoVec; }
    // The shape set's paints in finger order, the hidden sixth last (the set never changes once built).
    std::vector<NailFlash*> getNailFlashVec() const;
    // Counting from 1; nullptr outside 1 to the list's length.
    NailFlash* getNailFlash(int n) const;
    const std::vector<eng::Sprite*>& getTipCircleVec() const { return m_tipCircleVec; }
    // Marker i (from 0), or nullptr.
    eng::Sprite* getTipCircle(std::size_t i) const;
    const std::vector<eng::RefPtr<eng::Sprite>>& getSweatVec() const { return m_sweatVec; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getToothPasteVec() const { return m_toothPasteVec; }
    bool hasSweat() const { return !m_sweatVec.empty(); }
    bool hasToothPaste() const { return !m_toothPasteVec.empty(); }
    const std::vector<eng::Sprite*>& getNailSpriteVec() const { return m_nailSpriteVec; }
    // The shape set's nail buttons, in the same order.
    std::vector<MySprite*> getNailButtonVec() const;
    const std::vector<eng::Sprite*>& getHandTraumaVec() const { return m_handTraumaVec; }
    const std::vector<eng::Sprite*>& getNailTraumaVec() const { return m_nailTraumaVec; }
    const std::vector<eng::Sprite*>& getNailOilVec() const { return m_nailOilVec; }
    eng::Sprite* getWrinkleSp() const { return m_wrinkleSp; }
    eng::Sprite* getShoumoLayer() const { return m_shoumoLayer; }
    eng::Sprite* getShoumoBlob() const { return m_shoumoBlob; }
    eng::Sprite* getZhangShouSp() const { return m_zhangShouSp; }
    eng::Sprite* getHandCrackSp() const { return m_handCrackSp; }

    // ---- Tip markers --------------------------------------------------------------------------------
    // One pulsing marker of frame `name` (no "#") per point, in hand coordinates, in order.
    void addTipCircles(const std::vector<eng::Vec2>& points, const std::string& name, bool visible);
    void delTipCircles();
    // Nothing when i is not below the number of markers.
    void delTipCircle(int i);

    // ---- Care effects -------------------------------------------------------------------------------
    // Gradual removals are called once per rub and report when the effect is gone. Every removal that
    // ends an effect also removes the tip marker with the same index. Indices outside a list change
    // nothing in it.
    void addSweat(const eng::Vec2& point);
    void delSweat(int i);
    void addToothpaste(const eng::Vec2& point);
    bool delToothPatse(int i);
    void addZhangShou(eng::Sprite* sprite);
    bool delZhangShou();
    void addWrinklesp();
    void delWrinkleSp();
    void addHandCrack();
    void delHandCrack();
    bool fadeInShoumo();
    void delShoumo(int i);
    bool fadeOutNailOil(int i);
    void delNailOid(int i);
    void delHandTrauma(int i);
    void delNailTrauma(int i);

private:
    void addNailSprites(const std::vector<PropInfo>& layout, std::size_t first,
                        std::vector<eng::Sprite*>& out, bool fullSetup, bool tagged);

    bool m_loadingPicture = false;
    int m_totalSweatNum = 0;
    std::function<void(int finger)> m_nailTapCallback;
    std::vector<PropInfo> m_nailInfoVec;
    std::vector<eng::Sprite*> m_nailSpriteVec;
    std::vector<PropInfo> m_handTraumaInfoVec;
    std::vector<eng::Sprite*> m_handTraumaVec;
    std::vector<PropInfo> m_nailTraumaInfoVec;
    std::vector<eng::Sprite*> m_nailTraumaVec;
    std::vector<PropInfo> m_nailOilInfoVec;
    std::vector<eng::Sprite*> m_nailOilVec;
    // One nail of the shape set: its tappable button and its paint, made and changed together.
    struct ShapeNail {
        MySprite* button;
        NailFlash* paint;
    };
    std::vector<ShapeNail> m_shapeNails;
    std::vector<eng::Sprite*> m_tipCircleVec;
    std::vector<eng::RefPtr<eng::Sprite>> m_sweatVec;
    std::vector<eng::RefPtr<eng::Sprite>> m_toothPasteVec;
    eng::Sprite* m_wrinkleSp = nullptr;
    eng::Sprite* m_shoumoLayer = nullptr;
    eng::Sprite* m_shoumoBlob = nullptr;
    eng::Sprite* m_zhangShouSp = nullptr;
    eng::Sprite* m_handCrackSp = nullptr;
};
