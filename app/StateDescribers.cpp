/*
 * Registers two callbacks that StateDump runs on a node after its common fields are written. Both
 * test the node's dynamic type and leave the JSON alone when nothing matches, so optional keys
 * appear just where they apply. Sprites and buttons share one lookup for the picture name.
 */
#include "app/StateDescribers.h"

#include "engine/progress/FillSprite.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

// The sprite's own picture name wins; without one, the texture's source file stands in, and a
// sprite with no texture gives an empty string.
std::string pictureOf(const eng::Sprite& sprite) {
    if (!sprite.getPictureName().empty())
        return sprite.getPictureName();
    const eng::Texture* texture = sprite.getTexture();
    return texture ? texture->getSourceFile() : std::string();
}

} // namespace

void addStandardDescribers(StateDump& dumper) {
    dumper.addDescriber([](const eng::Node& node, nlohmann::json& out) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
        if (!sprite)
            return;
        out["frame"] = pictureOf(*sprite);
    });
    // Kept apart from the sprite callback, so a node whose class also derives from Sprite keeps
    // its "frame" beside the field added here.
    dumper.addDescriber([](const eng::Node& node, nlohmann::json& out) {
        if (const auto* label = dynamic_cast<const eng::Label*>(&node))
            out["text"] = label->getString();
        else if (const auto* digits = dynamic_cast<const eng::CharMapLabel*>(&node))
            out["text"] = digits->getString();
        else if (const auto* button = dynamic_cast<const eng::ui::Button*>(&node)) {
            // The picture the player sees now: the visible one of the three renderers.
            for (const eng::Sprite* renderer :
                 {button->getDisabledSprite(), button->getPressedSprite(), button->getNormalSprite()}) {
                // Null renderers are skipped, and with none visible the button gets no "frame" at
                // all.
                if (renderer && renderer->isVisible()) {
                    out["frame"] = pictureOf(*renderer);
                    break;
                }
            }
        } else if (const auto* progress = dynamic_cast<const eng::FillSprite*>(&node))
            out["percentage"] = progress->getPercentage();
    });
}

} // namespace app
