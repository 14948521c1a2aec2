// NailFlash: one paintable nail of level three. Its own picture (mostly transparent) sits above a
// polish layer and a pattern layer and below a decoration layer with loose ornaments; a nail bed picture
// lies under everything. While the close-up edits the nail each layer holds a clipping node with live
// drawing surfaces; when editing ends, each layer is photographed and replaced by one flat sprite.
//
// Ownership: the three layer containers, the bed and the flat sprites are children (owned by the scene
// graph; the members only point at them). The decorate floor is not a child: one reference is held.
// The seven images are shared handles: a setter keeps the new image and lets the old one go. The
// ornament list points at children of the ornament container.
#pragma once

#include "engine/resources/Image.h"
#include "engine/sprites/Sprite.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class EventListener; // a touch listener cloned onto each ornament
} // namespace eng

class NailFlash : public eng::Sprite {
public:
    // The three paint layers, bottom to top.
    enum class Layer { Polish, Pattern, Decoration };
    static constexpr std::array<Layer, 3> kLayers{Layer::Polish, Layer::Pattern, Layer::Decoration};

    // An empty nail; nullptr when sprite initialisation fails.
    static NailFlash* create();
    // create(), the picture of sprite frame `name` (no "#"; a missing frame leaves it empty), initView().
    static NailFlash* createByFrameName(const std::string& name);
    ~NailFlash() override;

    virtual eng::Node* getClip_figureContainer() const { return m_clipFigureContainer; }
    virtual void setClip_figureContainer(eng::Node* node) { m_clipFigureContainer = node; }
    virtual eng::Node* getClip_nailContainer() const { return m_clipNailContainer; }
    virtual void setClip_nailContainer(eng::Node* node) { m_clipNailContainer = node; }
    virtual eng::Node* getDecroateContainer() const { return m_decroateContainer; }
    virtual void setDecroateContainer(eng::Node* node) { m_decroateContainer = node; }
    virtual eng::Node* getDecorateFloor() const { return m_decorateFloor.get(); }
    virtual void setDecorateFloor(eng::Node* node) { m_decorateFloor = node; }
    virtual eng::Node* getClip_decroateContainer() const { return m_clipDecroateContainer; }
    virtual void setClip_decroateContainer(eng::Node* node) { m_clipDecroateContainer = node; }
    virtual eng::Sprite* getBottomSp() const { return m_bottomSp; }
    virtual void setBottomSp(eng::Sprite* sprite) { m_bottomSp = sprite; }
    virtual eng::Sprite* getShowSp() const { return m_showSp; }
    virtual void setShowSp(eng::Sprite* sprite) { m_showSp = sprite; }
    virtual eng::Sprite* getFigureShowSp() const { return m_figureShowSp; }
    virtual void setFigureShowSp(eng::Sprite* sprite) { m_figureShowSp = sprite; }
    virtual eng::Sprite* getDecorateSp() const { return m_decorateSp; }
    virtual void setDecorateSp(eng::Sprite* sprite) { m_decorateSp = sprite; }
    virtual eng::Image* getFloorImg() const { return m_floorImg.get(); }
    virtual void setFloorImg(eng::RefPtr<eng::Image> image) { m_floorImg = std::move(image); }
    virtual eng::Image* getStencilImg() const { return m_stencilImg.get(); }
    virtual void setStencilImg(eng::RefPtr<eng::Image> image) { m_stencilImg = std::move(image); }
    virtual eng::Image* getFigureFloorImg() const { return m_figureFloorImg.get(); }
    virtual void setFigureFloorImg(eng::RefPtr<eng::Image> image) { m_figureFloorImg = std::move(image); }
    virtual eng::Image* getFigureStencilImg() const { return m_figureStencilImg.get(); }
    virtual void setFigureStencilImg(eng::RefPtr<eng::Image> image) { m_figureStencilImg = std::move(image); }
    virtual eng::Image* getShowImg() const { return m_showImg.get(); }
    virtual void setShowImg(eng::RefPtr<eng::Image> image) { m_showImg = std::move(image); }
    virtual eng::Image* getFigureShowImg() const { return m_figureShowImg.get(); }
    virtual void setFigureShowImg(eng::RefPtr<eng::Image> image) { m_figureShowImg = std::move(image); }
    virtual eng::Image* getDecorateImg() const { return m_decorateImg.get(); }
    virtual void setDecorateImg(eng::RefPtr<eng::Image> image) { m_decorateImg = std::move(image); }

    // Builds the three layer containers, the decorate floor and the ornament container.
    void initView();

    // A new image of the polish, pattern or decoration layer, in the nail's own coordinates. nullptr for a
    // nail of zero size (missing picture): no surface is made.
    eng::RefPtr<eng::Image> getNailRenderImg();
    eng::RefPtr<eng::Image> getFigureRenderImg();
    eng::RefPtr<eng::Image> getDecorateRenderImg();

    // Replace a layer's content by one flat sprite of ShowImg, FigureShowImg or DecorateImg; nothing
    // without that image.
    void nailRenderToSp();
    void figureRenderToSp();
    void decorateRenderToSp();

    // One layer by name: its container, its flat sprite (nullptr while live or empty), the name of the
    // clip that holds it live.
    eng::Node* layerContainer(Layer layer) const;
    eng::Sprite* layerSprite(Layer layer) const;
    static const char* layerClipName(Layer layer);
    // Photographs a layer as it is now and replaces it by one flat sprite of the photograph.
    void flattenLayer(Layer layer);
    void flattenLayers();
    // The flat sprites again from the kept images (their textures may be gone after a background).
    void restoreFlatLayers();
    // Takes other's look: each layer photographed from other and flat here, and copies of its ornaments.
    void copyLookOf(NailFlash* other);

    // This nail's ornaments become copies of other's, at the same relative places.
    void clearSelfAndCopyOtherDecorate(NailFlash* other);
    // A clone of listener on every ornament / every listener off the ornaments.
    void addDecorateListener(eng::EventListener* listener);
    void delDecorateListener();

    // The bed "#" + name at the nail's centre, z-order -10; the existing one when there is one.
    eng::Sprite* addBottomSp(const std::string& name);
    void delBottomSp();

    // Removes every child of one of the three layer containers; the member pointing at that layer's flat
    // sprite is cleared with it, so it never points at a removed sprite.
    void removeLayerContent(eng::Node* container);

    // Drops polish, pattern and ornaments (the nail shape changed). The bed and the floor and stencil
    // images stay.
    void refresh();

    // A new ornament of the frame `name` ("#..."; also its node name) at a point of the ornament
    // container; nullptr before initView.
    eng::Sprite* addOrnament(const std::string& name, const eng::Vec2& point);
    // True when a point of the ornament container lies on an ornament.
    bool hasOrnamentAt(const eng::Vec2& point) const;
    void clearOrnaments();
    // The ornaments in the order placed.
    const std::vector<eng::Sprite*>& getDecorateVec() const { return m_decorateVec; }

private:
    struct LayerParts; // a layer's container, flat sprite, clip name and photograph steps
    static const LayerParts& partsOf(Layer layer);
    // The layer photographed from source (this nail or another) becomes this nail's flat layer.
    void takeLayerFrom(NailFlash* source, Layer layer);
    eng::RefPtr<eng::Image> photograph(eng::Node* container, const std::string& clipName,
                                       eng::Node* fallback);
    eng::Sprite* flatten(eng::Node* container, eng::Image* image, const std::string& name);

    eng::Node* m_clipFigureContainer = nullptr;   // child, z -3
    eng::Node* m_clipNailContainer = nullptr;     // child, z -5
    eng::Node* m_decroateContainer = nullptr;     // child of the decorate floor, z 1
    eng::RefPtr<eng::Node> m_decorateFloor;       // not a child; held here
    eng::Node* m_clipDecroateContainer = nullptr; // child, z 1
    eng::Sprite* m_bottomSp = nullptr;            // child, z -10
    eng::Sprite* m_showSp = nullptr;              // child of the polish container
    eng::Sprite* m_figureShowSp = nullptr;        // child of the pattern container
    eng::Sprite* m_decorateSp = nullptr;          // child of the decoration container
    eng::RefPtr<eng::Image> m_floorImg;
    eng::RefPtr<eng::Image> m_stencilImg;
    eng::RefPtr<eng::Image> m_figureFloorImg;
    eng::RefPtr<eng::Image> m_figureStencilImg;
    eng::RefPtr<eng::Image> m_showImg;
    eng::RefPtr<eng::Image> m_figureShowImg;
    eng::RefPtr<eng::Image> m_decorateImg;
    std::vector<eng::Sprite*> m_decorateVec; // children of the ornament container
};
