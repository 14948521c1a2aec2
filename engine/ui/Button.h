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
                          const std::string& disabled = "", PictureSource type = PictureSource::LOCAL);
    Button();
    ~Button() override;
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureSource type = PictureSource::LOCAL);

    // Reloads the three pictures.
    void setPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                     PictureSource type = PictureSource::LOCAL);
    void setNormalPicture(const std::string& name, PictureSource type = PictureSource::LOCAL);
    void setPressedPicture(const std::string& name, PictureSource type = PictureSource::LOCAL);
    void setDisabledPicture(const std::string& name, PictureSource type = PictureSource::LOCAL);

    Sprite* getRendererNormal() const { return _normal.get(); }
    Sprite* getRendererClicked() const { return _pressed.get(); }
    Sprite* getRendererDisabled() const { return _disabled.get(); }
    // The renderer drawn in the current state.
    Sprite* getShownRenderer() const;

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // Added to the scale while pressed (0.1 = 10 % larger).
    void setZoomScale(float scale);
    float getZoomScale() const { return _zoomScale; }

    void onEnter() override;
    void onExit() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Rgb& parentColor) override;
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
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
};

} // namespace eng::ui
