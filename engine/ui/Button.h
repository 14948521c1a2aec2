// ui::Button: a widget with three pictures (normal, pressed, disabled), each a file or a sprite-frame
// name, shown by state: the pressed picture while a claimed touch lies inside, the disabled picture
// unchanged while disabled (no automatic greying). A missing pressed or disabled picture falls back
// to the normal one. With the pressed action on, the shown picture grows by the zoom scale while pressed.
//
// The content size is the normal picture's. The three picture sprites ("renderers") are owned by the
// button but are not among its children: they draw between the children with z < 0 (below) and those
// with z >= 0 (above), and the button's opacity and colour always reach them. Touch rules: ui::Widget.
#pragma once

#include "engine/sprites/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    // Null only when allocation fails; missing pictures leave empty renderers (logged by the caches).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", PictureSource type = PictureSource::File);
    Button();
    ~Button() override;
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureSource type = PictureSource::File);

    // Reloads the three pictures.
    void setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                     PictureSource type = PictureSource::File);
    void setNormalPicture(const std::string& name, PictureSource type = PictureSource::File);
    void setPressedPicture(const std::string& name, PictureSource type = PictureSource::File);
    void setDisabledPicture(const std::string& name, PictureSource type = PictureSource::File);

    Sprite* getNormalSprite() const { return _normal.get(); }
    Sprite* getPressedSprite() const { return _pressed.get(); }
    Sprite* getDisabledSprite() const { return _disabled.get(); }
    // The renderer drawn in the current state.
    Sprite* getShownSprite() const;

    void setPressZoomEnabled(bool enabled);
    bool isPressZoomEnabled() const { return _pressZoomEnabled; }
    // Added to the scale while pressed (0.1 = 10 % larger).
    void setPressZoom(float scale);
    float getPressZoom() const { return _zoomScale; }

    void onEnter() override;
    void onExit() override;
    void propagateOpacity(uint8_t parentOpacity) override;
    void propagateColor(const Rgb& parentColor) override;
    void draw(Renderer& renderer, const Transform2D& transform) override;

protected:
    void onShowNormal() override { refreshLook(); }
    void onShowPressed() override { refreshLook(); }
    void onShowDisabled() override { refreshLook(); }
    void onContentSizeChanged() override { refreshLook(); }

private:
    static void loadInto(Sprite& sprite, const std::string& name, PictureSource type);
    static bool hasPicture(const Sprite* sprite) { return sprite && sprite->getTexture(); }
    void refreshLook();

    RefPtr<Sprite> _normal;
    RefPtr<Sprite> _pressed;
    RefPtr<Sprite> _disabled;
    bool _pressZoomEnabled = false;
    float _zoomScale = 0.1f;
};

} // namespace eng::ui
