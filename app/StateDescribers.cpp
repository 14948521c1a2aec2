#include "app/StateDescribers.h"

#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"

namespace app {

namespace {

std::string pictureOf(const eng::Sprite& sprite) {
    if (!sprite.getPictureName().empty())
        return sprite.getPictureName();
    const eng::Texture2D* texture = sprite.getTexture();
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
}

} // namespace app
